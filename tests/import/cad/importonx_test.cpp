// Importing a picture as a user does it on a real X server (Xvfb started by the test): File >
// Import with the GIF row and a picture chosen makes a new drawing showing the picture fitted to
// the plate, the bitmap overlay ticked and the picture in the recent files; File > Import and add
// places it by the frame dragged on the canvas. Mouse moves and clicks by xdotool; the row and
// the picture are chosen through the import dialog's handlers. A second probe takes the user
// through the import dialog itself: the DXF row, a folder and a file chosen with the mouse, the
// file's length read, OK.
#include "commands/commandrunner.h"
#include "files/drawingfilebuilder.h"
#include "files/thumbnailreference.h"
#include "files/mergeplacement.h"
#include "import/cad/importcommand.h"
#include "import/cad/importfolders.h"
#include "import/cad/importform.h"
#include "import/cad/importformwindow.h"
#include "platform/systemcolours.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "render/bitmapoverlay.h"
#include "shared/infowindow.h"
#include "shared/inputstate.h"
#include "shared/view.h"
#include "startup/quillomarkform.h"
#include "store/workarea.h"
#include "platform/canvaswidget.h"
#include "support/childprobe.h"
#include "support/picturefiles.h"
#include "support/shippedfolder.h"
#include "support/testenv.h"
#include "support/userinput.h"
#include "support/virtualdisplay.h"
#include "support/windowspaths.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

class ImportOnX : public qmtest::QmTest {};

TEST_F(ImportOnX, TheUserImportsAPictureAndAddsItByAFrame) {
    qmtest::VirtualDisplay screen;
    if (const auto skip = qmtest::startScreen(screen)) GTEST_SKIP() << *skip;
    EXPECT_EQ(screen.runProbe("importpicture"), "the picture is the overlay of a new drawing, fitted and shown\n"
                                                "the overlay item is ticked and the picture is a recent file\n"
                                                "the added picture lies in the frame\n");
}

TEST_F(ImportOnX, TheUserPicksTypeFolderAndFileInTheImportDialog) {
    qmtest::VirtualDisplay screen;
    if (const auto skip = qmtest::startScreen(screen)) GTEST_SKIP() << *skip;
    EXPECT_EQ(screen.runProbe("importdialog"), "the dialog holds the window on the export folder\n"
                                               "the DXF row opens the folder remembered for DXF files\n"
                                               "the customer's folder lists the DXF file alone\n"
                                               "the file's length is shown and it is previewed\n"
                                               "OK imports the file as a DXF file\n");
}

TEST_F(ImportOnX, ANewerPreviewEndsTheDrawingStillBeingPreviewed) {
    qmtest::VirtualDisplay screen;
    if (const auto skip = qmtest::startScreen(screen)) GTEST_SKIP() << *skip;
    EXPECT_EQ(screen.runProbe("importpreview"), "the drawing's details show while it is drawn\n"
                                                "the GIF clicked meanwhile is previewed\n"
                                                "only the GIF's text and picture remain, no file open\n");
}

TEST_F(ImportOnX, AnIllustratorFileClickedDuringAPostScriptPreviewLeavesOnlyItsDrawingAndWarning) {
    qmtest::VirtualDisplay screen;
    if (const auto skip = qmtest::startScreen(screen)) GTEST_SKIP() << *skip;
    EXPECT_EQ(screen.runProbe("postscriptpreview"), "the EPS file is drawn\n"
                                                     "the Illustrator file clicked meanwhile is previewed\n"
                                                     "only its drawing, text and warning remain, no file open\n");
}

TEST_F(ImportOnX, ADesignCadFileClickedDuringAPlotsPassesLeavesOnlyItsSketch) {
    qmtest::VirtualDisplay screen;
    if (const auto skip = qmtest::startScreen(screen)) GTEST_SKIP() << *skip;
    EXPECT_EQ(screen.runProbe("plotpreview"), "the plot is drawn\n"
                                              "the DesignCAD file clicked meanwhile is sketched\n"
                                              "only the sketch and its text remain, no file open\n");
}

} // namespace

