// The vectorise dialog's pixel work on the bitmap overlay: the grey of a pixel, the edge bitmap
// the tracer follows (against a plain row-and-column reading of the rule, and against
// ImageMagick's inner edge of the thresholded picture), make thicker and Invert.
#include "platform/vbrules.h"
#include "render/bitmapoverlay.h"
#include "shared/languagetexts.h"
#include "files/newdrawing.h"
#include "support/testenv.h"
#include "trace/edgebitmap.h"
#include "render/pixelplotstate.h"
#include "trace/scanform.h"
#include "tracehelpers.h"
#include "support/timelimit.h"

#include <QByteArray>
#include <QProcess>

#include <cmath>
#include <filesystem>
#include <random>
#include <set>
#include <utility>

namespace {

using qmtest::black;
using qmtest::greyColour;
using qmtest::white;
namespace sf = trace::scanform;

// Each test begins with the shared test setup and then an empty drawing, so nothing traced or
// edited by one test reaches the next.
class EdgeBitmap : public qmtest::QmTest {
  protected:
    void SetUp() override {
        qmtest::QmTest::SetUp();
        store::newDrawing(0);
    }
};

// Ties go to the even neighbour, as in Visual Basic: 2 / 4.0 = 0.5 gives 0 and 6 / 4.0 = 1.5 gives
// 2. The expected display positions below depend on this at every second column and row.
int32_t nearest(double v) {
    return static_cast<int32_t>(vb::roundHalfEven(v));
}

// The edge rule read plainly: the picture's outer frame painted white, then along every row and
// every column the first pixel of a black run (grey below 63) and the pixel before the white
// one that ends it.
std::vector<uint8_t> edgesByTheRule(std::vector<int32_t> colours, int32_t w, int32_t h) {
    // The colours come in by value, so the frame is painted on a private copy. With white at both
    // ends of each row and column, a black run always ends at a white pixel inside its own line.
    // The passes below therefore need no end-of-line case, and x - 1 or y - 1 cannot leave the
    // picture.
    for (int32_t x = 0; x < w; ++x)
        colours[static_cast<size_t>(x)] = colours[static_cast<size_t>((h - 1) * w + x)] = white;
    for (int32_t y = 0; y < h; ++y)
        colours[static_cast<size_t>(y * w)] = colours[static_cast<size_t>(y * w + w - 1)] = white;
    // The mean of the three channels is rounded before the comparison: a sum of 187 gives 62.33,
    // so 62 and black, while 188 gives 62.67, so 63 and white. Thirds never fall on a half, so the
    // rule for ties plays no part here.
    const auto isBlack = [&](int32_t x, int32_t y) {
        const int32_t c = colours[static_cast<size_t>(y * w + x)];
        const double grey = ((c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF)) / 3.0;
        return std::lround(grey) < 63;
    };
    // A mark is 0 and everything else 255, the same coding as the scan bitmap, so the two vectors
    // can be compared directly.
    std::vector<uint8_t> marks(static_cast<size_t>(w) * static_cast<size_t>(h), 255);
    for (int32_t y = 0; y < h; ++y) {
        bool inRun = false;
        // For black at 5 to 14 this marks 5 on entering the run and 14 when x reaches the white
        // pixel 15. A run of one pixel writes the same mark twice.
        for (int32_t x = 0; x < w; ++x) {
            if (isBlack(x, y) && !inRun) {
                marks[static_cast<size_t>(y * w + x)] = 0;
                inRun = true;
            } else if (!isBlack(x, y) && inRun) {
                marks[static_cast<size_t>(y * w + x - 1)] = 0;
                inRun = false;
            }
        }
    }
    // The column pass reads the colours, not the marks, so it does not depend on the row pass and
    // only adds to it. For a filled box the rows give the left and right sides and the columns
    // give the top and bottom.
    for (int32_t x = 0; x < w; ++x) {
        bool inRun = false;
        for (int32_t y = 0; y < h; ++y) {
            if (isBlack(x, y) && !inRun) {
                marks[static_cast<size_t>(y * w + x)] = 0;
                inRun = true;
            } else if (!isBlack(x, y) && inRun) {
                marks[static_cast<size_t>((y - 1) * w + x)] = 0;
                inRun = false;
            }
        }
    }
    return marks;
}

// Turns the row-by-row index back into (x, y): with w = 20, index 105 is (5, 5). Sets make the
// comparison independent of the order of marking, and a failure prints coordinates.
std::set<std::pair<int32_t, int32_t>> marksOf(const std::vector<uint8_t>& scan, int32_t w) {
    std::set<std::pair<int32_t, int32_t>> out;
    for (size_t i = 0; i < scan.size(); ++i)
        if (scan[i] == 0) out.insert({static_cast<int32_t>(i % static_cast<size_t>(w)), static_cast<int32_t>(i / static_cast<size_t>(w))});
    return out;
}

// Both corners are inclusive. The set absorbs the corner pixels that both loops insert, so a 10 x
// 10 box gives 36 pixels and a box of one pixel gives one.
std::set<std::pair<int32_t, int32_t>> outlineOfBox(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    std::set<std::pair<int32_t, int32_t>> out;
    for (int32_t x = x0; x <= x1; ++x) {
        out.insert({x, y0});
        out.insert({x, y1});
    }
    for (int32_t y = y0; y <= y1; ++y) {
        out.insert({x0, y});
        out.insert({x1, y});
    }
    return out;
}

// Reads row by row, so pixel (x, y) stands at y * width + x, the index the random picture test
// uses to draw its expected marks.
std::vector<int32_t> displayPixels() {
    const platform::Canvas& d = sf::displaybox.picture;
    std::vector<int32_t> out;
    for (int32_t y = 0; y < d.height(); ++y)
        for (int32_t x = 0; x < d.width(); ++x)
            out.push_back(d.getPixel(x, y));
    return out;
}

TEST_F(EdgeBitmap, GreyIsTheRoundedMeanAndNoGreyOutsideThePicture) {
    qmtest::loadOverlay(4, 3, [](int32_t x, int32_t y) {
        // Listed row by row, four to a row. The sums are chosen to round both ways: 1 / 3 gives 0,
        // 2 / 3 gives 1, 61 / 3 gives 20 and 256 / 3 gives 85. The colour (100, 0, 89) has the
        // mean 63 exactly, though no channel is 63.
        const int32_t colours[] = {platform::rgb(1, 0, 0),     platform::rgb(2, 0, 0), platform::rgb(255, 255, 255),
                                   platform::rgb(10, 20, 31),  greyColour(62),         greyColour(63),
                                   platform::rgb(100, 0, 89), 0,                       platform::rgb(255, 0, 0),
                                   platform::rgb(0, 255, 1),  platform::rgb(0, 0, 0),  platform::rgb(0, 0, 0)};
        return colours[y * 4 + x];
    });
    struct Case {
        int32_t x, y, grey;
    };
    // The last four cases step one pixel outside the left, right, bottom and top sides, where
    // noGrey must come back instead of a neighbouring row's pixel.
    const Case cases[] = {{0, 0, 0},  {1, 0, 1},  {2, 0, 255}, {3, 0, 20}, {0, 1, 62},
                          {1, 1, 63}, {2, 1, 63}, {3, 1, 0},   {0, 2, 85}, {1, 2, 85},
                          {-1, 0, trace::noGrey}, {4, 0, trace::noGrey}, {0, 3, trace::noGrey}, {0, -1, trace::noGrey}};
    for (const Case& c : cases)
        EXPECT_EQ(trace::greyAt(c.x, c.y), c.grey) << c.x << "," << c.y;
}

TEST_F(EdgeBitmap, MarksTheFirstAndLastPixelOfEveryBlackRunAlongRowsAndColumns) {
    struct Case {
        const char* what;
        int32_t w, h;
        std::function<int32_t(int32_t, int32_t)> colour;
        std::set<std::pair<int32_t, int32_t>> marks;
    };
    // The inner function captures by value because it is stored in a Case and called long after
    // box has returned.
    const auto box = [](int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t inside) {
        return [=](int32_t x, int32_t y) { return x >= x0 && x <= x1 && y >= y0 && y <= y1 ? inside : white; };
    };
    std::set<std::pair<int32_t, int32_t>> line;
    for (int32_t y = 3; y <= 12; ++y)
        line.insert({7, y});
    // The marks are written out by hand, so they also check edgesByTheRule. In the all black 6 x 5
    // picture the frame leaves black at x 1 to 4 and y 1 to 3. Only (2, 2) and (3, 2) there have
    // black on all four sides, so they alone stay unmarked.
    const Case cases[] = {
        {"a filled 10 x 10 square gives its one-pixel outline", 20, 20, box(5, 5, 14, 14, black), outlineOfBox(5, 5, 14, 14)},
        {"grey 62 is black", 12, 12, box(3, 3, 8, 8, greyColour(62)), outlineOfBox(3, 3, 8, 8)},
        {"grey 63 is white", 12, 12, box(3, 3, 8, 8, greyColour(63)), {}},
        {"a one-pixel vertical line is marked whole", 15, 16, box(7, 3, 7, 12, black), line},
        {"an area on the border is marked one pixel inside", 12, 12, box(0, 0, 5, 5, black), outlineOfBox(1, 1, 5, 5)},
        {"a picture all black keeps only the frame's inside", 6, 5, box(0, 0, 5, 4, black), outlineOfBox(1, 1, 4, 3)},
        {"a single pixel", 5, 5, box(2, 2, 2, 2, black), {{2, 2}}},
    };
    for (const Case& c : cases) {
        // SetUp runs once for the whole test, so each case resets the state and the drawing itself
        // before loading its picture.
        startState();
        store::newDrawing(0);
        qmtest::loadOverlay(c.w, c.h, c.colour);
        qmtest::openVectoriseDialog();
        // Must be read before the edges are built, because building paints the white frame into
        // this same picture.
        const std::vector<int32_t> before = qmtest::overlayPixels();
        trace::buildEdgeBitmap();
        ASSERT_EQ(trace::scanBitmap.width, c.w) << c.what;
        ASSERT_EQ(trace::scanBitmap.height, c.h) << c.what;
        EXPECT_EQ(marksOf(trace::scanBitmap.pixels, c.w), c.marks) << c.what;
        EXPECT_EQ(trace::scanBitmap.pixels, edgesByTheRule(before, c.w, c.h)) << c.what;
        // The white frame is painted into the picture itself, and nothing else changes.
        for (int32_t y = 0; y < c.h; ++y)
            for (int32_t x = 0; x < c.w; ++x) {
                const bool frame = x == 0 || y == 0 || x == c.w - 1 || y == c.h - 1;
                EXPECT_EQ(render::Masterpicture.getPixel(x, y), frame ? white : before[static_cast<size_t>(y * c.w + x)])
                    << c.what << " at " << x << "," << y;
            }
        // Painting the frame must not count as an edit by the user.
        EXPECT_EQ(trace::bitmapEdited, 0) << c.what;
    }
}

TEST_F(EdgeBitmap, ARandomPictureGivesTheRulesMarksAndTheDisplayShowsThemReduced) {
    // A fixed seed repeats the same picture on each run, so a failure can be reproduced.
    std::mt19937 rnd(87);
    std::uniform_int_distribution<int> grey(0, 255), coin(0, 3);
    // Blobs of dark and light greys around the threshold, reduced 4 to 1 in the display box.
    const int32_t w = 980, h = 300;
    std::vector<int32_t> colours(static_cast<size_t>(w * h));
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            // Cells of 7 x 5 pixels share a base value and the coin adds 0 to 3 for each pixel. A
            // pixel is therefore dark with a chance of one half in some cells and one quarter in
            // the others. Dark greys run from 0 to 69 and light ones from 55 to 254, so both kinds
            // fall on either side of the threshold 63.
            const bool dark = ((x / 7) * 31 + (y / 5) * 17 + coin(rnd)) % 3 == 0;
            colours[static_cast<size_t>(y * w + x)] = dark ? greyColour(grey(rnd) % 70) : greyColour(55 + grey(rnd) % 200);
        }
    qmtest::loadOverlay(w, h, [&](int32_t x, int32_t y) { return colours[static_cast<size_t>(y * w + x)]; });
    qmtest::openVectoriseDialog();
    // The divisions by 4.0 below hold only at this scale, so the test stops here if the dialog
    // chose another.
    ASSERT_FLOAT_EQ(trace::displayScale, 4.0f);
    // Taken before the build, which draws the marks over the preview. The expected display is this
    // preview with only the marks added.
    const std::vector<int32_t> preview = displayPixels();
    trace::buildEdgeBitmap();
    const std::vector<uint8_t> expected = edgesByTheRule(colours, w, h);
    ASSERT_EQ(trace::scanBitmap.pixels, expected);

