/*
 * Brings up the main window at an exact client size for a probe on a display. It fills the
 * temporary folder with the shipped ini files, makes it the program's folder and drive root, then
 * loads and shows the form. Those platform settings are global and stay set, so the folder must
 * outlive the form's use.
 */
#include "support/mainwindowprobe.h"

#include "commands/mainwindowstate.h"
#include "commands/quillomarkform.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "support/virtualdisplay.h"

#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QWindow>

#include <cstdio>

namespace qmtest {

namespace {

void copyShippedFile(const QString& from, const QString& to) {
    // QFile::copy() does not overwrite, so a file already at the target stays.
    QFile::copy(QString(QM_SOURCE_ROOT) + "/data/" + from, to);
}

} // namespace

bool showMainWindowOnDisplay(commands::QuillomarkForm& form, const QTemporaryDir& folder, int width, int height) {
    QDir().mkpath(folder.filePath("pictures"));
    copyShippedFile("QLOTXTEN.ini", folder.filePath("qlotext.ini"));
    copyShippedFile("QLOMN1EN.ini", folder.filePath("qlomnu1.ini"));
    platform::programFolder = platform::driveRoot = folder.path().toStdString();
    platform::setCurrentFolder(platform::programFolder);
    platform::headlessDialogs = true;

    form.Form_Load();
    form.show();
    // The height asked for is the client area's: 600 with a 25-pixel menu bar makes a window of
    // 625.
    const int menu = form.menuBar()->height();
    form.resize(width, height + menu);
    // The display applies a resize later, so events are pumped until all sizes agree.
    if (!pumpUntil([&] {
            return form.windowHandle()->isExposed() && commands::clientWidth == width &&
                   commands::clientHeight == height && form.clientArea()->height() == height;
        })) {
        std::fprintf(stderr, "the window did not come to %d x %d (client %d x %d)\n", width, height,
                     commands::clientWidth, commands::clientHeight);
        return false;
    }
    return true;
}

} // namespace qmtest