namespace qmtest {

namespace {

bool near(double a, double b, double tolerance) {
    return std::fabs(a - b) <= tolerance;
}

QAction* itemCaptioned(const std::vector<QAction*>& items, const QString& caption) {
    for (QAction* a : items)
        if (a->text().trimmed() == caption) return a;
    return nullptr;
}

// The canvas colour at picture pixel (x, y) of the overlay, as the redraw drew it.
int32_t canvasAtPicturePixel(double x, double y) {
    const double dx = render::bitmapOriginX + (x + 0.5) / render::bitmapScale;
    const double dy = render::bitmapOriginY + (render::Masterpicture.height() - y - 0.5) / render::bitmapScale;
    return platform::tekening.getPixel(static_cast<int32_t>(std::lround(dx * render::zoom + render::offX)),
                                       static_cast<int32_t>(std::lround(render::offY - dy * render::zoom)));
}

// The row and the file in the drive's root chosen in the import dialog, OK; true once command
// 1002 has run.
bool chooseInImportDialog(int16_t row, const std::string& name) {
    namespace dialog = cad::importform;
    if (!pumpUntil([] { return dialog::form.visible; })) return false;
    dialog::setTypelistboxIndex(row);
    dialog::setFolderPath("c:\\");
    const auto& names = dialog::filelist.items;
    const auto at = std::find(names.begin(), names.end(), name);
    if (at == names.end()) return false;
    dialog::setFileListIndex(static_cast<int32_t>(at - names.begin()));
    commands::lastCommand = 0;
    dialog::OKbutton_Click();
    return pumpUntil([] { return commands::lastCommand == 1002 && commands::commandRunning == 0; });
}

} // namespace

// In the child on the X display: a GIF of 40 x 20 pixels, red on the left, blue on the right.
int importPictureProbe() {
    const ShippedProgramFolder folder;
    constexpr int width = 40, height = 20;
    const QColor red(200, 0, 0), blue(0, 0, 200);
    std::vector<int> indexes;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            indexes.push_back(x < width / 2 ? 1 : 3);
    const std::string bytes = gifBytes(width, height, {QColor(255, 255, 255), red, QColor(0, 90, 0), blue}, indexes);
    const std::string path = platform::programFolder + "/sign.gif";
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes.data(), static_cast<qint64>(bytes.size())) < 0) return 3;
    file.close();

    commands::QuillomarkForm form;
    if (!showMainWindow(form)) return 4;
    QAction* import = itemCaptioned(form.filemenuitem, "Import");
    QAction* importAndAdd = itemCaptioned(form.filemenuitem, "Import and add");
    if (!import || !importAndAdd) return 5;

    // File > Import, the GIF row and the picture chosen, OK.
    if (!clickThroughMenus(form.menuBar(), {import}) || !chooseInImportDialog(9, "sign.gif")) return 6;
    const double fitted = std::max(static_cast<double>(height / store::workAreaWidth), static_cast<double>(width / store::workAreaLength));
    const bool shown = canvasAtPicturePixel(5, 10) == canvasColourOf(red) &&
                       canvasAtPicturePixel(35, 10) == canvasColourOf(blue);
    if (render::bitmapPath == "c:\\sign.gif" && render::Masterpicture.width() == width && near(render::bitmapScale, fitted, 1e-6) &&
        render::bitmapOriginX == 0.0f && render::bitmapOriginY == 0.0f && shown)
        std::printf("the picture is the overlay of a new drawing, fitted and shown\n");
    else
        std::printf("overlay '%s' %d wide, scale %g (fitted %g), origin %g %g, canvas %06x %06x\n",
                    render::bitmapPath.c_str(), render::Masterpicture.width(), render::bitmapScale, fitted,
                    render::bitmapOriginX, render::bitmapOriginY, canvasAtPicturePixel(5, 10),
                    canvasAtPicturePixel(35, 10));
    QAction* overlayOnOff = form.bitmapmenuitem.at(1);
    QAction* firstRecent = form.recentfileitem.at(0);
    if (overlayOnOff->isChecked() && firstRecent->isVisible() && firstRecent->text().contains("sign.gif"))
        std::printf("the overlay item is ticked and the picture is a recent file\n");
    else
        std::printf("overlay item ticked %d; first recent file '%s' shown %d\n", overlayOnOff->isChecked(),
                    qPrintable(firstRecent->text()), firstRecent->isVisible());

    // File > Import and add: the frame's corner pressed and released, its width clicked 200
    // pixels to the right, then the picture chosen.
    QWidget* canvas = form.tekening;
    const QPoint p(200, 400), e(400, 400);
    // One run of xdotool from the item on: the placement waits for the clicks inside the command.
    QMenuBar* bar = form.menuBar();
    auto* fileMenu = qobject_cast<QMenu*>(importAndAdd->parent());
    if (!fileMenu || !userDoesUntil(mouseTo(bar->mapToGlobal(bar->actionGeometry(fileMenu->menuAction()).center())) +
                                        QStringList{"click", "1"},
                                    [&] { return fileMenu->isVisible(); }))
        return 7;
    const QStringList frame = mouseTo(fileMenu->mapToGlobal(fileMenu->actionGeometry(importAndAdd).center())) +
                              QStringList{"click", "1", "sleep", "1"} + mouseTo(canvas->mapToGlobal(p)) +
                              QStringList{"sleep", "0.5", "mousedown", "1", "sleep", "0.5", "mouseup", "1", "sleep", "0.5"} +
                              mouseTo(canvas->mapToGlobal(e)) +
                              QStringList{"sleep", "0.5", "mousedown", "1", "sleep", "0.2", "mouseup", "1"};
    if (!userDoesUntil(frame, [] { return cad::importform::form.visible; }) ||
        !chooseInImportDialog(9, "sign.gif"))
        return 8;
    const double zoom = render::zoom;
    const double originX = (p.x() - render::offX) / zoom, originY = (render::offY - p.y()) / zoom;
    const double frameWidth = (e.x() - p.x()) / zoom;
    if (near(render::bitmapScale, width / frameWidth, 1e-4) && near(render::bitmapOriginX, originX, 1e-3) &&
        near(render::bitmapOriginY, originY, 1e-3) && canvasAtPicturePixel(5, 10) == canvasColourOf(red) &&
        files::addToDrawing == 1)
        std::printf("the added picture lies in the frame\n");
    else
        std::printf("added: scale %g (frame %g), origin %g %g (frame %g %g), add %d\n", render::bitmapScale,
                    width / frameWidth, render::bitmapOriginX, render::bitmapOriginY, originX, originY,
                    files::addToDrawing);
    std::fflush(stdout);
    return 0;
}

} // namespace qmtest

