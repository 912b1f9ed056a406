// The import dialog's preview with the dialog shown: the set-up (preview area, rows between event
// pumps, where the Info window goes), each row's preview (none, PostScript, DXF, pictures, the
// program's own drawing files with their thumbnail, the DesignCAD and plot-file headings), a newer
// preview ending a running one, and damaged or hostile files under the sanitizers and a time limit.
#include "import/cad/importpreview.h"

#include "startup/mainwindowload.h"
#include "files/drawingfile.h"
#include "files/drawingfilebuilder.h"
#include "files/drawingfileimage.h"
#include "files/filepreview.h"
#include "files/thumbnailreference.h"
#include "files/opendrawing.h"
#include "import/cad/hpglpreview.h"
#include "import/cad/importform.h"
#include "import/postscript/postscriptpreview.h"
#include "platform/canvas.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/events.h"
#include "platform/files.h"
#include "platform/systemcolours.h"
#include "shared/infowindow.h"
#include "shared/languagetexts.h"
#include "shared/mainwindowstate.h"
#include "store/drawingrows.h"
#include "store/drawinginfo.h"
#include "store/rowhelpers.h"
#include "support/picturefiles.h"
#include "support/testenv.h"
#include "support/timelimit.h"

#include <QTimer>

#include <array>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <limits>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace dialog = cad::importform;
namespace fs = std::filesystem;
using qmtest::DrawingFileParts;
using qmtest::FileLayout;
using qmtest::polylineOf;
using store::Row;

const std::string crlf = "\r\n";

// Picture1 as the set-up leaves it: 145 x 113 pixels at 15 twips a pixel, the preview area from
// (2, 2) to (141, 109) in pixels, nothing left unused by the fit.
qmtest::ThumbnailFrame importFrame() {
    return {145, 113, 2, 2, 141, 109, 1, 0, dialog::Picture1.backColour};
}
qmtest::ThumbnailReference reference(float width, float height) {
    return {importFrame(), width, height};
}

int differences(const platform::Canvas& reference) {
    return qmtest::pixelDifferences(dialog::Picture1, reference);
}

// Pixels of Picture1 in another colour than its own back colour.
int pixelsOtherThanBack() {
    const platform::Canvas& p = dialog::Picture1;
    int n = 0;
    for (int32_t y = 0; y < p.height(); ++y)
        for (int32_t x = 0; x < p.width(); ++x)
            if (p.getPixel(x, y) != (p.backColour & 0xFFFFFF)) ++n;
    return n;
}

class ImportPreview : public qmtest::QmTest {
  protected:
    void SetUp() override {
        QmTest::SetUp();
        copyShippedTextsAndMenus();
        commands::loadMainWindow();
        startup::languageTexts[705] = "drawing ";
        startup::languageTexts[706] = "overlay ";
        files::loadMode = 1;
        dialog::show();
    }
    // The file written into the drive root with a known time, and its path on drive C:.
    std::string put(const std::string& name, const std::string& bytes) {
        writeFile(name, bytes);
        qmtest::setPreviewFileTime(dir + "/" + name);
        return "c:\\" + name;
    }
    std::string preview(int16_t row, const std::string& name, const std::string& bytes) {
        cad::showImportPreview(row, put(name, bytes));
        return startup::infoText;
    }
    std::string preview(const DrawingFileParts& s) { return preview(0, s.name, qmtest::buildDrawingFile(s)); }
    std::string sizeLine(const std::string& bytes) {
        return files::groupedNumber(static_cast<int64_t>(bytes.size())) + " Bytes   .....    " + qmtest::previewFileTimeText() + crlf;
    }
};

TEST_F(ImportPreview, TheSetUpFillsTheAreaFromPicture1sScaleAndPumpsEventsEvery61RowsOr11OnAFloppy) {
    cad::showImportPreview(-1, put("x.eps", "%!PS"));
    EXPECT_TRUE(dialog::Picture1Box.visible);
    EXPECT_FALSE(dialog::Imagebox.visible);
    EXPECT_EQ(dialog::Picture1.width(), 145);
    EXPECT_EQ(dialog::Picture1.height(), 113);
    const cad::ImportPreviewArea area = cad::importPreviewArea();
    EXPECT_EQ(std::vector<int32_t>({area.left, area.top, area.right, area.bottom}), std::vector<int32_t>({2, 2, 141, 109}));
    // No row: the Info window shows, empty, and the area only its background.
    EXPECT_TRUE(startup::infoVisible);
    EXPECT_EQ(startup::infoText, "");
    EXPECT_EQ(differences(reference(1, 1).picture), 0);
    EXPECT_EQ(dialog::Shape1.left, dialog::Picture1Box.left);
    EXPECT_EQ(dialog::Shape1.top, dialog::Picture1Box.top);
    EXPECT_EQ(dialog::Shape1.width, 2175);
    EXPECT_EQ(dialog::Shape1.height, 1695);

    qmtest::expectFewerRowsBetweenPumpsOnAFloppy(dir, [](const std::string& path) { cad::showImportPreview(0, path); });
}

