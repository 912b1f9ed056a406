// Importing plot files as a user does it on a real X server (Xvfb started by the test): File >
// Import with the HPGL row and a small plot file makes a new drawing of its pen-down paths, drawn
// on the canvas, and ends with its closing message; during a long plot file the user presses
// Esc, the import stops with "import  stopped" and keeps the segments written. Mouse and keys by
// xdotool; the row and file are chosen through the import dialog's handlers, its OK clicked, the
// message dialog answers with its first button.
#include "commands/commandrunner.h"
#include "files/recentfiles.h"
#include "import/cad/importform.h"
#include "import/cad/importformwindow.h"
#include "import/cad/importprobes.h"
#include "platform/canvas.h"
#include "platform/files.h"
#include "shared/languagetexts.h"
#include "shared/usermessage.h"
#include "shared/view.h"
#include "startup/quillomarkform.h"
#include "store/drawingrows.h"
#include "support/childprobe.h"
#include "support/shippedfolder.h"
#include "support/testenv.h"
#include "support/userinput.h"
#include "support/virtualdisplay.h"
#include "support/windowspaths.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

class HpglImportOnX : public qmtest::QmTest {};

TEST_F(HpglImportOnX, TheUserImportsAPlotFileAndStopsALongOneWithEsc) {
    qmtest::VirtualDisplay screen;
    if (const auto skip = qmtest::startScreen(screen)) GTEST_SKIP() << *skip;
    EXPECT_EQ(screen.runProbe("importplotfile"), "the plot file is a new drawing, drawn on the canvas\n"
                                                 "the import ends with its message and the file is a recent file\n"
                                                 "Esc stops the long import and keeps whole segments\n");
}

} // namespace

namespace qmtest {

namespace {

bool writeBytes(const std::string& path, const std::string& bytes) {
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::WriteOnly) && file.write(bytes.data(), static_cast<qint64>(bytes.size())) >= 0;
}

std::string closingText() {
    return messageCaptioned("Import HPGL format");
}

// The polylines of the drawing from row 7, as point lists; other blocks (the figure boxes the
// chaining lays) passed over.
std::vector<std::vector<store::Row>> polylines() {
    std::vector<std::vector<store::Row>> found;
    for (int32_t row = 7; row < store::MAXPOINTER;) {
        const store::Row r = store::drawingRows[row];
        if (r.x >= 0.0f) {
            ++row;
            continue;
        }
        const auto n = static_cast<int32_t>(r.y);
        if (r.x == -2.0f) found.emplace_back(&store::drawingRows[row + 1], &store::drawingRows[row + 1] + n);
        row += n + 1;
    }
    return found;
}

} // namespace

