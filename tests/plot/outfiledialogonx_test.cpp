// The save dialog as a user meets it on a real X server (Xvfb started by the test): File > Save
// as in the main window, a name typed, Enter, and the drawing saved under that name and opened
// again; keys and clicks by xdotool.
#include "commands/commandrunner.h"
#include "render/menustate.h"
#include "startup/quillomarkform.h"
#include "shared/drawingname.h"
#include "files/opendrawing.h"
#include "plot/outfiledialog.h"
#include "plot/outfileform.h"
#include "platform/files.h"
#include "store/drawingrows.h"
#include "files/newdrawing.h"
#include "support/childprobe.h"
#include "support/shippedfolder.h"
#include "support/testenv.h"
#include "support/userinput.h"
#include "support/virtualdisplay.h"

#include <QLineEdit>
#include <QProcess>
#include <QWindow>

#include <cstdio>
#include <string>

namespace {

class OutfileDialogOnX : public qmtest::QmTest {};

TEST_F(OutfileDialogOnX, TheUserSavesTheDrawingUnderATypedName) {
    qmtest::VirtualDisplay screen;
    if (const auto skip = qmtest::startScreen(screen)) GTEST_SKIP() << *skip;
    EXPECT_EQ(screen.runProbe("outfiledialog"), "the dialog holds the window and proposes the name\n"
                                                "the drawing is saved under the typed name\n"
                                                "the saved drawing opens again\n");
}

} // namespace

namespace qmtest {

namespace {

} // namespace

int outfileDialogProbe() {
    const ShippedProgramFolder folder;
    commands::QuillomarkForm form;
    if (!showMainWindow(form)) return 3;
    const store::Row figure[] = {{-2, 4}, {100, 100}, {600, 120}, {400, 450}, {100, 100}};
    for (int32_t k = 0; k < 5; ++k)
        store::drawingRows[static_cast<size_t>(7 + k)] = figure[k];
    store::recountUsedRows();
    commands::refreshMenuState();
    form.showState();

    // File > Save as.
    if (!clickThroughMenus(form.menuBar(), {form.filemenuitem[7]})) return 4;
    QWidget* dialog = files::outfileformWindow();
    if (!dialog || !pumpUntil([&] { return dialog->isVisible() && dialog->windowHandle()->isExposed(); })) {
        std::fprintf(stderr, "the save dialog did not come up (shown %d, last command %d, content %d)\n",
                     files::outfileform::form.visible, commands::lastCommand, store::drawingHasContent());
        return 7;
    }
    auto* name = dialog->findChild<QLineEdit*>("outnaambox");
    pumpUntil([&] { return name->hasFocus(); }, 5000);
    if (!form.isEnabled() && name->text() == "Untitled.qlo")
        std::printf("the dialog holds the window and proposes the name\n");
    else
        std::printf("main window enabled %d, name box '%s'\n", form.isEnabled(), qPrintable(name->text()));

    // The user types a name of his own and presses Enter once: OK follows the typed name.
    if (!userInputDone(clickThen(name, {"key", "ctrl+a", "type", "--delay", "20", "shop sign"}))) return 8;
    if (!userInputDone({"key", "Return"})) return 9;
    const std::string saved = platform::driveRoot + "/Quillomark/Drawings/shopsign.qlo";
    pumpUntil([&] { return !dialog->isVisible() && form.isEnabled(); }, 10000);
    if (!dialog->isVisible() && form.isEnabled() && platform::fileExists(saved) &&
        files::drawingFileName == "shopsign.qlo")
        std::printf("the drawing is saved under the typed name\n");
    else
        std::printf("dialog shown %d, main window enabled %d, file there %d, name '%s', box '%s'\n",
                    dialog->isVisible(), form.isEnabled(), platform::fileExists(saved),
                    files::drawingFileName.c_str(), qPrintable(name->text()));

    store::newDrawing(0);
    files::loadMode = 1;
    files::getfile(saved);
    if (store::drawingRows[7].x == -2.0f && store::drawingRows[7].y == 4.0f && files::drawingFilePath == saved)
        std::printf("the saved drawing opens again\n");
    else
        std::printf("row 7 %g/%g, own path '%s'\n", store::drawingRows[7].x, store::drawingRows[7].y,
                    files::drawingFilePath.c_str());
    std::fflush(stdout);
    return 0;
}

} // namespace qmtest

QM_CHILD_PROBE_REGISTER("outfiledialog", qmtest::outfileDialogProbe);
