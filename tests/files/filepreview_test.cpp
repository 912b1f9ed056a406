// The open dialog's preview of a drawing file: the header summary in the Info window, the
// thumbnail's pixels against a reference drawn by hand from the rows, damaged and hostile files,
// the chunks between event pumps, and where the Info window goes.
#include "shared/mainwindowstate.h"
#include "files/drawingfile.h"
#include "files/drawingfilebuilder.h"
#include "files/drawingfileimage.h"
#include "files/drawingthumbnail.h"
#include "files/filepreview.h"
#include "files/thumbnailreference.h"
#include "files/opendialog.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/events.h"
#include "platform/files.h"
#include "platform/systemcolours.h"
#include "shared/infowindow.h"
#include "shared/languagetexts.h"
#include "store/drawinginfo.h"
#include "store/drawingrows.h"
#include "store/rowhelpers.h"
#include "support/childprobe.h"
#include "support/decimalcomma.h"
#include "support/testenv.h"

#include <QCoreApplication>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <limits>
#include <utility>
#include <vector>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

using files::filehaalform::Picture1;
using qmtest::polylineOf;
using qmtest::FileLayout;
using qmtest::DrawingFileParts;
using store::Row;

const std::string crlf = "\r\n";

// The thumbnail of the open dialog's picture of 2175 x 1695 twips: inside its 2-pixel border it
// is 141 x 109 pixels at 15 twips a pixel (2115 x 1635 twips), its frame runs from 8 to 2110
// across and from 3 to 1627 down.
const qmtest::ThumbnailFrame openDialogFrame{141, 109, 8, 3, 2110, 1627, 15, 4};

int differences(const platform::Canvas& reference) {
    return qmtest::pixelDifferences(Picture1, reference);
}

int textPixels(const platform::Canvas& c) {
    int n = 0;
    for (int32_t y = 0; y < c.height(); ++y)
        for (int32_t x = 0; x < c.width(); ++x)
            if (c.getPixel(x, y) != platform::systemWindowColour()) ++n;
    return n;
}

class FilePreview : public qmtest::QmTest {
  protected:
    void SetUp() override {
        QmTest::SetUp();
        startup::languageTexts[705] = "drawing ";
        startup::languageTexts[706] = "overlay ";
    }
    // Writes the file into the drive root and previews it by its path on drive C:.
    std::string preview(const std::string& name, const std::string& bytes) {
        writeFile(name, bytes);
        qmtest::setPreviewFileTime(dir + "/" + name);
        files::showNativeFileInfo("c:\\" + name);
        return startup::infoText;
    }
    std::string preview(const DrawingFileParts& s) { return preview(s.name, qmtest::buildDrawingFile(s)); }
    std::string lengthLine(const std::string& name) {
        return files::groupedNumber(static_cast<int64_t>(std::filesystem::file_size(dir + "/" + name))) +
               " Bytes   .....    " + qmtest::previewFileTimeText() + crlf;
    }
};

TEST_F(FilePreview, NumbersAreGroupedByThousandsAndZeroIsEmpty) {
    const std::pair<int64_t, const char*> cases[] = {
        {0, ""}, {7, "7"}, {999, "999"}, {1000, "1,000"}, {123456, "123,456"}, {1234567, "1,234,567"}, {-1234, "-1,234"}};
    for (const auto& [value, text] : cases)
        EXPECT_EQ(files::groupedNumber(value), text) << value;
}

TEST_F(FilePreview, AFileOfTheProgramShowsItsVersionNameSizeDatePointsAndComment) {
    qmtest::saveSignDrawing(dir);
    files::showNativeFileInfo("c:\\sign.qlo");
    // The comment is stored with the blanks that make its length even.
    EXPECT_EQ(startup::infoText, "Quillomark ver. 3  `sign.qlo`" + crlf + lengthLine("sign.qlo") + "drawing " +
                                     files::groupedNumber(store::MAXPOINTER) + " pnt." + crlf + "Shop front  " + crlf);
    EXPECT_TRUE(startup::infoVisible);
    EXPECT_GT(textPixels(Picture1), 0);
}