namespace qmtest {

namespace {

bool clickOn(const QWidget* w, const QPoint& local, int clicks = 1) {
    return userInputDone(mouseTo(w->mapToGlobal(local)) +
                         QStringList{"click", "--repeat", QString::number(clicks), "--delay", "80", "1"});
}

QListWidgetItem* onlyItem(QListWidget* list, const QString& text) {
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    return found.size() == 1 ? found[0] : nullptr;
}

} // namespace

// In the child on the X display: a customer's DXF file of 2,500 bytes (and a text file beside
// it) in a folder under the export folder, which the DXF row opens on a first run. The user opens
// File > Import, picks the DXF row in the type list, opens the customer's folder, clicks the file
// and OK.
int importDialogProbe() {
    const ShippedProgramFolder folder;
    const QString customers = QString::fromStdString(platform::driveRoot) + "/Quillomark/Exported/Customers";
    QDir().mkpath(customers);
    QFile dxf(customers + "/shop.dxf"), text(customers + "/notes.txt");
    if (!dxf.open(QIODevice::WriteOnly) || dxf.write(QByteArray(2500, 'x')) != 2500 ||
        !text.open(QIODevice::WriteOnly))
        return 3;
    dxf.close();
    text.close();

    const WindowsPathWatch paths; // no path shown the Windows way
    commands::QuillomarkForm form;
    if (!showMainWindow(form)) return 4;
    QAction* import = itemCaptioned(form.filemenuitem, "Import");
    QWidget* dialog = cad::importformWindow();
    if (!import || !dialog) return 5;
    if (!clickThroughMenus(form.menuBar(), {import}) ||
        !pumpUntil([&] { return dialog->isVisible() && dialog->windowHandle()->isExposed(); })) {
        std::fprintf(stderr, "the import dialog did not come up\n");
        return 6;
    }
    auto* types = dialog->findChild<QComboBox*>("typelistbox");
    auto* folders = dialog->findChild<QListWidget*>("dirlistbox");
    auto* files = dialog->findChild<QListWidget*>("filelist");
    auto* name = dialog->findChild<QLineEdit*>("filenaam");
    auto* length = dialog->findChild<QLabel*>("lengthlabel");
    if (!form.isEnabled() && dialog->windowTitle() == "Import file" && types->currentIndex() == 0 &&
        folders->toolTip().endsWith("/Quillomark/Exported"))
        std::printf("the dialog holds the window on the export folder\n");
    else
        std::printf("title '%s', main window enabled %d, row %d, folder '%s'\n", qPrintable(dialog->windowTitle()),
                    form.isEnabled(), types->currentIndex(), qPrintable(folders->toolTip()));

    // The type list opened and its DXF row clicked.
    if (!clickOn(types, types->rect().center()) || !pumpUntil([&] { return types->view()->isVisible(); }, 5000))
        return 7;
    QAbstractItemView* rows = types->view();
    const QModelIndex dxfRow = rows->model()->index(6, 0);
    rows->scrollTo(dxfRow);
    if (!clickOn(rows->viewport(), rows->visualRect(dxfRow).center()) ||
        !pumpUntil([&] { return !rows->isVisible() && types->currentIndex() == 6; }, 5000))
        return 8;
    if (cad::importform::importDialogPattern == "*.DXF" && name->text() == "*.DXF" &&
        folders->toolTip().endsWith("/Quillomark/Exported") && onlyItem(folders, "Customers"))
        std::printf("the DXF row opens the folder remembered for DXF files\n");
    else
        std::printf("pattern '%s', name box '%s', folder '%s'\n", cad::importform::importDialogPattern.c_str(),
                    qPrintable(name->text()), qPrintable(folders->toolTip()));

    // The customer's folder opened by a double click.
    QListWidgetItem* customer = onlyItem(folders, "Customers");
    if (!customer || !clickOn(folders->viewport(), folders->visualItemRect(customer).center(), 2) ||
        !pumpUntil([&] { return folders->toolTip().endsWith("/Customers"); }, 5000))
        return 9;
    if (files->count() == 1 && files->item(0)->text() == "shop.dxf" &&
        cad::importPaths[6] == "\\Quillomark\\Exported\\Customers")
        std::printf("the customer's folder lists the DXF file alone\n");
    else
        std::printf("%d files listed, DXF folder remembered '%s'\n", files->count(), cad::importPaths[6].c_str());

    // The file clicked: its name, length and preview.
    const std::string path = "c:\\Quillomark\\Exported\\Customers\\shop.dxf";
    if (files->count() < 1 || !clickOn(files->viewport(), files->visualItemRect(files->item(0)).center()) ||
        !pumpUntil([&] { return name->text() == "shop.dxf"; }, 5000))
        return 10;
    const std::string previewText = "DXF file:  " + platform::shownPath(path) + "\r\n2,500 Bytes   .....    ";
    if (length->text() == "2,500 bytes" && startup::infoText.starts_with(previewText) &&
        startup::infoText.ends_with("preview not possible") && startup::infoVisible)
        std::printf("the file's length is shown and it is previewed\n");
    else
        std::printf("length '%s', preview '%s'\n", qPrintable(length->text()), startup::infoText.c_str());

    // OK.
    commands::lastCommand = 0;
    if (!clickOn(dialog->findChild<QPushButton*>("OKbutton"), dialog->findChild<QPushButton*>("OKbutton")->rect().center()))
        return 11;
    pumpUntil([&] { return commands::lastCommand == 1002 && commands::commandRunning == 0 && !dialog->isVisible(); });
    // The file holds no DXF: the import reads it through and ends with its message naming it.
    const auto dxfMessage = std::find_if(platform::shownMessages.begin(), platform::shownMessages.end(),
                                         [&](const platform::ShownMessage& m) {
                                             return m.title == "DXF import" && m.text.find(platform::shownPath(path)) != std::string::npos;
                                         });
    if (dxfMessage != platform::shownMessages.end() && cad::importTypeIndex == 6 && form.isEnabled() &&
        !dialog->isVisible() && cad::importdrive == "c:" && cad::importtype == 6)
        std::printf("OK imports the file as a DXF file\n");
    else
        std::printf("%zu messages, type %d, main window enabled %d, dialog shown %d\n", platform::shownMessages.size(),
                    cad::importTypeIndex, form.isEnabled(), dialog->isVisible());
    std::fflush(stdout);
    paths.print();
    return 0;
}

} // namespace qmtest