TEST_F(ImportPreview, TheInfoWindowStandsBesideTheDialogOrBelowItInsideTheMainWindow) {
    struct Case {
        float mainWidth, mainHeight;
        float infoLeft, infoTop, dialogTop;
    };
    const float infoWidth = startup::infoWidth;
    const Case cases[] = {
        {20000, 15000, 3000 + 6840, 2000 + 1320, 2000},
        {12000, 15000, 1500 + 12000 - infoWidth, 2000 + 4005, 2000},
        {12000, 6000, 1500 + 12000 - infoWidth, 1500 + 6000 - 1900, 1500 + 800},
    };
    const std::string path = put("plate.dxf", "0");
    for (const Case& c : cases) {
        commands::mainWindowLeft = commands::mainWindowTop = 1500;
        commands::mainWindowWidth = c.mainWidth;
        commands::mainWindowHeight = c.mainHeight;
        dialog::form.left = 3000;
        dialog::form.top = 2000;
        dialog::form.width = 6840;
        dialog::form.height = 4005;
        cad::showImportPreview(6, path);
        EXPECT_EQ(startup::infoLeft, c.infoLeft) << c.mainWidth << " x " << c.mainHeight;
        EXPECT_EQ(startup::infoTop, c.infoTop) << c.mainWidth << " x " << c.mainHeight;
        EXPECT_EQ(startup::infoHeight, 1900);
        EXPECT_EQ(dialog::form.top, c.dialogTop);
    }
}

TEST_F(ImportPreview, PostScriptRowsHandTheAreaToThePostScriptPreviewWithTheWarningHiddenThenShown) {
    static std::vector<bool> warningShown;
    warningShown.clear();
    dialog::windowHooks.showState = [](bool) { warningShown.push_back(dialog::waarschlabel.visible); };
    dialog::waarschlabel.visible = true;
    for (const int16_t row : {1, 2, 3}) {
        const std::string path = put("logo" + std::to_string(row) + ".eps", "%!PS-Adobe-3.0 EPSF-3.0\n");
        postscript::lastPostScriptPreview = {};
        cad::showImportPreview(row, path);
        const postscript::PostScriptPreviewState& s = postscript::lastPostScriptPreview;
        EXPECT_EQ((std::array{s.areaRight, s.areaLeft, s.areaBottom, s.areaTop}), (std::array{141, 2, 109, 2}));
        EXPECT_EQ(startup::infoText.rfind("PostScript file:  " + platform::shownPath(path), 0), 0u) << startup::infoText;
        EXPECT_TRUE(dialog::waarschlabel.visible);
    }
    ASSERT_FALSE(warningShown.empty());
    EXPECT_FALSE(warningShown.front()); // repainted hidden, shown after
    EXPECT_TRUE(warningShown.back());
}

TEST_F(ImportPreview, DxfFilesShowTheirSizeAndAreNeverOpened) {
    for (const size_t length : {2500u, 0u}) {
        const std::string bytes(length, '0');
        const std::string info = preview(6, "plate.dxf", bytes);
        // The file as the user finds it on this machine, not as the program keeps its path.
        EXPECT_EQ(info, "DXF file:  " + dir + "/plate.dxf" + crlf + sizeLine(bytes) + "preview not possible");
        EXPECT_EQ(pixelsOtherThanBack(), 0);
        EXPECT_TRUE(startup::infoVisible);
    }
    EXPECT_EQ(sizeLine(std::string(2500, '0')), std::string("2,500 Bytes   .....    ") + qmtest::previewFileTimeText() + crlf);
    // A pipe blocks whoever opens it for reading: the preview does not.
    ASSERT_EQ(::mkfifo((dir + "/pipe.dxf").c_str(), 0600), 0);
    const qmtest::TimedResult r = qmtest::runWithTimeLimit(5, [](std::string& report) {
        cad::showImportPreview(6, "c:\\pipe.dxf");
        report = startup::infoText;
        return 0;
    });
    EXPECT_TRUE(r.finished);
    EXPECT_TRUE(r.report.starts_with("DXF file:  " + dir + "/pipe.dxf")) << r.report;
}

TEST_F(ImportPreview, DesignCadAndPlotFilesShowTheirHeadingAndSizeAnEmptyPlotFileNothing) {
    const std::string bytes = "0 0 100 50\n";
    EXPECT_EQ(preview(4, "sign.dc2", bytes), "DC / VinylCAD file:  " + dir + "/sign.dc2" + crlf + sizeLine(bytes));
    EXPECT_EQ(preview(5, "sign.drw", bytes), "DC / VinylCAD file:  " + dir + "/sign.drw" + crlf + sizeLine(bytes));
    EXPECT_EQ(preview(7, "sign.plt", "IN;PU0,0;"), "HPGL file:  " + dir + "/sign.plt" + crlf + sizeLine("IN;PU0,0;"));
    EXPECT_EQ(preview(8, "sign.hpg", "IN;"), "HPGL file:  " + dir + "/sign.hpg" + crlf + sizeLine("IN;"));
    EXPECT_EQ(preview(7, "empty.plt", ""), "");
}

// ---- Pictures