    const platform::Canvas& d = sf::displaybox.picture;
    std::vector<int32_t> shown = preview;
    for (const auto& [x, y] : marksOf(expected, w)) {
        // Several marks can share one display pixel: columns 3, 4 and 5 all land on 1, while 2
        // goes to 0 and 6 to 2. Marks that round to a place beyond the display are left out.
        const int32_t dx = nearest(x / 4.0), dy = nearest(y / 4.0);
        if (dx < d.width() && dy < d.height()) shown[static_cast<size_t>(dy * d.width() + dx)] = black;
    }
    EXPECT_EQ(displayPixels(), shown);
    EXPECT_EQ(sf::scanprogress.picture.getPixel(3, 2), white) << "the progress bar is cleared at the end";
}

// ImageMagick: the inner edge (a pixel of the shape with a pixel of the background above, below,
// left or right of it) of the thresholded picture, taken with the same white frame.
TEST_F(EdgeBitmap, AgreesWithImageMagicksInnerEdgeOfTheThresholdedPicture) {
    const char* convert = "/usr/bin/convert";
    if (!std::filesystem::exists(convert)) GTEST_SKIP() << "ImageMagick's convert is missing (Debian package imagemagick)";
    const int32_t w = 64, h = 48;
    // A ring, a diagonal bar, a grey blob around the threshold and a shape on the border.
    const auto colour = [](int32_t x, int32_t y) {
        // The ring spans 6 to 34 both ways. The grey blob is a chequerboard of 62 and 63, so each
        // black pixel in it has only white beside, above and below it and must be marked. The
        // shape at the lower left loses its outermost column and row to the frame.
        const double r = std::hypot(x - 20.0, y - 20.0);
        if (r >= 8 && r <= 14) return black;
        if (std::abs((x - 40) - (y - 10)) <= 2 && x >= 35 && x <= 60) return greyColour(40);
        if (x >= 44 && x <= 56 && y >= 32 && y <= 44) return greyColour((x + y) % 2 == 0 ? 62 : 63);
        if (x <= 3 && y >= 30) return black;
        return white;
    };
    qmtest::loadOverlay(w, h, colour);
    qmtest::openVectoriseDialog();
    trace::buildEdgeBitmap();

    // A binary PGM: a text header with size and maximum value, then one byte for each pixel, row
    // by row.
    QByteArray pgm = QByteArray("P5 ") + QByteArray::number(w) + " " + QByteArray::number(h) + " 255\n";
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const bool frame = x == 0 || y == 0 || x == w - 1 || y == h - 1;
            pgm.append(!frame && trace::greyAt(x, y) < 63 ? '\0' : '\xff');
        }
    QProcess magick;
    // Morphology treats bright pixels as the shape, but the shape is written as 0, hence the
    // negation first. EdgeIn keeps the shape's pixels that an erosion would remove, and the
    // Diamond kernel looks only at the four direct neighbours.
    magick.start(convert, {"pgm:-", "-negate", "-morphology", "EdgeIn", "Diamond", "-depth", "8", "pgm:-"});
    ASSERT_TRUE(magick.waitForStarted());
    magick.write(pgm);
    // Closing the input tells convert that the picture is complete; without it the program could
    // wait for more until the time limit.
    magick.closeWriteChannel();
    ASSERT_TRUE(magick.waitForFinished(qmtest::outsideProgramLimitMs));
    const QByteArray out = magick.readAllStandardOutput();
    // The header's layout is convert's choice, so the pixels are found from the maximum value that
    // ends it. The size check also fails on empty output, where indexOf gives -1.
    const qsizetype start = out.indexOf("255\n");
    ASSERT_EQ(out.size() - (start + 4), w * h) << out.left(40).toStdString();
    std::vector<uint8_t> edges(static_cast<size_t>(w * h));
    // ImageMagick gives edge pixels as bright, so they are turned into the scan bitmap's coding,
    // where 0 is a mark.
    for (int32_t i = 0; i < w * h; ++i)
        edges[static_cast<size_t>(i)] = static_cast<uint8_t>(out[start + 4 + i]) != 0 ? 0 : 255;
    // The two rules agree because a pixel begins or ends a black run along a row or column exactly
    // when one of its four direct neighbours is white.
    EXPECT_EQ(marksOf(trace::scanBitmap.pixels, w), marksOf(edges, w));
    // Two empty sets would also be equal, so this makes sure there was something to compare.
    EXPECT_FALSE(marksOf(edges, w).empty());
}