namespace qmtest {

namespace {

bool writeBytes(const std::string& path, const std::string& bytes) {
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::WriteOnly) && file.write(bytes.data(), static_cast<qint64>(bytes.size())) ==
                                                   static_cast<qint64>(bytes.size());
}

} // namespace

// In the child on the X display: a drawing of 128,500 rows and a GIF in the drive's root. The user
// opens File > Import, clicks the drawing in the drawing-file row's list and, while its thumbnail is
// still being drawn, takes the GIF row and clicks the GIF.
// File > Import clicked through the menus, the first row taken and its file clicked; once the
// Info text begins with firstReady, the second row is taken and its file clicked from inside the
// first preview, and what Picture1 holds once its text begins with secondReady is kept.
struct PreviewSwap {
    bool firstShown = false, secondClicked = false;
    std::string secondText;
    platform::Canvas afterSecond{1, 1};
    QLabel* imagebox = nullptr;
    QWidget* picture = nullptr;
};

int swapPreviews(int16_t firstRow, const std::string& firstName, const std::string& firstReady, int16_t secondRow,
                 const std::string& secondName, const std::string& secondReady, PreviewSwap& out) {
    namespace dialog = cad::importform;
    // The main window stays for the rest of the probe's process.
    auto* form = new commands::QuillomarkForm;
    if (!showMainWindow(*form)) return 4;
    QAction* import = itemCaptioned(form->filemenuitem, "Import");
    QWidget* window = cad::importformWindow();
    if (!import || !window) return 5;
    if (!clickThroughMenus(form->menuBar(), {import}) ||
        !pumpUntil([&] { return window->isVisible() && window->windowHandle()->isExposed(); }))
        return 6;
    auto* files = window->findChild<QListWidget*>("filelist");
    out.imagebox = window->findChild<QLabel*>("Imagebox");
    out.picture = window->findChild<QWidget*>("Picture1");
    dialog::setTypelistboxIndex(firstRow);
    dialog::setFolderPath("c:\\");
    dialog::windowHooks.showState(false);
    QListWidgetItem* first = onlyItem(files, QString::fromStdString(firstName));
    if (!first) return 7;

    QTimer watch;
    watch.setInterval(1);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!startup::infoText.starts_with(firstReady)) return;
        watch.stop();
        // The first preview still reads its file.
        out.firstShown = startup::infoVisible && openFilesNamed(firstName) == 1;
        dialog::setTypelistboxIndex(secondRow);
        dialog::setFolderPath("c:\\");
        dialog::windowHooks.showState(false);
        QListWidgetItem* second = onlyItem(files, QString::fromStdString(secondName));
        out.secondClicked = second && clickOn(files->viewport(), files->visualItemRect(second).center()) &&
                            pumpUntil([&] { return startup::infoText.starts_with(secondReady); }, 5000);
        out.secondText = startup::infoText;
        out.afterSecond = dialog::Picture1;
    });
    watch.start();
    if (!clickOn(files->viewport(), files->visualItemRect(first).center())) return 8;
    pumpUntil([&] { return out.secondClicked || !watch.isActive(); }, 20000);
    pumpUntil([] { return false; }, 300);
    return 0;
}