struct PictureCase {
    const char* name;
    int16_t row;
    int width, height;
    float imageWidth, imageHeight;
};

class ImportPicturePreview : public ImportPreview {
  protected:
    // The picture's size by ImageMagick, "" when it cannot say.
    static std::string identified(const std::string& path) {
        const std::string command = "identify -format '%w %h' '" + path + "' 2>/dev/null";
        FILE* p = ::popen(command.c_str(), "r");
        if (!p) return "";
        char buffer[64] = {};
        const size_t n = std::fread(buffer, 1, sizeof buffer - 1, p);
        ::pclose(p);
        return std::string(buffer, n);
    }
};

TEST_F(ImportPicturePreview, APictureIsFittedKeepingItsProportionsAndFramed) {
    const PictureCase cases[] = {
        {"wide.gif", 9, 40, 20, 2115, 1057.5f},
        {"tall.bmp", 10, 20, 40, 847.5f, 1695},
        {"photo.jpg", 13, 60, 45, 2115, 1586.25f},
    };
    const bool identify = fs::exists("/usr/bin/identify");
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = dir + "/" + c.name;
        if (std::string(c.name).ends_with(".gif")) {
            std::vector<int> indexes(static_cast<size_t>(c.width * c.height), 1);
            writeFile(c.name, qmtest::gifBytes(c.width, c.height, {QColor(255, 255, 255), QColor(200, 0, 0),
                                                                    QColor(0, 90, 0), QColor(0, 0, 200)},
                                               indexes));
        } else {
            ASSERT_TRUE(qmtest::writeTestPicture(file, c.width, c.height, c.row == 10 ? "BMP" : "JPEG"));
        }
        qmtest::setPreviewFileTime(file);
        cad::showImportPreview(c.row, std::string("c:\\") + c.name);
        const std::string extension = std::string(c.name).substr(std::string(c.name).size() - 3);
        std::string upper = extension;
        for (char& ch : upper)
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        EXPECT_EQ(startup::infoText, upper + " file:  " + platform::shownPath(std::string("c:\\") + c.name) + crlf +
                                       sizeLine(qmtest::readBytes(file)));
        EXPECT_FALSE(dialog::Picture1Box.visible);
        EXPECT_TRUE(dialog::Imagebox.visible);
        EXPECT_TRUE(dialog::ImageboxHasPicture);
        EXPECT_FLOAT_EQ(dialog::Imagebox.width, c.imageWidth);
        EXPECT_FLOAT_EQ(dialog::Imagebox.height, c.imageHeight);
        EXPECT_EQ(dialog::Shape1.left, dialog::Imagebox.left - 30);
        EXPECT_EQ(dialog::Shape1.top, dialog::Imagebox.top - 30);
        EXPECT_FLOAT_EQ(dialog::Shape1.width, c.imageWidth + 60);
        EXPECT_FLOAT_EQ(dialog::Shape1.height, c.imageHeight + 60);
        EXPECT_EQ(dialog::ImageboxPicture.width(), commands::pixelsOfTwips(c.imageWidth));
        if (!identify) {
            std::printf("ImageMagick's identify (Debian imagemagick) is missing: the sizes are not checked by it\n");
            continue;
        }
        int w = 0, h = 0;
        ASSERT_EQ(std::sscanf(identified(file).c_str(), "%d %d", &w, &h), 2) << "identify " << file;
        EXPECT_NEAR(dialog::Imagebox.width / dialog::Imagebox.height, static_cast<double>(w) / h, 1e-6);
    }
}

TEST_F(ImportPicturePreview, APictureThatCannotBeLoadedLeavesTheFramedBoxEmptyWithItsText) {
    // A GIF header claiming 65535 x 65535 pixels over nothing, and bytes that are no picture.
    std::string huge = "GIF89a";
    huge += "\xff\xff\xff\xff";
    huge += std::string(10, '\0');
    for (const auto& [name, bytes] : {std::pair{std::string("huge.gif"), huge}, std::pair{std::string("junk.gif"), std::string(300, 'j')}}) {
        SCOPED_TRACE(name);
        const std::string info = preview(9, name, bytes);
        EXPECT_EQ(info, "GIF file:  " + platform::shownPath("c:\\" + name) + crlf + sizeLine(bytes));
        EXPECT_TRUE(dialog::Imagebox.visible);
        EXPECT_FALSE(dialog::ImageboxHasPicture);
        EXPECT_EQ(dialog::Imagebox.height, 1695);
        EXPECT_EQ(dialog::Shape1.width, dialog::Imagebox.width + 60);
        EXPECT_TRUE(platform::shownMessages.empty());
    }
}

// ---- The program's own drawing files