// The plain reading of make thicker: a row pass that blackens the first pure white pixel after
// every run of other pixels, then the same along the columns over the result.
std::vector<int32_t> thickerByTheRule(std::vector<int32_t> c, int32_t w, int32_t h) {
    // Returns a reference into the copy c, so a pass changes the pixels that the next one reads.
    const auto pixel = [&](int32_t x, int32_t y) -> int32_t& { return c[static_cast<size_t>(y * w + x)]; };
    // One pass along `lines` lines of `length` pixels; at(line, k) is the k-th pixel of a line.
    const auto pass = [](int32_t lines, int32_t length, const auto& at) {
        for (int32_t line = 0; line < lines; ++line) {
            // Starts afresh on each line, so a run that touches the end of one line does not
            // blacken the start of the next.
            bool inRun = false;
            for (int32_t k = 0; k < length; ++k) {
                int32_t& p = at(line, k);
                if (p != white)
                    inRun = true;
                else if (inRun) {
                    // Clearing inRun limits the growth to one pixel after each run; the new black
                    // pixel does not start a run of its own.
                    p = black;
                    inRun = false;
                }
            }
        }
    };
    // The column pass must work on the result of the row pass. From a black (5, 5) the rows add
    // (6, 5), then the columns add (5, 6) and (6, 6), which completes the 2 x 2 block.
    pass(h, w, [&](int32_t y, int32_t x) -> int32_t& { return pixel(x, y); });
    pass(w, h, [&](int32_t x, int32_t y) -> int32_t& { return pixel(x, y); });
    return c;
}

