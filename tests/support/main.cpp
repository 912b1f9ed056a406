// Test entry: a QApplication on the offscreen platform, so windows and dialogs are built and
// driven without a screen; or, started by a test as its child on a real display, that test's probe.
#include "platform/numberformat.h"
#include "platform/textmeasure.h"
#include "startup/hooks.h"
#include "support/childprobe.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    platform::keepCNumberFormat();
    platform::useWindowFont();
    if (const char* probe = std::getenv("QM_CHILD_PROBE")) {
        // The child plays the program, whose start-up sets the hooks (app/main.cpp).
        startup::installHooks();
        return qmtest::runChildProbe(probe);
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