// On a German desktop the size line writes the file's date as the desktop does, day first, while
// its byte count keeps the program's own number form (a copy of the test program on that desktop).
TEST_F(FilePreview, TheFilesDateReadsAsTheUsersDesktopWritesIt) {
    if (!qmtest::DecimalComma().active()) GTEST_SKIP() << qmtest::DecimalComma::missing;
    writeFile("sign.qlo", std::string(2500, '\0'));
    qmtest::setPreviewFileTime(dir + "/sign.qlo");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    for (const char* name : {"LANG", "LC_ALL"}) env.insert(name, qmtest::DecimalComma::name);
    env.insert("QM_CHILD_PROBE", "germandate");
    env.insert("QMTEST_FILE", QString::fromStdString(dir + "/sign.qlo"));
    QProcess child;
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {});
    ASSERT_TRUE(child.waitForFinished(60000));
    ASSERT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();
    EXPECT_EQ(child.readAllStandardOutput().toStdString(), "2,500 Bytes   .....    09.03.24 14:05\r\n");
}

TEST_F(FilePreview, EachLineShowsOnlyWhenItsFieldSaysSo) {
    const auto withTextLines = [](DrawingFileParts& s) {
        s.textLines.resize(3);
        s.bitmapPath = "c:\\logo.gif";
    };
    const qmtest::InfoLinesCase cases[] = {
        {"no variable header: the 20-character name",
         [](DrawingFileParts& s) {
             s.layout = FileLayout::noHeader;
             s.name = "KORVAN SIGN";
         },
         {"Drawing file   'KORVAN SIGN'" + crlf}, {"TIF", "textlines", "bitmapfile", "overlay"}},
        {"text lines, bitmap, TIF name and overlay",
         [&](DrawingFileParts& s) {
             withTextLines(s);
             s.tif = "LOGO.TIF keeps";
             s.overlay = polylineOf({{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}});
             s.savedOverlayEnd = 6;
         },
         {"overlay    6 pnt." + crlf, " incl. TIF: LOGO.TIF" + crlf, crlf + "3 textlines",
          crlf + "bitmapfile: c:\\logo.gif"},
         {}},
        {"five overlay points and a TIF name of two characters",
         [](DrawingFileParts& s) {
             s.tif = "AB CD";
             s.savedOverlayEnd = 5;
         },
         {}, {"overlay", "TIF"}},
        {"the DXF importer's comment in two parts",
         [](DrawingFileParts& s) {
             s.layout = FileLayout::dxfTemporary;
             s.commentParts[0] = "first";
             s.commentParts[1] = "second";
         },
         {"Drawing file   'test.qlo'" + crlf, "first" + std::string(25, ' ') + crlf + "second" + std::string(24, ' ') + crlf},
         {}},
    };
    for (const qmtest::InfoLinesCase& c : cases)
        qmtest::expectInfoLines(
            c, [&](const DrawingFileParts& s) { return preview(s); },
            [&](const DrawingFileParts& s) { return lengthLine(s.name); });
}

TEST_F(FilePreview, AnExtendedPartOfVersionOneEndsAfterItsCounters) {
    DrawingFileParts s;
    s.foreground = qmtest::outlineRows(786, 563);
    s.textLines.resize(2);
    s.bitmapPath = "c:\\logo.gif";
    std::string bytes = qmtest::buildDrawingFile(s);
    // The version sits after the comment, the point table's count and the TIF field.
    const size_t versionAt = files::drawingFileHeaderSize + s.comment.size() + 2 + 40;
    ASSERT_EQ(bytes[versionAt], 30);
    bytes[versionAt] = 1;
    const std::string info = preview("old.qlo", bytes);
    EXPECT_EQ(info.substr(0, info.find(crlf)), "Quillomark ver. .1  `test.qlo`");
    EXPECT_EQ(info.find("textlines"), std::string::npos) << info;
    EXPECT_EQ(info.find("bitmapfile"), std::string::npos) << info;
}