TEST_F(EdgeBitmap, MakeThickerGrowsEveryNonWhiteAreaByTwoByTwo) {
    // A black pixel, a grey anti-aliased stroke with its fringe, a coloured block at the edges.
    const int32_t w = 40, h = 30;
    const auto colour = [](int32_t x, int32_t y) {
        if (x == 5 && y == 5) return black;
        if (y == 12 && x >= 10 && x <= 20) return greyColour(30);
        if ((y == 11 || y == 13) && x >= 10 && x <= 20) return greyColour(230); // the fringe
        if (x >= 36 && y >= 26) return platform::rgb(200, 10, 10);
        return white;
    };
    qmtest::loadOverlay(w, h, colour);
    const std::vector<int32_t> before = qmtest::overlayPixels();
    qmtest::openVectoriseDialog();
    // Disabled beforehand so that the check below proves the click itself enables it.
    sf::reloadbutton.enabled = false;
    sf::thickerbutton_Click();
    const std::vector<int32_t> after = qmtest::overlayPixels();
    EXPECT_EQ(after, thickerByTheRule(before, w, h));
    // The single pixel became a 2 x 2 block; the fringe grew too; kept colours stay.
    for (auto [x, y] : {std::pair{5, 5}, {6, 5}, {5, 6}, {6, 6}})
        EXPECT_EQ(after[static_cast<size_t>(y * w + x)], black) << x << "," << y;
    EXPECT_EQ(after[static_cast<size_t>(7 * w + 5)], white);
    // The fringe ends at (20, 13): the row pass blackens (21, 13), and the column pass then
    // blackens (21, 14).
    EXPECT_EQ(after[static_cast<size_t>(14 * w + 21)], black) << "below the fringe's end";
    EXPECT_EQ(after[static_cast<size_t>(11 * w + 10)], greyColour(230));
    EXPECT_EQ(after[static_cast<size_t>(27 * w + 37)], platform::rgb(200, 10, 10));
    EXPECT_EQ(trace::bitmapEdited, 2);
    EXPECT_TRUE(sf::reloadbutton.enabled);
    EXPECT_EQ(sf::commlabel.caption, " ");
    // The display box (at full size here) shows every pixel that is not white as black.
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            EXPECT_EQ(sf::displaybox.picture.getPixel(x, y) == black, after[static_cast<size_t>(y * w + x)] != white)
                << x << "," << y;
}