TEST_F(ImportPreview, ADrawingFileShowsItsVersionNameCountsCommentAndLinesAsItsFieldsSay) {
    // One written by the program.
    qmtest::saveSignDrawing(dir);
    cad::showImportPreview(0, "c:\\sign.qlo");
    EXPECT_EQ(startup::infoText, "Quillomark ver. 3  `sign.qlo`" + crlf + sizeLine(qmtest::readBytes(dir + "/sign.qlo")) +
                                     "drawing " + files::groupedNumber(store::MAXPOINTER) + " pnt." + crlf +
                                     "Shop front  " + crlf);

    const qmtest::InfoLinesCase cases[] = {
        {"version 52", [](DrawingFileParts& s) { s.version = 52; }, {"Quillomark ver. 5.2  `test.qlo`" + crlf}, {}},
        {"version 50", [](DrawingFileParts& s) { s.version = 50; }, {"Quillomark ver. 5  `test.qlo`" + crlf}, {}},
        {"comment length 0",
         [](DrawingFileParts& s) {
             s.layout = FileLayout::noHeader;
             s.name = "SHOP";
         },
         {"Drawing file   'SHOP'" + crlf},
         {"textlines", "bitmapfile", "TIF"}},
        {"version 1",
         [](DrawingFileParts& s) {
             s.version = 1;
             s.textLines.resize(2);
             s.bitmapPath = "c:\\logo.gif";
         },
         {"Quillomark ver. .1  `"},
         {"textlines", "bitmapfile"}},
        {"text lines and bitmap",
         [](DrawingFileParts& s) {
             s.textLines.resize(3);
             s.bitmapPath = "c:\\logo.gif";
         },
         {crlf + "3 textlines", crlf + "bitmapfile: c:\\logo.gif"},
         {}},
        {"TIF field beginning with a blank", [](DrawingFileParts& s) { s.tif = " LOGO.TIF"; }, {}, {"TIF"}},
        {"TIF name of two characters", [](DrawingFileParts& s) { s.tif = "AB CD"; }, {}, {"TIF"}},
        {"TIF name of three characters", [](DrawingFileParts& s) { s.tif = "ABC D"; }, {" incl. TIF: ABC" + crlf}, {}},
        {"overlay rows 5", [](DrawingFileParts& s) { s.savedOverlayEnd = 5; }, {}, {"overlay"}},
        {"overlay rows 6", [](DrawingFileParts& s) { s.savedOverlayEnd = 6; }, {"overlay    6 pnt." + crlf}, {}},
    };
    for (const qmtest::InfoLinesCase& c : cases)
        qmtest::expectInfoLines(
            c, [&](const DrawingFileParts& s) { return preview(s); },
            [&](const DrawingFileParts& s) { return sizeLine(qmtest::buildDrawingFile(s)); });
}

// Layer points: what the file holds past its foreground and overlay rows and one 56-byte header
// per 32,000 rows, shown above 20 here (the open dialog shows them above 10).
TEST_F(ImportPreview, LayerPointsShowAbove20AndTwoFullBlocksAdd112Bytes) {
    const auto withRows = [](size_t rows, size_t extraRows, size_t headerBytes) {
        DrawingFileParts s;
        s.foreground.assign(rows, Row{0, 0});
        s.savedOverlayEnd = 6;
        s.tail = std::string(headerBytes, '\0');
        qmtest::appendRows(s.tail, std::vector<Row>(extraRows, Row{0, 0}));
        return s;
    };
    EXPECT_EQ(preview(withRows(10, 20, 0)).find("in layers"), std::string::npos) << startup::infoText;
    EXPECT_NE(preview(withRows(10, 21, 0)).find("  in layers 21 pnt." + crlf), std::string::npos) << startup::infoText;
    const std::string info = preview(withRows(64000, 21, 112));
    EXPECT_NE(info.find("drawing 64,000 pnt." + crlf), std::string::npos) << info;
    EXPECT_NE(info.find("  in layers 21 pnt." + crlf), std::string::npos) << info;
}

TEST_F(ImportPreview, TheThumbnailIsDrawnInPixelsOfThePreviewArea) {
    DrawingFileParts s;
    s.foreground = qmtest::outlineRows(786, 563);
    // A figure box record is passed over, a block header with y not 0 skips 48 bytes.
    qmtest::append(s.foreground, {{-30, 4}, {100, 100}, {300, 200}, {0, -1}, {0, 3}});
    qmtest::append(s.foreground, polylineOf({{100, 100}, {300, 200}, {200, 300}}));
    qmtest::append(s.foreground, {{-20, 5}, {400, 100}, {600, 100}, {600, 200}, {400, 200}, {1, 1}});
    s.tail = qmtest::blockBytes(16, polylineOf({{400, 400}, {500, 450}}));
    // A block mark with y 0 is passed over without skipping.
    qmtest::appendRows(s.tail, {{-21, 0}});
    qmtest::appendRows(s.tail, polylineOf({{700, 500}, {760, 540}}));
    s.textLines.resize(200);
    for (text::TextLineRecord& t : s.textLines)
        t.text = std::string(100, 'A');
    const std::string bytes = qmtest::buildDrawingFile(s);
    preview(0, "thumb.qlo", bytes);
    platform::LittleEndianReader header(bytes);
    header.seek(files::dataStartOffset);
    EXPECT_GT(header.single(), 32767.0f);
    EXPECT_NE(startup::infoText.find(crlf + "200 textlines"), std::string::npos);

    qmtest::ThumbnailReference r = reference(786, 563);
    r.dot(0.1f, 0.1f).line(786, 0.1f).line(786, 563).line(0.1f, 563).line(0.1f, 0.1f);
    r.dot(100, 100).line(300, 200).line(200, 300);
    r.dot(400, 100).line(600, 100).line(600, 200).line(400, 200);
    r.textCross({400, 100}, {600, 100}, {600, 200}, {400, 200});
    r.dot(400, 400).line(500, 450);
    r.dot(700, 500).line(760, 540);
    EXPECT_EQ(differences(r.picture), 0);

    // A width of 0 puts every point on the area's lower left corner.
    s.width = 0;
    s.textLines.clear();
    preview(s);
    qmtest::ThumbnailReference zero = reference(0, 0);
    zero.dot(0, 0);
    EXPECT_EQ(differences(zero.picture), 0);
    EXPECT_TRUE(platform::shownMessages.empty());
}