// Pixels of Picture1 changed since the second preview was kept.
int changedSince(const platform::Canvas& kept) {
    int changed = 0;
    for (int32_t y = 0; y < kept.height(); ++y)
        for (int32_t x = 0; x < kept.width(); ++x)
            if (kept.getPixel(x, y) != cad::importform::Picture1.getPixel(x, y)) ++changed;
    return changed;
}

// Pixels of Picture1 in the window-text colour.
int inkOfPicture1() {
    int ink = 0;
    const int32_t text = platform::systemWindowTextColour() & 0xFFFFFF;
    for (int32_t y = 0; y < cad::importform::Picture1.height(); ++y)
        for (int32_t x = 0; x < cad::importform::Picture1.width(); ++x)
            if (cad::importform::Picture1.getPixel(x, y) == text) ++ink;
    return ink;
}

// The lines every swap probe prints about its two previews.
void reportSwap(const PreviewSwap& run, const char* firstShown, const char* firstMissed, const char* secondShown,
                const char* secondMissed) {
    if (run.firstShown)
        std::printf("%s\n", firstShown);
    else
        std::printf("%s: '%s'\n", firstMissed, startup::infoText.c_str());
    if (run.secondClicked)
        std::printf("%s\n", secondShown);
    else
        std::printf("%s: '%s'\n", secondMissed, startup::infoText.c_str());
}

