// Starts Qt and the start dialog, whose load makes the per-user program folder (seeded from the
// shipped data files beside the program on the first start) the program folder. The program
// ends when the dialog ends it (Esc, its close, a failure it cannot go on after) or when the
// exit of the main window (commands/exitprogram.h) has written the settings and ends it.
#include "platform/numberformat.h"
#include "platform/runtimeerror.h"
#include "platform/textcodec.h"
#include "platform/textmeasure.h"
#include "platform/userfolders.h"
#include "startup/plotterpanel.h"
#include "startup/hooks.h"
#include "startup/menustart.h"
#include "startup/menustartform.h"

#include <QApplication>
#include <QDir>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Whether the windows have somewhere to go: an X or Wayland display, or a platform the user
// named. Without one Qt would abort the program with a report of its own.
bool displayAvailable(int argc, char** argv) {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') return true;
    }
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0) return true;
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (!displayAvailable(argc, argv)) {
        std::fprintf(stderr, "quillomark: no display to open its windows on; start it in a desktop session, or as: "
                             "xvfb-run quillomark\n");
        return 1;
    }
    QApplication app(argc, argv);
    platform::keepCNumberFormat();
    QApplication::setApplicationName("Quillomark");
    platform::useWindowFont();
    platform::shippedDataFolder = platform::nameFromQString(QDir(QCoreApplication::applicationDirPath()).filePath("data"));
    // A drawing named on the command line keeps every byte of its name (QApplication has taken its
    // own options out of argv).
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.push_back(platform::programName(argv[i]));
    // The dialog and its plotter panel start from their reset state (hidden panel, list handlers).
    startup::installHooks();
    startup::resetMenustart();
    plot::resetPlotterPanel();
    startup::setCommandLine(arguments);

    startup::MenustartForm menustart;
    try {
        startup::menustart_Load();
    } catch (const platform::RuntimeError& e) {
        startup::reportStartupError(e.number(), e.what(), 0);
        return 1;
    }
    if (startup::programEnded) return startup::programExitCode;
    const int result = app.exec();
    if (startup::programEnded) return startup::programExitCode;
    return result;
}