// The rows beyond the foreground and overlay count as layer points; a continuation block adds
// 56 bytes of header, not rows.
TEST_F(FilePreview, LayerPointsCountWhatTheFileHoldsBeyondItsRowsAndBlockHeaders) {
    qmtest::layOutline();
    for (int32_t r = 7; r + 100 < 40000; r += 101) {
        store::drawingRows[static_cast<size_t>(r)] = {-2.0f, 100.0f};
        for (int32_t k = 1; k <= 100; ++k)
            store::drawingRows[static_cast<size_t>(r + k)] = {static_cast<float>(k), static_cast<float>(r % 500 + 1)};
    }
    store::recountUsedRows();
    std::string path = "long.qlo";
    ASSERT_EQ(files::writeDrawingFile(path), files::DrawingWriteResult::written);
    ASSERT_GT(store::MAXPOINTER, 32000);
    const std::string bytes = qmtest::readBytes(dir + "/long.qlo");
    EXPECT_EQ(preview("long.qlo", bytes).find("in layers"), std::string::npos) << startup::infoText;

    std::vector<Row> layer(100, Row{5, 5});
    const std::string info = preview("layered.qlo", bytes + qmtest::blockBytes(3, layer));
    // Rows bytes: 8 per row of the foreground, one block header before the split-off rows.
    const int64_t dataStart = static_cast<int64_t>(bytes.size()) - 8LL * store::MAXPOINTER - 56 + 1;
    const double expectedBytes = 8.0 * (store::MAXPOINTER - 6) + store::MAXPOINTER / 32000.0 * 56;
    const int64_t layered = static_cast<int64_t>(bytes.size()) + 56 + 800;
    const auto points = static_cast<int64_t>(std::nearbyint((layered - dataStart - std::nearbyint(expectedBytes)) / 8.0));
    EXPECT_NE(info.find("  in layers " + std::to_string(points) + " pnt." + crlf), std::string::npos) << info;
}

TEST_F(FilePreview, TheThumbnailJoinsPointsDotsFigureStartsSkipsBoxesAndBlockHeadersAndCrossesTextBlocks) {
    DrawingFileParts s;
    s.foreground = qmtest::outlineRows(786, 563);
    qmtest::append(s.foreground, {{-30, 4}, {100, 100}, {300, 200}, {0, -1}, {0, 3}});
    qmtest::append(s.foreground, polylineOf({{100, 100}, {300, 200}, {200, 300}}));
    qmtest::append(s.foreground, {{-20, 5}, {400, 100}, {600, 100}, {600, 200}, {400, 200}, {1, 1}});
    s.tail = qmtest::blockBytes(16, polylineOf({{400, 400}, {500, 450}}));
    preview(s);

    qmtest::ThumbnailReference r(openDialogFrame, 786, 563);
    r.dot(0.1f, 0.1f).line(786, 0.1f).line(786, 563).line(0.1f, 563).line(0.1f, 0.1f);
    r.dot(100, 100).line(300, 200).line(200, 300);
    r.dot(400, 100).line(600, 100).line(600, 200).line(400, 200);
    r.textCross({400, 100}, {600, 100}, {600, 200}, {400, 200});
    r.dot(400, 400).line(500, 450);
    EXPECT_EQ(differences(r.picture), 0);
    EXPECT_GT(textPixels(r.picture), 100);
}