TEST_F(EdgeBitmap, InvertTurnsOnlyPureWhiteBlackSoTwiceDoesNotRestoreAGreyPicture) {
    const int32_t w = 50, h = 20;
    // Mixes pure white, pure black and colours that are neither, since the blue of 100 keeps the
    // last group apart from both.
    const auto colour = [](int32_t x, int32_t y) {
        if ((x + y) % 5 == 0) return white;
        if (x % 3 == 0) return black;
        return platform::rgb((x * 5) % 256, (y * 9) % 256, 100);
    };
    qmtest::loadOverlay(w, h, colour);
    const std::vector<int32_t> before = qmtest::overlayPixels();
    qmtest::openVectoriseDialog();
    sf::reloadbutton.enabled = false;
    sf::invertbutton_Click();
    const std::vector<int32_t> once = qmtest::overlayPixels();
    for (size_t i = 0; i < before.size(); ++i)
        ASSERT_EQ(once[i], before[i] == white ? black : white) << i;
    EXPECT_EQ(trace::bitmapEdited, 2);
    EXPECT_TRUE(sf::reloadbutton.enabled);
    // The display at full size shows the inverted picture, its first row and column too.
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            EXPECT_EQ(sf::displaybox.picture.getPixel(x, y), once[static_cast<size_t>(y * w + x)]) << x << "," << y;

    sf::invertbutton_Click();
    const std::vector<int32_t> twice = qmtest::overlayPixels();
    // White goes to black and back. Any other pixel goes to white and then black, so (1, 0), which
    // began as the colour (5, 0, 100), ends as black and its colour is lost.
    for (size_t i = 0; i < before.size(); ++i)
        ASSERT_EQ(twice[i], before[i] == white ? white : black) << i;
    EXPECT_NE(twice, before);
}

} // namespace
