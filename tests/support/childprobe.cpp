#include "support/childprobe.h"

namespace qmtest {

// The probes, each defined beside the test that starts it.
int keyTranslationProbe(); // tests/platform/keytranslation_test.cpp
int mainWindowProbe();     // tests/commands/quillomarkform_test.cpp
int messageDialogProbe();  // tests/startup/messagedialogonx_test.cpp
int unitListProbe();       // tests/startup/unitlistonx_test.cpp
int screenshotProbe();     // tests/startup/startdialogonx_test.cpp

int runChildProbe(const std::string& name) {
    if (name == "keys") return keyTranslationProbe();
    if (name == "mainwindow") return mainWindowProbe();
    if (name == "messagedialog") return messageDialogProbe();
    if (name == "unitlist") return unitListProbe();
    if (name == "screenshot") return screenshotProbe();
    return 2;
}

} // namespace qmtest
