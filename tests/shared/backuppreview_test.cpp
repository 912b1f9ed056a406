// The backup list's thumbnail on its pixels: drawings written by the program and small crafted
// files, where the rows start, what is skipped, the text block's blue cross, the fit of the
// work area, and the files a preview must neither create nor read past.
#include "shared/backuppreview.h"

#include "files/drawingfile.h"
#include "platform/littleendian.h"
#include "platform/systemcolours.h"
#include "shared/usermessage.h"
#include "store/drawingrows.h"
#include "files/newdrawing.h"
#include "support/testenv.h"
#include "../files/drawingfilebuilder.h"
#include "../store/rowhelpers.h"

#include <QTimer>

#include <filesystem>
#include <fstream>
#include <functional>

namespace {

using qmtest::DrawingFileParts;
using qmtest::FileLayout;
using store::Row;

constexpr int32_t blue = platform::rgb(0, 0, 255);

class BackupPreview : public qmtest::QmTest {
  protected:
    void write(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    void preview(const DrawingFileParts& s) {
        write("crafted.bac", qmtest::buildDrawingFile(s));
        startup::previewDrawingFile("crafted.bac");
    }
    // The picture is 121 x 97 pixels; the inner area from 2 to 119 and 2 to 95.
    const platform::Canvas& picture() const { return startup::usermsgPicture1; }
    int count(int32_t colour) const {
        int n = 0;
        for (int32_t y = 0; y < picture().height(); ++y)
            for (int32_t x = 0; x < picture().width(); ++x)
                n += picture().getPixel(x, y) == colour;
        return n;
    }
    // Whether a pixel of the colour lies within one pixel of the drawing's point (x, y).
    bool drawnAt(float x, float y, float scale, int32_t colour = 0) const {
        const int px = static_cast<int>(std::lround(x * scale + 2));
        const int py = static_cast<int>(std::lround(95 - y * scale));
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (picture().getPixel(px + dx, py + dy) == colour) return true;
        return false;
    }
    static constexpr float scale786 = 113.0f / 786.0f; // the fit of a 786 x 563 work area

    // A file whose one figure is a line from (100, 300) to (700, 300), with no variable header.
    static DrawingFileParts lineFile() {
        DrawingFileParts s;
        s.layout = FileLayout::noHeader;
        s.foreground = {{-2, 2}, {100, 300}, {700, 300}};
        return s;
    }
};

TEST_F(BackupPreview, AWrittenDrawingShowsItsFiguresAndOverlayInOneColour) {
    store::newDrawing(0);
    qmtest::putRows(7, {{-2, 3}, {100, 100}, {300, 200}, {500, 100}});
    qmtest::putRows(store::overlayRows, 1, {{-2, 2}, {400, 450}, {700, 450}});
    store::recountUsedRows();
    store::recountOverlayRows();
    std::string path = "BAC";
    ASSERT_EQ(files::writeDrawingFile(path), files::DrawingWriteResult::written);
    startup::previewDrawingFile(path);
    // The plate as the file states it.
    std::ifstream in(path, std::ios::binary);
    std::string header(32, '\0');
    in.read(header.data(), 32);
    const std::string plate = header.substr(24);
    platform::LittleEndianReader fields(plate);
    const float width = fields.single(), height = fields.single();
    const float scale = std::min(113.0f / width, 89.0f / height);
    EXPECT_TRUE(drawnAt(200, 150, scale));
    EXPECT_TRUE(drawnAt(400, 150, scale));
    EXPECT_TRUE(drawnAt(550, 450, scale)); // the overlay, black as the foreground
    EXPECT_EQ(count(blue), 0);
}

TEST_F(BackupPreview, TheRowsStartAt53UnlessTheHeaderNamesAPlaceInTheFile) {
    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
    };
    const Case cases[] = {
        {"no variable header: byte 49 is not read", [](std::string& b) { platform::patchSingle(b, 48, 7); }},
        {"a first-row position of 0", [](std::string& b) {
             platform::patchSingle(b, 40, 5);
             platform::patchSingle(b, 48, 0);
         }},
        {"a first-row position beyond the file", [](std::string& b) {
             platform::patchSingle(b, 40, 5);
             platform::patchSingle(b, 48, 1e9f);
         }},
        {"a first-row position that is no number", [](std::string& b) {
             platform::patchSingle(b, 40, 5);
             platform::patchSingle(b, 48, std::numeric_limits<float>::quiet_NaN());
         }},
    };
    for (const Case& c : cases) {
        std::string bytes = qmtest::buildDrawingFile(lineFile());
        c.damage(bytes);
        write("crafted.bac", bytes);
        startup::previewDrawingFile("crafted.bac");
        EXPECT_TRUE(drawnAt(400, 300, scale786)) << c.what;
    }
    // A drawing whose text lines reach beyond 32 KB has its rows beyond them.
    DrawingFileParts s = lineFile();
    s.layout = FileLayout::current;
    s.textLines.resize(250);
    const std::string bytes = qmtest::buildDrawingFile(s);
    ASSERT_GT(bytes.size(), 32767u + 24);
    preview(s);
    EXPECT_TRUE(drawnAt(400, 300, scale786));
}

TEST_F(BackupPreview, BoxesAndBlocksAreSkippedFreeRowsBreakNothingAndTextBlocksAreCrossedInBlue) {
    DrawingFileParts s;
    s.layout = FileLayout::noHeader;
    s.foreground = {{-30, 4}, {50, 500}, {60, 510}, {0, -1}, {0, 3}, {0, 0}, {0, 0}, {-2, 2}, {100, 100}, {300, 100}};
    qmtest::append(s.foreground, {{-20, 5}, {400, 100}, {600, 100}, {600, 200}, {400, 200}, {1, 1}});
    s.tail = qmtest::blockBytes(16, {{-2, 2}, {100, 400}, {300, 400}});
    preview(s);
    EXPECT_FALSE(drawnAt(50, 500, scale786)); // the figure box's corners are no points
    EXPECT_TRUE(drawnAt(200, 100, scale786));
    EXPECT_TRUE(drawnAt(200, 400, scale786)); // after the block's header
    // The box's closing edge and its diagonals in blue (the walk back over the corners draws
    // the right edge again in blue), its other edges black.
    EXPECT_TRUE(drawnAt(400, 150, scale786, blue));
    EXPECT_TRUE(drawnAt(500, 150, scale786, blue));
    EXPECT_TRUE(drawnAt(450, 100, scale786));
    EXPECT_TRUE(drawnAt(450, 200, scale786));
    EXPECT_GT(count(blue), 40);
}

TEST_F(BackupPreview, AWorkAreaTwiceAsWideAsHighFillsThePicturesWidth) {
    DrawingFileParts s;
    s.layout = FileLayout::noHeader;
    s.width = 1000;
    s.height = 500;
    s.foreground = qmtest::outlineRows(1000, 500);
    preview(s);
    const float scale = 113.0f / 1000.0f;
    EXPECT_TRUE(drawnAt(1000, 250, scale));
    EXPECT_TRUE(drawnAt(500, 500, scale));
    for (int32_t x = 3; x < 118; ++x)
        EXPECT_NE(picture().getPixel(x, 30), 0) << x; // room to spare above the plate
}

TEST_F(BackupPreview, AMissingFileIsNotCreatedAndDrawsNothing) {
    startup::previewDrawingFile("missing.bac");
    EXPECT_FALSE(std::filesystem::exists("missing.bac"));
    EXPECT_EQ(count(0), 0);
}

TEST_F(BackupPreview, ASecondClickDuringAPreviewEndsTheFirstCleanly) {
    DrawingFileParts big;
    big.layout = FileLayout::noHeader;
    for (int k = 0; k < 400; ++k)
        qmtest::append(big.foreground, {{-2, 2}, {100, 100 + k * 1.0f}, {700, 100 + k * 1.0f}});
    write("big.bac", qmtest::buildDrawingFile(big));
    write("small.bac", qmtest::buildDrawingFile(lineFile()));
    startup::previewDrawingFile("small.bac");
    const platform::Canvas alone = picture();

    startup::usermsg.Picture1.visible = true;
    startup::backlistbox = {std::string(27, ' ') + "big.bac", std::string(27, ' ') + "small.bac"};
    QTimer::singleShot(0, [] {
        startup::usermsg.backlistboxIndex = 1;
        startup::backlistbox_Click();
    });
    startup::usermsg.backlistboxIndex = 0;
    startup::backlistbox_Click();
    for (int32_t y = 0; y < alone.height(); ++y)
        for (int32_t x = 0; x < alone.width(); ++x)
            ASSERT_EQ(picture().getPixel(x, y), alone.getPixel(x, y)) << x << "," << y;
}

} // namespace
