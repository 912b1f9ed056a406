// Importing a DXF file as a user does it on a real X server (Xvfb started by the test): File >
// Import with the row "AutoCAD file *.DXF" and a file ezdxf wrote, OK. The entities are sketched
// while the file is read, the closing message names the file and counts the POINT it left out,
// the drawing is named after it, holds its lines, arcs and the text's box and shows them, and
// File > Recent files holds the DXF path. A disc potrace traced (one closed polyline with bulges)
// imports in the same way as one closed figure, drawn on the canvas. Mouse by xdotool; the row
// and the file are chosen through the import dialog's handlers.
#include "commands/commandrunner.h"
#include "files/recentfiles.h"
#include "import/cad/dxftempfile.h"
#include "import/cad/dxftexts.h"
#include "import/cad/importform.h"
#include "import/cad/importformwindow.h"
#include "import/cad/importprobes.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "shared/drawingname.h"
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

class DxfImportOnX : public qmtest::QmTest {};

TEST_F(DxfImportOnX, TheUserImportsADxfFileThroughTheImportDialog) {
    qmtest::VirtualDisplay screen;
    if (const auto skip = qmtest::startScreen(screen)) GTEST_SKIP() << *skip;
    EXPECT_EQ(screen.runProbe("importdxffile"), "the import ends with its message naming the file and what it left out\n"
                                                "the drawing is named after the file and holds its figures\n"
                                                "the figures are drawn and the file is a recent file\n");
}

TEST_F(DxfImportOnX, TheUserImportsAPotraceDiscAsOneClosedFigure) {
    qmtest::VirtualDisplay screen;
    if (const auto skip = qmtest::startScreen(screen)) GTEST_SKIP() << *skip;
    EXPECT_EQ(screen.runProbe("importdxfdisc"), "the disc is one closed figure of arcs\n"
                                                "the disc is drawn\n");
}

} // namespace