// ---- A newer preview ends a running one

TEST_F(ImportPreview, ChoosingAnotherFileWhileALargeDrawingIsDrawnLeavesOnlyTheSecondFile) {
    DrawingFileParts s;
    s.foreground.reserve(128500);
    for (int k = 0; k < 128500; ++k)
        s.foreground.push_back(k % 100 == 0 ? Row{-2, 99} : Row{static_cast<float>(k % 700 + 1), static_cast<float>(k % 500 + 1)});
    const std::string big = put("big.qlo", qmtest::buildDrawingFile(s));
    std::vector<int> indexes(800, 3);
    const std::string gif = put("sign.gif", qmtest::gifBytes(40, 20, {QColor(255, 255, 255), QColor(200, 0, 0),
                                                                     QColor(0, 90, 0), QColor(0, 0, 200)},
                                                              indexes));
    // The GIF is chosen from inside the first event pump of the drawing's preview.
    static long pumpsOfBig = 0;
    static std::string gifPath;
    gifPath = gif;
    const long before = platform::eventPumpCount;
    QTimer::singleShot(0, [] { cad::showImportPreview(9, gifPath); });
    cad::showImportPreview(0, big);
    pumpsOfBig = platform::eventPumpCount - before;

    EXPECT_LT(pumpsOfBig, 128500 / 61 / 2) << "the drawing's preview went on";
    EXPECT_TRUE(startup::infoText.starts_with("GIF file:  " + dir + "/sign.gif" + crlf)) << startup::infoText;
    EXPECT_TRUE(dialog::Imagebox.visible);
    EXPECT_TRUE(dialog::ImageboxHasPicture);
    EXPECT_FALSE(dialog::Picture1Box.visible);
    // Nothing of the drawing was drawn after the GIF's set-up filled the area.
    EXPECT_EQ(differences(reference(1, 1).picture), 0);
    EXPECT_EQ(qmtest::openFilesNamed("big.qlo"), 0);
    EXPECT_EQ(qmtest::openFilesNamed("sign.gif"), 0);
}

// ---- Damaged and hostile files