int importPlotFileProbe() {
    const ShippedProgramFolder folder;
    const std::string small = platform::programFolder + "/sign.plt";
    // A 100 x 50 mm rectangle at (20, 20) mm.
    if (!writeBytes(small, "IN;SP1;PU800,800;PD4800,800,4800,2800,800,2800,800,800;PU;SP0;")) return 3;
    std::string longFile = "IN;SP1;";
    constexpr int longSegments = 30000;
    for (int i = 0; i < longSegments; ++i)
        longFile += "PU400," + std::to_string(400 + i % 20000) + ";PD24000," + std::to_string(16000 - i % 15000) + ";";
    const std::string big = platform::programFolder + "/long.plt";
    if (!writeBytes(big, longFile)) return 3;

    const WindowsPathWatch paths; // no path shown the Windows way
    commands::QuillomarkForm form;
    if (!showMainWindow(form)) return 4;
    QAction* import = itemCaptioned(form.filemenuitem, "Import");
    if (!import) return 5;
    QMenuBar* bar = form.menuBar();
    auto* fileMenu = qobject_cast<QMenu*>(import->parent());
    if (!fileMenu) return 5;
    const auto importEnded = [] { return commands::lastCommand == 1002 && commands::commandRunning == 0; };

    QWidget* dialog = cad::importformWindow();
    if (!dialog) return 5;
    auto* ok = dialog->findChild<QPushButton*>("OKbutton");

    // File > Import, the HPGL row and the small file, OK.
    if (!clickThroughMenus(bar, {import})) return 6;
    if (!chooseInImportDialog(7, {}, "sign.plt")) {
        std::fprintf(stderr, "folder %s, files in %s: %zu\n", cad::importform::dirlistbox.path.c_str(),
                     cad::importform::filelist.path.c_str(),
                     cad::importform::filelist.items.size());
        return 11;
    }
    commands::lastCommand = 0;
    if (!userDoesUntil(clickThen(ok, {}), importEnded)) {
        std::fprintf(stderr, "last command %d, running %d\n", commands::lastCommand, commands::commandRunning);
        return 7;
    }
    const auto lines = polylines();
    const bool rectangle = lines.size() == 1 && lines[0].size() == 5 && lines[0][0].x == 21.0f &&
                           lines[0][0].y == 21.0f && lines[0][2].x == 121.0f && lines[0][2].y == 71.0f;
    if (rectangle && drawnNear(71, 21) && drawnNear(121, 46) && !drawnNear(71, 46))
        std::printf("the plot file is a new drawing, drawn on the canvas\n");
    else
        std::printf("%zu lines, the first of %zu points; drawn %d %d, inside %d\n", lines.size(),
                    lines.empty() ? 0 : lines[0].size(), drawnNear(71, 21), drawnNear(121, 46), drawnNear(71, 46));
    QAction* firstRecent = form.recentfileitem.at(0);
    const std::string done = "import " + startup::languageText(725);
    if (closingText() == done && !startup::usermsg.form.visible && firstRecent->isVisible() &&
        firstRecent->text().contains("sign.plt"))
        std::printf("the import ends with its message and the file is a recent file\n");
    else
        std::printf("closing '%s' (want '%s'), message shown %d, first recent '%s'\n", closingText().c_str(),
                    done.c_str(), startup::usermsg.form.visible, qPrintable(firstRecent->text()));

    // The long file; Esc pressed again and again from the moment it is chosen.
    startup::userMessageCalls.clear();
    if (!clickThroughMenus(bar, {import}) || !chooseInImportDialog(7, {}, "long.plt")) return 8;
    const QStringList importLong =
        clickThen(ok, {"sleep", "0.3", "key", "--repeat", "30", "--delay", "100", "Escape"});
    // Esc keys after the import has ended may run commands of their own: the import's end is
    // its closing message.
    commands::lastCommand = 0;
    if (!userDoesUntil(importLong, [] { return commands::commandRunning == 0 && closingText() != "(none)"; })) {
        std::printf("last command %d, running %d, closing '%s', %zu lines, used end %d\n", commands::lastCommand,
                    commands::commandRunning, closingText().c_str(), polylines().size(), store::MAXPOINTER);
        return 9;
    }
    const auto kept = polylines();
    const auto segments = static_cast<int>(kept.size());
    bool whole = true;
    for (const auto& line : kept)
        whole = whole && line.size() == 2 && std::min(line[0].x, line[1].x) == 11.0f &&
                std::max(line[0].x, line[1].x) == 601.0f; // the chaining may turn a line round
    const std::string stopped = "import " + startup::languageText(859);
    if (closingText() == stopped && segments > 0 && segments < longSegments && whole)
        std::printf("Esc stops the long import and keeps whole segments\n");
    else
        std::printf("closing '%s' (want '%s'), %d segments, whole %d\n", closingText().c_str(), stopped.c_str(),
                    segments, whole);
    std::fflush(stdout);
    paths.print();
    return 0;
}

} // namespace qmtest

QM_CHILD_PROBE_REGISTER("importplotfile", qmtest::importPlotFileProbe);
