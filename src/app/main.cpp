// Starts Qt and the start dialog, whose load makes the per-user program folder (seeded from the
// shipped data files beside the program on the first start) the program folder. The program
// ends when the dialog ends it (Esc, its close, a failure it cannot go on after) or when the
// exit of the main window (commands/exitprogram.h) has written the settings and ends it.
#include "platform/runtimeerror.h"
#include "platform/textcodec.h"
#include "platform/userfolders.h"
#include "startup/plotterpanel.h"
#include "startup/hooks.h"
#include "startup/menustart.h"
#include "startup/menustartform.h"

#include <QApplication>
#include <QDir>

#include <string>
#include <vector>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Quillomark");
    platform::shippedDataFolder =
        QDir(QCoreApplication::applicationDirPath()).filePath("data").toStdString();
    std::vector<std::string> arguments;
    for (const QString& a : QCoreApplication::arguments().mid(1)) arguments.push_back(platform::fromQString(a));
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