// Each file previewed in a copy of the test with a time limit: it must end, show no message, and
// grow the copy's memory by far less than any size the file claims.
TEST_F(ImportPreview, DamagedAndHostileFilesEndQuietlyWithoutAllocationsSizedByTheFile) {
    const auto single = [](size_t at, float v) { return [at, v](std::string& b) { platform::patchSingle(b, at, v); }; };
    const auto integer = [](size_t at, int16_t v) {
        return [at, v](std::string& b) {
            b[at] = static_cast<char>(v & 0xFF);
            b[at + 1] = static_cast<char>((v >> 8) & 0xFF);
        };
    };
    const size_t countAt = 54; // after the comment of two blanks
    struct Case {
        std::string what;
        std::function<void(std::string&)> damage;
    };
    std::vector<Case> cases = {
        {"comment length 1e9", single(40, 1.0e9f)},
        {"comment length 2^31", single(40, 2147483648.0f)},
        {"comment length -1", single(40, -1.0f)},
        {"comment length NaN", single(40, std::numeric_limits<float>::quiet_NaN())},
        {"data start negative", single(48, -300.0f)},
        {"data start past the end", single(48, 1.0e6f)},
        {"data start beyond a Long", single(48, 1.0e20f)},
        {"-5 triples", integer(countAt, -5)},
        {"30000 triples", integer(countAt, 30000)},
    };
    // 10^8 triples cannot be an Integer count: the largest one, and a width or height of 0 or
    // beyond a Single's scale.
    cases.push_back({"32767 triples", integer(countAt, 32767)});
    cases.push_back({"width 1e-38", single(24, 1.0e-38f)});
    // A text block at the very end of the file.
    cases.push_back({"text block at the end", [](std::string& b) { qmtest::appendRows(b, {{-20, 5}, {10, 10}}); }});
    DrawingFileParts s;
    s.foreground = polylineOf({{100, 100}, {300, 200}});
    s.textLines.resize(1);
    const std::string intact = qmtest::buildDrawingFile(s);
    // Cut at every field of the header.
    for (const size_t cut : {0u, 10u, 20u, 24u, 28u, 32u, 34u, 38u, 40u, 44u, 48u, 52u, 53u, 54u, 60u, 96u, 100u, 164u,
                             166u, 230u, 246u})
        cases.push_back({"cut at " + std::to_string(cut), [cut](std::string& b) { b.resize(cut); }});

    // Pictures whose header claims 10^9 pixels: a BMP of 40000 x 25000 over 100 bytes, a GIF of
    // 65535 x 65535.
    std::string bmp = "BM";
    const auto u32 = [](std::string& out, uint32_t v) {
        for (int k = 0; k < 4; ++k)
            out += static_cast<char>((v >> (8 * k)) & 0xFF);
    };
    u32(bmp, 154);
    u32(bmp, 0);
    u32(bmp, 54);
    u32(bmp, 40);
    u32(bmp, 40000);
    u32(bmp, 25000);
    bmp += std::string("\x01\x00\x18\x00", 4);
    bmp += std::string(124 - bmp.size() + 30, '\0');
    std::string gif = "GIF89a\xff\xff\xff\xff";
    gif += std::string(30, '\0');

    struct Run {
        std::string what;
        int16_t row;
        std::string name, bytes;
    };
    std::vector<Run> runs;
    for (const Case& c : cases) {
        std::string bytes = intact;
        c.damage(bytes);
        runs.push_back({c.what, 0, "damaged.qlo", bytes});
    }
    runs.push_back({"BMP of 10^9 pixels", 10, "huge.bmp", bmp});
    runs.push_back({"GIF of 65535 x 65535", 9, "huge.gif", gif});
    for (const Run& run : runs) {
        SCOPED_TRACE(run.what);
        const std::string path = put(run.name, run.bytes);
        const qmtest::TimedResult r = qmtest::runWithTimeLimit(10, [&](std::string& report) {
            struct rusage before{}, after{};
            ::getrusage(RUSAGE_SELF, &before);
            cad::showImportPreview(run.row, path);
            ::getrusage(RUSAGE_SELF, &after);
            report = startup::infoText;
            if (!platform::shownMessages.empty()) return 2;
            // Kilobytes; the picture of the fuzz cases is at most the preview's own 145 x 113.
            if (after.ru_maxrss - before.ru_maxrss > 200 * 1024) return 3;
            return qmtest::openFilesNamed(run.name) == 0 ? 0 : 4;
        });
        EXPECT_TRUE(r.finished);
        EXPECT_EQ(r.exitCode, 0) << r.report;
    }
}

// ---- DesignCAD sketches and plot files

// Picture1 at 2175 / 141 twips a pixel: 141 x 110 pixels, the preview area from (2, 2) to
// (137, 106), 135 pixels wide.
class SketchPreview : public ImportPreview {
  protected:
    void SetUp() override {
        ImportPreview::SetUp();
        commands::twipsPerPixel = 2175.0f / 141.0f;
    }
    static qmtest::ThumbnailReference scaledReference(float scale) {
        qmtest::ThumbnailReference r({141, 110, 2, 2, 137, 106, 1, 0, dialog::Picture1.backColour}, 1, 1);
        r.scaled(scale);
        return r;
    }
    // A DesignCAD file: the header, two lines that are passed over, then the lines.
    static std::string designCad(const std::string& header, const std::vector<std::string>& lines) {
        std::string text = header + "\r\n10 20\r\n30 40\r\n";
        for (const std::string& l : lines)
            text += l + "\r\n";
        return text;
    }
};

TEST_F(SketchPreview, TheHeaderSetsTheOriginAndTheScaleOfTheSketch) {
    struct Case {
        std::string header;
        float scale, originX, originY;
    };
    const Case cases[] = {
        {"0 0 100 50", 1.2825f, -1, -1},                  // 0.95 x 135 / 100
        {"0 0 100 80", 0.95f * 135 / 152, -1, -1},        // by 1.9 x the height
        {"5 5 100", 0.1f, 4, 4},                          // no height: the scale stays
        {"5 5", 0.1f, 0, 0},                              // no blank after the second number
        {"0 0 0 0", 0.1f, -1, -1},                        // a reference width of 0
        {"3 4 nan nan", 0.1f, 2, 3},                      // "nan" is no number: 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        const std::string info = preview(4, "sign.dc2", designCad(c.header, {"10 20"}));
        EXPECT_EQ(cad::importPreviewArea().right, 137);
        EXPECT_TRUE(info.starts_with("DC / VinylCAD file:  " + dir + "/sign.dc2" + crlf)) << info;
        EXPECT_EQ(differences(scaledReference(c.scale).dot(10 - c.originX, 20 - c.originY).picture), 0);
    }
    // The first case's point by hand: 11 x 1.2825 right of left, 21 x 1.2825 above bottom.
    preview(5, "sign.drw", designCad("0 0 100 50", {"10 20"}));
    EXPECT_EQ(dialog::Picture1.getPixel(2 + 14, 106 - 27), platform::systemWindowTextColour() & 0xFFFFFF);
}