namespace qmtest {

namespace {

// The segments of the drawing from row 7 (figure boxes passed over).
std::vector<std::vector<store::Row>> segments() {
    std::vector<std::vector<store::Row>> found;
    for (int32_t row = 7; row < store::MAXPOINTER;) {
        const store::Row r = store::drawingRows[row];
        if (r.x >= 0.0f) {
            ++row;
            continue;
        }
        const auto n = static_cast<int32_t>(r.y);
        if (r.x > -10.0f) {
            found.emplace_back(&store::drawingRows[row], &store::drawingRows[row + 1] + n);
        }
        row += n + 1;
    }
    return found;
}

// With the main window shown: File > Import, the DXF row and the fixture copied into the program
// folder as name, OK, until the import command has run. 0, or where it failed.
int importThroughTheDialog(commands::QuillomarkForm& form, const char* fixture, const std::string& name) {
    if (!QFile::copy(QString(QM_FIXTURE_DIR) + "/dxf/" + fixture,
                     QString::fromStdString(platform::programFolder + "/" + name)))
        return 3;
    if (!showMainWindow(form)) return 4;
    QAction* import = itemCaptioned(form.filemenuitem, "Import");
    QWidget* dialog = cad::importformWindow();
    if (!import || !dialog) return 5;
    auto* ok = dialog->findChild<QPushButton*>("OKbutton");

    if (!clickThroughMenus(form.menuBar(), {import})) return 6;
    if (!chooseInImportDialog(6, {}, name)) {
        std::fprintf(stderr, "folder %s: %zu files\n", cad::importform::filelist.path.c_str(),
                     cad::importform::filelist.items.size());
        return 7;
    }
    commands::lastCommand = 0;
    if (!userDoesUntil(clickThen(ok, {}), [] { return commands::lastCommand == 1002 && commands::commandRunning == 0; })) {
        std::fprintf(stderr, "last command %d, running %d\n", commands::lastCommand, commands::commandRunning);
        return 8;
    }
    return 0;
}

} // namespace

int importDxfFileProbe() {
    const ShippedProgramFolder folder;
    const WindowsPathWatch paths; // no path shown the Windows way
    commands::QuillomarkForm form;
    if (const int failed = importThroughTheDialog(form, "ezdxf-r2000.dxf", "shop.dxf")) return failed;

    std::string closing = "(none)";
    for (const platform::ShownMessage& m : platform::shownMessages)
        if (m.title == "DXF import") closing = m.text;
    if (closing.find("shop.dxf") != std::string::npos && closing.find("finished") != std::string::npos &&
        closing.find("was imported without:\r\n  1 POINT entities\r\n") != std::string::npos)
        std::printf("the import ends with its message naming the file and what it left out\n");
    else
        std::printf("closing message '%s'\n", closing.c_str());

    // Two LINEs and the TEXT's box are polylines, two ARCs and the CIRCLE three-point arcs.
    const auto found = segments();
    const auto count = [&](float code, float n) {
        return std::count_if(found.begin(), found.end(), [&](const auto& s) { return s[0].x == code && s[0].y == n; });
    };
    if (files::drawingFileName == "shop.qlo" && files::drawingFilePath.empty() && count(-2, 2) == 2 &&
        count(-2, 8) == 1 && count(-3, 3) == 3 && !platform::fileExists(cad::dxfTempFileName))
        std::printf("the drawing is named after the file and holds its figures\n");
    else
        std::printf("name '%s' path '%s', %zu segments (%ld lines, %ld boxes, %ld arcs), temporary file %d\n",
                    files::drawingFileName.c_str(), files::drawingFilePath.c_str(), found.size(), count(-2, 2),
                    count(-2, 8), count(-3, 3), platform::fileExists(cad::dxfTempFileName));

    bool drawn = !found.empty();
    for (const auto& s : found)
        if (s[0].x == -2.0f && s[0].y == 2.0f) drawn = drawn && drawnNear((s[1].x + s[2].x) / 2, (s[1].y + s[2].y) / 2);
    QAction* firstRecent = form.recentfileitem.at(0);
    if (drawn && firstRecent->isVisible() && firstRecent->text().contains("shop.dxf"))
        std::printf("the figures are drawn and the file is a recent file\n");
    else
        std::printf("drawn %d, first recent '%s' shown %d\n", drawn, qPrintable(firstRecent->text()),
                    firstRecent->isVisible());
    std::fflush(stdout);
    paths.print();
    return 0;
}

// File > Import, the DXF row, potrace's DXF of a disc, OK: one closed figure, drawn.
int importDxfDiscProbe() {
    const ShippedProgramFolder folder;
    commands::QuillomarkForm form;
    if (const int failed = importThroughTheDialog(form, "potrace-disc.dxf", "disc.dxf")) return failed;

    const auto found = segments();
    const long arcs = std::count_if(found.begin(), found.end(), [](const auto& s) { return s[0].x == -3.0f; });
    const std::vector<bool> closed = dxf::figuresClosed();
    if (closed == std::vector<bool>{true} && arcs > 4)
        std::printf("the disc is one closed figure of arcs\n");
    else
        std::printf("%zu figures, %ld closed, %zu segments, %ld arcs\n", closed.size(),
                    static_cast<long>(std::count(closed.begin(), closed.end(), true)), found.size(), arcs);
    bool drawn = !found.empty();
    for (const auto& s : found)
        drawn = drawn && drawnNear(s[1].x, s[1].y);
    if (drawn)
        std::printf("the disc is drawn\n");
    else
        std::printf("not drawn at every segment's start\n");
    std::fflush(stdout);
    return 0;
}

} // namespace qmtest

QM_CHILD_PROBE_REGISTER("importdxffile", qmtest::importDxfFileProbe);
QM_CHILD_PROBE_REGISTER("importdxfdisc", qmtest::importDxfDiscProbe);