TEST_F(FilePreview, RowsAreFoundWhereTheLayoutSaysAndNotPastTheEnd) {
    struct Case {
        const char* what;
        std::function<void(DrawingFileParts&)> make;
    };
    const Case cases[] = {
        // Without a variable header the rows start at byte 53 whatever the data start says.
        {"no variable header with a wrong data start",
         [](DrawingFileParts& s) {
             s.layout = FileLayout::noHeader;
             s.dataStart = 7;
         }},
        // Half a row at the end of the file is not a point.
        {"a row cut short", [](DrawingFileParts& s) { platform::appendSingle(s.tail, 700.0f); }},
        // About 250 text lines put the rows beyond 32 KB.
        {"rows beyond 32 KB", [](DrawingFileParts& s) { s.textLines.resize(250); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DrawingFileParts s;
        s.foreground = polylineOf({{100, 100}, {300, 200}, {200, 300}});
        c.make(s);
        preview(s);
        qmtest::ThumbnailReference r(openDialogFrame, 786, 563);
        r.dot(100, 100).line(300, 200).line(200, 300);
        EXPECT_EQ(differences(r.picture), 0);
    }
    EXPECT_NE(startup::infoText.find(crlf + "250 textlines"), std::string::npos);
}

TEST_F(FilePreview, AWidthOrHeightOfZeroPutsEveryPointOnTheFramesLowerLeftCorner) {
    for (const auto& [width, height] : {std::pair{0.0f, 563.0f}, std::pair{786.0f, 0.0f}}) {
        DrawingFileParts s;
        s.width = width;
        s.height = height;
        s.foreground = qmtest::outlineRows(786, 563);
        qmtest::append(s.foreground, polylineOf({{100, 100}, {300, 200}}));
        preview(s);
        qmtest::ThumbnailReference r(openDialogFrame, 0, 0);
        r.dot(0, 0);
        EXPECT_EQ(differences(r.picture), 0) << width << " x " << height;
        EXPECT_TRUE(platform::shownMessages.empty());
    }
}

// A damaged or hostile file never makes the preview read outside it or size a read by what it
// says; where the rows cannot be found there is no thumbnail, only the cleared frame.
TEST_F(FilePreview, DamagedFieldsAreCheckedAgainstTheFilesLength) {
    const auto patchSingle = [](size_t at, float v) {
        return [at, v](std::string& b) { platform::patchSingle(b, at, v); };
    };
    const auto patchInteger = [](size_t at, int16_t v) {
        return [at, v](std::string& b) {
            b[at] = static_cast<char>(v & 0xFF);
            b[at + 1] = static_cast<char>((v >> 8) & 0xFF);
        };
    };
    const size_t commentAt = 52, countAt = 54; // the comment is two blanks
    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
        bool thumbnail;
    };
    const Case cases[] = {
        {"a comment length of 2^31", patchSingle(40, 2147483648.0f), true},
        {"a comment length beyond the file", patchSingle(40, 1.0e6f), true},
        {"a negative point count", patchInteger(countAt, -5), true},
        {"a point count beyond the file", patchInteger(countAt, 30000), true},
        {"a data start beyond the end", patchSingle(48, 1.0e6f), false},
        {"a data start of 0", patchSingle(48, 0.0f), false},
        {"a negative data start", patchSingle(48, -300.0f), false},
        {"a data start that is no number", patchSingle(48, std::numeric_limits<float>::quiet_NaN()), false},
        {"a data start beyond a Long", patchSingle(48, 1.0e20f), false},
        {"a file cut inside its header", [](std::string& b) { b.resize(30); }, false},
        {"a file cut inside its comment", [&](std::string& b) { b.resize(commentAt + 1); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DrawingFileParts s;
        s.foreground = polylineOf({{100, 100}, {300, 200}});
        std::string bytes = qmtest::buildDrawingFile(s);
        c.damage(bytes);
        preview("damaged.qlo", bytes);
        qmtest::ThumbnailReference r(openDialogFrame, 786, 563);
        if (c.thumbnail) r.dot(100, 100).line(300, 200);
        EXPECT_EQ(differences(r.picture), 0);
        EXPECT_FALSE(startup::infoText.empty());
    }
}

TEST_F(FilePreview, EventsRunBetweenChunksOfRowsFewerOnAFloppy) {
    qmtest::expectFewerRowsBetweenPumpsOnAFloppy(dir, [](const std::string& path) { files::showNativeFileInfo(path); });
}

TEST_F(FilePreview, TheInfoWindowStandsBesideTheDialogOrBelowItInsideTheMainWindow) {
    namespace dialog = files::filehaalform;
    struct Case {
        float mainWidth, mainHeight;
        float infoLeft, infoTop, dialogTop;
    };
    const Case cases[] = {
        {20000, 15000, 3000 + 6840, 2000 + 1200, 2000},
        {12000, 15000, 1500 + 12000 - 4740, 2000 + 4005, 2000},
        {12000, 6000, 1500 + 12000 - 4740, 1500 + 6000 - 1900, 1500 + 800},
    };
    DrawingFileParts s;
    s.foreground = polylineOf({{1, 1}, {2, 2}});
    writeFile("a.qlo", qmtest::buildDrawingFile(s));
    for (const Case& c : cases) {
        commands::mainWindowLeft = commands::mainWindowTop = 1500;
        commands::mainWindowWidth = c.mainWidth;
        commands::mainWindowHeight = c.mainHeight;
        dialog::form = {"", true, true, 3000, 2000, 6840, 4005};
        files::showNativeFileInfo("c:\\a.qlo");
        EXPECT_EQ(startup::infoLeft, c.infoLeft) << c.mainWidth << " x " << c.mainHeight;
        EXPECT_EQ(startup::infoTop, c.infoTop) << c.mainWidth << " x " << c.mainHeight;
        EXPECT_EQ(startup::infoHeight, 1900);
        EXPECT_EQ(dialog::form.top, c.dialogTop);
    }
}

// A thumbnail's places round to the nearest pixel, halves to the even one, and a place no
// pixel can hold raises error 6, for lines in a colour and for lines through a hold alike, in
// pixels (a plot's preview) and in twips.
TEST(Thumbnail, PlacesRoundToTheNearestPixelAlsoThroughAHold) {
    const std::vector<std::pair<float, float>> places = {
        {3.5f, 2.5f},  {4.5f, -0.5f},   {-1.5f, 5.49f},  {10.5f, 7.51f},     {0.5f, 1.5f},  {20.25f, 3.75f},
        {2e9f, 1.0f},  {-2e9f, 1.0f},   {2.1e9f, 1.0f},  {1.0f, -2.1e9f},    {5.5f, 6.5f},  {1e30f, 1.0f},
        {-0.5f, 0.5f}, {-2.5f, -3.5f},  {5.5f, 6.5f},    {3e38f, -3e38f},    {6.5f, 6.5f},  {7.49999f, 0.0f},
    };
    for (const double unitsPerPixel : {1.0, 15.0}) {
        SCOPED_TRACE(unitsPerPixel);
        platform::Canvas byColour(40, 30), byHold(40, 30);
        files::Thumbnail colourThumb(byColour, 0, 0, 30, 20, unitsPerPixel);
        files::Thumbnail holdThumb(byHold, 0, 0, 30, 20, unitsPerPixel);
        colourThumb.setScale(1);
        holdThumb.setScale(1);
        platform::Canvas::Lines hold(byHold, platform::rgb(1, 2, 3));
        colourThumb.dot(1, 1);
        holdThumb.dot(1, 1);
        int byTheHold = 0;
        for (const auto& [x, y] : places) {
            SCOPED_TRACE(testing::Message() << x << ", " << y);
            const double px = x / unitsPerPixel, py = (20.0f - y) / unitsPerPixel; // places are floats
            const bool fits = std::fabs(std::nearbyint(px)) <= 2e9 && std::fabs(std::nearbyint(py)) <= 2e9;
            int colourError = 0, holdError = 0;
            try {
                colourThumb.lineTo(x, y, platform::rgb(1, 2, 3));
            } catch (const platform::RuntimeError& e) {
                colourError = e.number();
            }
            try {
                // As the plot's preview draws: through the hold where it can, else in its colour.
                if (holdThumb.lineToOnPicture(x, y, hold))
                    ++byTheHold;
                else
                    holdThumb.lineTo(x, y, hold.colour());
            } catch (const platform::RuntimeError& e) {
                holdError = e.number();
            }
            EXPECT_EQ(colourError, fits ? 0 : platform::errOverflow);
            EXPECT_EQ(holdError, colourError);
            if (fits) {
                EXPECT_EQ(byHold.currentX, static_cast<int32_t>(std::nearbyint(px)));
                EXPECT_EQ(byHold.currentY, static_cast<int32_t>(std::nearbyint(py)));
            }
            EXPECT_EQ(byHold.currentX, byColour.currentX);
            EXPECT_EQ(byHold.currentY, byColour.currentY);
            EXPECT_TRUE(byHold.image() == byColour.image());
        }
        // In pixels most lines end on the picture and are the hold's; in twips none is.
        EXPECT_EQ(byTheHold > 5, unitsPerPixel == 1) << byTheHold;
    }
}

} // namespace

namespace qmtest {

// In the copy on the German desktop: the size line of the file the test named.
int germanDateProbe() {
    const std::string path = std::getenv("QMTEST_FILE");
    std::printf("%s", files::fileSizeLine(path, platform::fileLength(path)).c_str());
    std::fflush(stdout);
    return 0;
}

} // namespace qmtest

QM_CHILD_PROBE_REGISTER("germandate", qmtest::germanDateProbe);