TEST_F(SketchPreview, PointLinesAreJoinedUntilALineThatIsNoPointOrAPointOutsideTheArea) {
    const float s = 1.2825f;
    preview(4, "sign.dc2", designCad("0 0 100 50", {
                                                       "10 20", "30 20",    // a line
                                                       "0 5",               // a leading 0: a break
                                                       "40 20",             // a dot
                                                       "50 20 30",          // three numbers: a break
                                                       "60 20", "70 20 3",  // a single-character third: a point
                                                       "200 20",            // beyond the right: a break
                                                       "80 20", "-2 20",    // left of the area, drawn
                                                       "-9 20",             // beyond -10: a break
                                                       "90 20", "90 90",    // above the area: a break
                                                       "95 10",
                                                   }));
    const auto ref = scaledReference(s)
                         .dot(11, 21)
                         .line(31, 21)
                         .dot(41, 21)
                         .dot(61, 21)
                         .line(71, 21)
                         .dot(81, 21)
                         .line(-1, 21)
                         .dot(91, 21)
                         .dot(96, 11);
    EXPECT_EQ(differences(ref.picture), 0);
    // Binary bytes: a line longer than 64 KiB ends the sketch with what was drawn.
    std::string text = designCad("0 0 100 50", {"10 20", "30 20"});
    text += std::string(70000, '\x01') + "\r\n40 40\r\n";
    preview(4, "binary.dc2", text);
    EXPECT_EQ(differences(scaledReference(s).dot(11, 21).line(31, 21).picture), 0);
}

// The file is read 64 KiB at a time: a line, or a CR LF, cut by the border is still one line.
TEST_F(SketchPreview, LinesCutByTheBorderOfTwoReadsAreWholeLines) {
    constexpr size_t border = 64 * 1024;
    const auto joined = scaledReference(1.2825f).dot(11, 21).line(31, 21);
    for (const std::string ending : {"\r\n", "\n", "\r"}) {
        const std::string pair = "10 20" + ending + "30 20" + ending;
        for (size_t cut = 1; cut < pair.size(); ++cut) {
            SCOPED_TRACE(testing::PrintToString(ending) + " cut after " + std::to_string(cut));
            std::string text = "0 0 100 50" + ending + "1 1" + ending + "2 2" + ending;
            // A line that is no point (its leading 0) fills up to the border.
            text += "0" + std::string(border - cut - text.size() - 1 - ending.size(), 'x') + ending;
            preview(4, "border.dc2", text + pair);
            EXPECT_EQ(differences(joined.picture), 0);
        }
    }
}

TEST_F(SketchPreview, TheSketchPumpsEventsEvery61LinesOr11OnAFloppy) {
    std::vector<std::string> lines(122, "10 20");
    const std::string text = designCad("0 0 100 50", lines);
    for (const auto& [drive, pumps] : {std::pair{std::string("c:\\"), 2L}, std::pair{std::string("a:\\"), 12L}}) {
        writeFile("many.dc2", text);
        const long before = platform::eventPumpCount;
        cad::showImportPreview(4, drive + "many.dc2");
        EXPECT_EQ(platform::eventPumpCount - before, pumps) << drive;
    }
}

// The picture of the last pass only, at its scale: the pen lifted to (0, 0) first, pen-down
// moves as lines from the last pixel drawn, pen-up moves as dots.
struct PlotCase {
    std::string what, plot;
    int restarts;
    std::function<void(qmtest::ThumbnailReference&)> draw;
};

TEST_F(SketchPreview, APlotIsDrawnAgainSmallerUntilItFitsTheArea) {
    using Ref = qmtest::ThumbnailReference;
    const std::string digits400 = std::string(400, '9');
    const std::vector<PlotCase> cases = {
        {"fits", "IN;PU50,50;PD60,50,60,80;", 0, [](Ref& r) { r.dot(50, 50).line(60, 50).line(60, 80); }},
        {"x = 1000 restarts once", "PD1000,0;", 1, [](Ref& r) { r.line(1000, 0); }},
        {"x = 5000 restarts three times", "PD5000,0;", 3, [](Ref& r) { r.line(5000, 0); }},
        {"y beyond the bottom bound", "PD0,600;", 1, [](Ref& r) { r.line(0, 600); }},
        // sx = 136 lies between right - left and right: not drawn, not a restart, but the position.
        {"between the bounds", "PD100,0,680,0;PR-600,100;", 0, [](Ref& r) { r.line(100, 0).line(80, 100); }},
        {"last command without ;", "PU10,10;PD100,100", 0, [](Ref& r) { r.dot(10, 10).line(100, 100); }},
        {"lower case skipped", "pd600,600;PD50,0;", 0, [](Ref& r) { r.line(50, 0); }},
        {"negative drawn beyond the lower left", "PU-5,-5;PD20,20;", 0, [](Ref& r) { r.dot(-5, -5).line(20, 20); }},
        {"1e39 skipped", "PD1e39,0,100,0;", 0, [](Ref& r) { r.line(100, 0); }},
        {"400 digits skipped", "PD" + digits400 + ",0,100,0;", 0, [](Ref& r) { r.line(100, 0); }},
    };
    for (const PlotCase& c : cases) {
        SCOPED_TRACE(c.what);
        for (const int16_t row : {7, 8}) {
            const std::string info = preview(row, row == 7 ? "sign.plt" : "sign.hpg", c.plot);
            EXPECT_TRUE(info.starts_with("HPGL file:  ")) << info;
            float scale = 0.2f;
            for (int k = 0; k < c.restarts; ++k)
                scale = static_cast<float>(scale / 2.5);
            Ref ref = scaledReference(scale);
            ref.dot(0, 0);
            c.draw(ref);
            EXPECT_EQ(differences(ref.picture), 0) << "row " << row;
        }
    }
    // x = 1000 lands at 80 pixels, x = 5000 at 64 (a line leaves its last pixel out).
    const int32_t ink = platform::systemWindowTextColour() & 0xFFFFFF, back = dialog::Picture1.getPixel(0, 0);
    preview(7, "a.plt", "PD1000,0;");
    EXPECT_EQ(dialog::Picture1.getPixel(2 + 79, 106), ink);
    EXPECT_EQ(dialog::Picture1.getPixel(2 + 80, 106), back);
    preview(7, "b.plt", "PD5000,0;");
    EXPECT_EQ(dialog::Picture1.getPixel(2 + 63, 106), ink);
    EXPECT_EQ(dialog::Picture1.getPixel(2 + 64, 106), back);
    // An empty file: nothing drawn, the Info window empty.
    EXPECT_EQ(preview(8, "empty.hpg", ""), "");
    EXPECT_EQ(differences(scaledReference(1).picture), 0);
}