int importPreviewProbe() {
    namespace dialog = cad::importform;
    const ShippedProgramFolder folder;
    DrawingFileParts s;
    s.foreground.reserve(128500);
    for (int k = 0; k < 128500; ++k)
        s.foreground.push_back(k % 100 == 0 ? store::Row{-2, 99}
                                            : store::Row{static_cast<float>(k % 700 + 1), static_cast<float>(k % 500 + 1)});
    std::vector<int> indexes(800, 1);
    if (!writeBytes(platform::driveRoot + "/big.qlo", buildDrawingFile(s)) ||
        !writeBytes(platform::driveRoot + "/sign.gif",
                    gifBytes(40, 20, {QColor(255, 255, 255), QColor(200, 0, 0), QColor(0, 90, 0), QColor(0, 0, 200)},
                             indexes)))
        return 3;
    PreviewSwap run;
    if (const int failed = swapPreviews(0, "big.qlo", "Quillomark ver.", 9, "sign.gif",
                                        "GIF file:  " + platform::shownPath("c:\\sign.gif"), run))
        return failed;

    if (run.firstShown)
        std::printf("the drawing's details show while it is drawn\n");
    else
        std::printf("the drawing's details did not show: '%s'\n", startup::infoText.c_str());
    if (run.secondClicked)
        std::printf("the GIF clicked meanwhile is previewed\n");
    else
        std::printf("the GIF was not previewed: '%s'\n", startup::infoText.c_str());
    const int changed = changedSince(run.afterSecond);
    const bool onlyGif = startup::infoText == run.secondText && run.imagebox->isVisible() &&
                         !run.imagebox->pixmap().isNull() && !run.picture->isVisible() &&
                         run.afterSecond.width() == dialog::Picture1.width() && changed == 0;
    if (onlyGif && openFilesNamed("big.qlo") == 0 && openFilesNamed("sign.gif") == 0)
        std::printf("only the GIF's text and picture remain, no file open\n");
    else
        std::printf("text '%s', picture shown %d, Picture1 shown %d, %d pixels drawn after, %d + %d files open\n",
                    startup::infoText.c_str(), run.imagebox->isVisible() && !run.imagebox->pixmap().isNull(),
                    run.picture->isVisible(), changed, openFilesNamed("big.qlo"), openFilesNamed("sign.gif"));
    std::fflush(stdout);
    return 0;
}

// A large plot clicked in the HPGL row; while its passes run, the DesignCAD row is taken and a
// small DesignCAD file clicked: only its sketch and text remain.
int plotPreviewProbe() {
    namespace dialog = cad::importform;
    const ShippedProgramFolder folder;
    std::string plot = "IN;SP1;PU0,0;PD";
    for (int k = 0; k < 400000; ++k)
        plot += std::to_string(k % 300) + "," + std::to_string((k * 7) % 300) + ",";
    plot += "0,0;PD5000,0;PU;";
    const std::string sketch = "0 0 100 50\r\n1 1\r\n2 2\r\n10 20\r\n60 20\r\n60 40\r\n";
    if (!writeBytes(platform::driveRoot + "/big.plt", plot) || !writeBytes(platform::driveRoot + "/sign.dc2", sketch))
        return 3;
    PreviewSwap run;
    if (const int failed = swapPreviews(7, "big.plt", "HPGL file:  " + platform::shownPath("c:\\big.plt"), 4, "sign.dc2",
                                        "DC / VinylCAD file:  " + platform::shownPath("c:\\sign.dc2"), run))
        return failed;

    reportSwap(run, "the plot is drawn", "the plot was not drawn", "the DesignCAD file clicked meanwhile is sketched",
               "the DesignCAD file was not sketched");
    const int changed = changedSince(run.afterSecond);
    const int ink = inkOfPicture1();
    // The sketch: a line of 50 x 1.3 pixels and one of 20 x 1.3, nothing of the plot.
    const bool onlySketch =
        startup::infoText == run.secondText && run.picture->isVisible() && changed == 0 && ink > 40 && ink < 110;
    if (onlySketch && openFilesNamed("big.plt") == 0 && openFilesNamed("sign.dc2") == 0)
        std::printf("only the sketch and its text remain, no file open\n");
    else
        std::printf("text '%s', Picture1 shown %d, %d pixels drawn after, %d pixels of ink, %d + %d files open\n",
                    startup::infoText.c_str(), run.picture->isVisible(), changed, ink, openFilesNamed("big.plt"),
                    openFilesNamed("sign.dc2"));
    std::fflush(stdout);
    return 0;
}

