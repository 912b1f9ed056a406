// The DesignCAD round trip as a user does it on a real X server (Xvfb started by the test): File >
// Export with the DesignCAD type writes the drawing, File > Import with the DesignCAD row and
// that file makes it a new drawing again of the same kinds of segment (a polyline, a smooth
// curve, an arc, a Bezier and a multi-arc), drawn on the canvas, named after the file and in the
// recent files. Mouse and keys by xdotool; the import dialog's row, folder and file are chosen
// through its handlers, its OK clicked; the message dialog answers with its first button.
#include "commands/commandrunner.h"
#include "files/cadexporthelpers.h"
#include "files/recentfiles.h"
#include "import/cad/importform.h"
#include "import/cad/importformwindow.h"
#include "import/cad/importprobes.h"
#include "platform/canvas.h"
#include "platform/files.h"
#include "plot/outfiledialog.h"
#include "plot/outfileform.h"
#include "render/menustate.h"
#include "shared/drawingname.h"
#include "shared/languagetexts.h"
#include "shared/outfilelists.h"
#include "shared/usermessage.h"
#include "shared/view.h"
#include "startup/quillomarkform.h"
#include "store/drawingrows.h"
#include "store/workarea.h"
#include "support/childprobe.h"
#include "support/shippedfolder.h"
#include "support/testenv.h"
#include "support/userinput.h"
#include "support/virtualdisplay.h"
#include "support/windowspaths.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

class DesignCadImportOnX : public qmtest::QmTest {};

TEST_F(DesignCadImportOnX, TheUserExportsADrawingAndImportsItBack) {
    qmtest::VirtualDisplay screen;
    if (const auto skip = qmtest::startScreen(screen)) GTEST_SKIP() << *skip;
    EXPECT_EQ(screen.runProbe("designcadroundtrip"), "the drawing is exported as a DesignCAD file\n"
                                                     "the file is a new drawing of the same figures, drawn\n"
                                                     "the import ends with its message, named after the file\n");
}

} // namespace