TEST_F(SketchPreview, APlotPumpsEventsAfterABatchOfMovesOrWhen20msHavePassed) {
    std::string plot = "PD";
    for (int k = 0; k < 100000; ++k)
        plot += std::to_string(k % 500) + "," + std::to_string(k % 300) + ",";
    plot += "0,0;";
    const std::string path = put("moves.plt", plot);
    // With the clock held, only the batches of moves make pumps, however busy the machine.
    platform::holdMonotonicClock(true);
    long before = platform::eventPumpCount;
    cad::showImportPreview(7, path);
    const long batched = platform::eventPumpCount - before;
    platform::holdMonotonicClock(false);
    EXPECT_GE(batched, 100000 / cad::plotMovesBetweenPumps);
    EXPECT_LE(batched, 100000 / cad::plotMovesBetweenPumps + 2);

    // Posted anew at every pump: the clock moves on by a second each time.
    static bool moving = true;
    static std::function<void()> moveOn = [] {
        platform::advanceMonotonicClock(1);
        if (moving) QTimer::singleShot(0, moveOn);
    };
    QTimer::singleShot(0, moveOn);
    before = platform::eventPumpCount;
    cad::showImportPreview(7, path);
    moving = false;
    EXPECT_GT(platform::eventPumpCount - before, 100000 / 100);
}

// The second file is chosen from inside the first event pump of the first one's preview.
TEST_F(SketchPreview, ChoosingAnotherFileWhileAPlotOrASketchIsDrawnLeavesOnlyTheSecondFile) {
    std::string plot = "PD";
    for (int k = 0; k < 300000; ++k)
        plot += std::to_string(k % 500) + "," + std::to_string(k % 300) + ",";
    plot += "0,0;";
    std::vector<std::string> lines;
    for (int k = 0; k < 200000; ++k)
        lines.push_back(std::to_string(k % 90 + 1) + " " + std::to_string(k % 50 + 1));
    struct Run {
        int16_t row;
        std::string name, bytes;
        int16_t secondRow;
        std::string second, secondBytes, heading;
        std::function<qmtest::ThumbnailReference()> picture;
    };
    const std::vector<Run> runs = {
        {7, "big.plt", plot, 4, "small.dc2", designCad("0 0 100 50", {"10 20", "30 20"}), "DC / VinylCAD file:  ",
         [] { return scaledReference(1.2825f).dot(11, 21).line(31, 21); }},
        {4, "big.dc2", designCad("0 0 100 50", lines), 7, "small.plt", "PD100,100;", "HPGL file:  ",
         [] { return scaledReference(0.2f).dot(0, 0).line(100, 100); }},
    };
    for (const Run& run : runs) {
        SCOPED_TRACE(run.name);
        static std::string secondPath;
        static int16_t secondRow;
        secondPath = put(run.second, run.secondBytes);
        secondRow = run.secondRow;
        const std::string first = put(run.name, run.bytes);
        const long before = platform::eventPumpCount;
        QTimer::singleShot(0, [] { cad::showImportPreview(secondRow, secondPath); });
        cad::showImportPreview(run.row, first);
        EXPECT_LT(platform::eventPumpCount - before, 20) << "the first preview went on";
        EXPECT_TRUE(startup::infoText.starts_with(run.heading + platform::shownPath(secondPath) + crlf))
            << startup::infoText;
        EXPECT_EQ(differences(run.picture().picture), 0);
        EXPECT_EQ(qmtest::openFilesNamed(run.name), 0);
        EXPECT_EQ(qmtest::openFilesNamed(run.second), 0);
    }
}

} // namespace