// A large EPS file clicked in the EPS row; while it is drawn, the Illustrator row is taken and a
// small Illustrator 9 file clicked: only its line, its creator and its warning remain.
int postScriptPreviewProbe() {
    namespace dialog = cad::importform;
    const ShippedProgramFolder folder;
    std::string big = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 100 100\n%%EndSetup\n";
    for (int k = 0; k < 200000; ++k)
        big += std::to_string(k % 90) + " 0 m\n" + std::to_string(k % 90) + " 90 l\n";
    const std::string sign =
        "%!PS-Adobe-3.0\n%%Creator: Adobe Illustrator(R) 9.0\n%%BoundingBox: 0 0 100 100\n%%EndSetup\n0 50 m\n90 50 l\n";
    if (!writeBytes(platform::driveRoot + "/big.eps", big) || !writeBytes(platform::driveRoot + "/sign.ai", sign))
        return 3;
    PreviewSwap run;
    if (const int failed = swapPreviews(1, "big.eps", "PostScript file:  " + platform::shownPath("c:\\big.eps"), 2,
                                        "sign.ai",
                                        "PostScript file:  " + platform::shownPath("c:\\sign.ai"), run))
        return failed;

    reportSwap(run, "the EPS file is drawn", "the EPS file was not drawn",
               "the Illustrator file clicked meanwhile is previewed", "the Illustrator file was not previewed");
    const int changed = changedSince(run.afterSecond);
    const int ink = inkOfPicture1();
    auto* warning = cad::importformWindow()->findChild<QLabel*>("waarschlabel");
    // The line: 90 units at 139 x 0.9 / 121.2 pixels each, nothing of the EPS file's lines.
    const bool onlySign = startup::infoText == run.secondText &&
                          startup::infoText.ends_with("Creator: : Adobe Illustrator(R) 9.0\r\n") &&
                          run.picture->isVisible() && changed == 0 && ink > 80 && ink < 110 && warning &&
                          warning->isVisible() && warning->text().startsWith("Illustrator version later than Version 8");
    if (onlySign && openFilesNamed("big.eps") == 0 && openFilesNamed("sign.ai") == 0)
        std::printf("only its drawing, text and warning remain, no file open\n");
    else
        std::printf("text '%s', Picture1 shown %d, %d pixels drawn after, %d pixels of ink, warning '%s' %d, %d + %d "
                    "files open\n",
                    startup::infoText.c_str(), run.picture->isVisible(), changed, ink,
                    warning ? qPrintable(warning->text()) : "", warning && warning->isVisible(),
                    openFilesNamed("big.eps"), openFilesNamed("sign.ai"));
    std::fflush(stdout);
    return 0;
}

} // namespace qmtest

QM_CHILD_PROBE_REGISTER("postscriptpreview", qmtest::postScriptPreviewProbe);
QM_CHILD_PROBE_REGISTER("plotpreview", qmtest::plotPreviewProbe);
QM_CHILD_PROBE_REGISTER("importpreview", qmtest::importPreviewProbe);
QM_CHILD_PROBE_REGISTER("importpicture", qmtest::importPictureProbe);
QM_CHILD_PROBE_REGISTER("importdialog", qmtest::importDialogProbe);