namespace qmtest {

namespace {

std::string closingText() {
    return messageCaptioned("Import DesignCAD format");
}

struct Segment {
    float type;
    std::vector<store::Row> points;
};

// The segments from row 7 (figure boxes passed over).
std::vector<Segment> segments() {
    std::vector<Segment> found;
    for (int32_t row = 7; row < store::MAXPOINTER;) {
        const store::Row r = store::drawingRows[static_cast<size_t>(row)];
        if (r.x >= 0.0f) {
            ++row;
            continue;
        }
        const auto n = static_cast<int32_t>(r.y);
        if (r.x >= -4.0f)
            found.push_back({r.x, {&store::drawingRows[static_cast<size_t>(row + 1)],
                                   &store::drawingRows[static_cast<size_t>(row + 1)] + n}});
        row += n + 1;
    }
    return found;
}

} // namespace

int designCadRoundTripProbe() {
    const ShippedProgramFolder folder;
    const WindowsPathWatch paths; // no path shown the Windows way
    commands::QuillomarkForm form;
    if (!showMainWindow(form)) return 3;
    // A 300 by 200 rectangle and a smooth curve beside it; above them an arc, a Bezier and a
    // multi-arc.
    const store::Row figures[] = {{-2, 5},    {100, 100}, {400, 100}, {400, 300}, {100, 300}, {100, 100},
                                  {-1, 3},    {450, 100}, {500, 250}, {550, 120}, {-3, 3},    {100, 350},
                                  {150, 400}, {200, 350}, {-3, 5},    {250, 350}, {260, 420}, {300, 400},
                                  {340, 420}, {350, 350}, {-4, 4},    {400, 350}, {430, 420}, {470, 360},
                                  {520, 430}};
    constexpr int32_t figureRows = sizeof figures / sizeof figures[0];
    for (int32_t k = 0; k < figureRows; ++k)
        store::drawingRows[static_cast<size_t>(store::firstFigureRow + k)] = figures[k];
    store::recountUsedRows();
    commands::refreshMenuState();
    form.showState();

    // File > Export, the DesignCAD row of the type list (the fourth), a name, Enter.
    if (!clickThroughMenus(form.menuBar(), {form.filemenuitem[8]})) return 4;
    QWidget* exportDialog = files::outfileformWindow();
    if (!exportDialog ||
        !pumpUntil([&] { return exportDialog->isVisible() && exportDialog->windowHandle()->isExposed(); }))
        return 5;
    auto* types = exportDialog->findChild<QComboBox*>("outformaat");
    if (!types) return 6;
    if (!userInputDone(clickThen(types, {"sleep", "0.5", "key", "Home", "Down", "Down", "Down", "sleep", "0.2", "key",
                                         "Return"})))
        return 7;
    pumpUntil([] { return files::outFileExt == "dc2" || files::outFileExt == "DC2"; }, 5000);
    auto* name = exportDialog->findChild<QLineEdit*>("outnaambox");
    if (!name || !userInputDone(clickThen(name, {"key", "ctrl+a", "type", "--delay", "20", "sign"}))) return 8;
    if (!userInputDone({"key", "Return"})) return 9;
    pumpUntil([&] { return !exportDialog->isVisible() && form.isEnabled(); }, 20000);
    const std::string written = platform::mapWindowsPath(files::outFilePath);
    const std::filesystem::path file(written);
    const bool exported = platform::fileExists(written) && file.filename() == "sign.dc2" &&
                          platform::readWholeFile(written).find("\r\n 4 3 0 0 0 3\r\n") != std::string::npos;
    if (exported)
        std::printf("the drawing is exported as a DesignCAD file\n");
    else
        std::printf("type '%s', path '%s'\n", files::outFileExt.c_str(), written.c_str());

    // File > Import, the DesignCAD row and the file in the export folder, OK.
    QAction* import = itemCaptioned(form.filemenuitem, "Import");
    QWidget* importDialog = cad::importformWindow();
    if (!import || !importDialog) return 10;
    auto* ok = importDialog->findChild<QPushButton*>("OKbutton");
    if (!clickThroughMenus(form.menuBar(), {import})) return 11;
    // The folders from the drive's root down to the export folder.
    std::vector<std::string> folders;
    for (const auto& part : std::filesystem::relative(file.parent_path(), platform::mapWindowsPath("c:\\")))
        if (part != ".") folders.push_back(part.string());
    if (!chooseInImportDialog(4, folders, "sign.dc2")) {
        std::fprintf(stderr, "folder %s, %zu files; wanted %s\n", cad::importform::dirlistbox.path.c_str(),
                     cad::importform::filelist.items.size(), written.c_str());
        return 12;
    }
    commands::lastCommand = 0;
    if (!userDoesUntil(clickThen(ok, {}), [] { return commands::lastCommand == 1002 && commands::commandRunning == 0; }))
        return 13;

    // The same figures at the fit's scale: the rectangle 3 : 2, the curve's points in place
    // beside it.
    const auto found = segments();
    // Every segment of the same kind in the same order.
    bool same = found.size() == 5 && found[0].type == -2 && found[0].points.size() == 5 && found[1].type == -1 &&
                found[1].points.size() == 3 && found[2].type == -3 && found[2].points.size() == 3 &&
                found[3].type == -3 && found[3].points.size() == 5 && found[4].type == -4 &&
                found[4].points.size() == 4;
    if (same) {
        const auto& r = found[0].points;
        float minX = r[0].x, maxX = r[0].x, minY = r[0].y, maxY = r[0].y;
        for (const store::Row& p : r) {
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        }
        const double k = (maxX - minX) / 300.0;
        const store::Row c = found[1].points[1];
        same = std::fabs((maxY - minY) / k - 200) < 0.01 && std::fabs((c.x - minX) / k - 400) < 0.01 &&
               std::fabs((c.y - minY) / k - 150) < 0.01 && drawnNear(minX, (minY + maxY) / 2) &&
               drawnNear((minX + maxX) / 2, maxY) && drawnNear(c.x, c.y) &&
               !drawnNear((minX + maxX) / 2, (minY + maxY) / 2) && store::workAreaLength > c.x;
    }
    if (same) {
        std::printf("the file is a new drawing of the same figures, drawn\n");
    } else {
        std::printf("%zu segments; plate %g x %g\n", found.size(), store::workAreaLength, store::workAreaWidth);
        for (const Segment& f : found) std::printf("  %g of %zu points\n", f.type, f.points.size());
    }
    QAction* firstRecent = form.recentfileitem.at(0);
    const std::string done = "import " + startup::languageText(725);
    if (closingText() == done && files::drawingFileName == "sign.qlo" && firstRecent->isVisible() &&
        firstRecent->text().contains("sign.dc2"))
        std::printf("the import ends with its message, named after the file\n");
    else
        std::printf("closing '%s', name '%s', first recent '%s'\n", closingText().c_str(),
                    files::drawingFileName.c_str(), qPrintable(firstRecent->text()));
    std::fflush(stdout);
    paths.print();
    return 0;
}

} // namespace qmtest

QM_CHILD_PROBE_REGISTER("designcadroundtrip", qmtest::designCadRoundTripProbe);
