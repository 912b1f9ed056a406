// Starts Qt and shows the main window, with the build's copy of the shipped data files as the
// program folder. Until the start dialog takes over: the English texts and menus are copied
// onto the files the program reads, the window's load runs the parts of it that exist (with
// the system variables, the data folders and the saved settings), and the Info window is loaded
// (hidden and disabled) for the progress texts that later work shows. Until the exit routine
// takes over, closing the window writes the settings back.
#include "commands/mainwindowlayout.h"
#include "commands/quillomarkform.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/runtimeerror.h"
#include "render/redraw.h"
#include "render/zoomfit.h"
#include "startup/labelform.h"
#include "startup/systemvariables.h"

#include <QApplication>
#include <QDir>

#include <string>

namespace {

// The program folder: "data" beside the program (the build puts its copy of data/ there).
bool enterProgramFolder() {
    const QString folder = QDir(QCoreApplication::applicationDirPath()).filePath("data");
    if (!QDir(folder).exists()) return false;
    platform::programFolder = folder.toStdString();
    platform::setCurrentFolder(platform::programFolder);
    platform::copyFile("QLOTXTEN.ini", "qlotext.ini");
    platform::copyFile("QLOMN1EN.ini", "qlomnu1.ini");
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Quillomark");

    commands::QuillomarkForm window;
    try {
        if (!enterProgramFolder()) {
            platform::messageBox("The program's data folder is missing beside the program.", "Quillomark");
            return 1;
        }
        window.Form_Load();
        startup::loadLabelForm();
    } catch (const platform::RuntimeError& e) {
        platform::messageBox("unexpected error " + std::to_string(e.number()) + "  " + e.description(),
                             "Quillomark");
        return 1;
    }
    window.show();
    QCoreApplication::processEvents();
    render::zoomToFit();
    render::redrawCanvas();
    const int result = app.exec();
    try {
        startup::writeStartupIni();
    } catch (const platform::RuntimeError& e) {
        platform::messageBox("The settings could not be saved: " + e.description(), "Quillomark");
    }
    return result;
}
