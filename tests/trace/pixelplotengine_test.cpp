// The pixel plot's engine on pictures made by the test: pitch, width step and half width; the
// widths the levels give on each side; straight edges over a uniform area; equal and reversed
// widths; outlines longer than a figure; the foot figures; one band; short bands; five-pixel
// samples; the stop at the drawing's capacity; and awkward pictures, placements and widths in a
// copy of the test with a time limit.
#include "files/newdrawing.h"
#include "platform/dialogs.h"
#include "platform/runtimeerror.h"
#include "render/bitmapoverlay.h"
#include "render/pixelplotstate.h"
#include "shared/pointlimit.h"
#include "store/drawingrows.h"
#include "store/segmentbuffer.h"
#include "store/storage.h"
#include "support/testenv.h"
#include "support/timelimit.h"
#include "trace/pixelplotdialog.h"
#include "trace/pixelplotengine.h"
#include "trace/scanform.h"
#include "tracehelpers.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

namespace sf = trace::scanform;
using trace::PixelplotResult;
using trace::PixelplotSettings;

struct Figure {
    int32_t markerRow;
    std::vector<store::Row> points;
};

// The figures written from row `from` on, in row order (free rows passed over).
std::vector<Figure> figuresFrom(int32_t from) {
    std::vector<Figure> out;
    for (int32_t r = from; r < store::curRow; ++r) {
        const store::Row& m = store::drawingRows[static_cast<size_t>(r)];
        if (m.x == 0) continue;
        EXPECT_EQ(m.x, -2) << "row " << r;
        if (m.x != -2) return out;
        Figure f{r, {}};
        const auto n = static_cast<int32_t>(m.y);
        for (int32_t i = 1; i <= n; ++i)
            f.points.push_back(store::drawingRows[static_cast<size_t>(r + i)]);
        out.push_back(f);
        r += n;
    }
    return out;
}

class PixelplotEngine : public qmtest::QmTest {
  protected:
    void SetUp() override {
        qmtest::QmTest::SetUp();
        store::newDrawing(0);
    }
    // The picture as the overlay at 10 pixels a millimetre (unitCm 0.1), its lower left at (50, 60).
    void picture(int32_t w, int32_t h, const std::function<int32_t(int32_t, int32_t)>& grey) {
        qmtest::loadOverlay(w, h, [&](int32_t x, int32_t y) { return qmtest::greyColour(grey(x, y)); });
        render::bitmapScale = 10;
        render::bitmapOriginX = 50;
        render::bitmapOriginY = 60;
        trace::pixelWhite = 255;
        trace::pixelBlack = 0;
    }
    std::vector<Figure> plot(const PixelplotSettings& s = {}) {
        start = store::MAXPOINTER;
        result = trace::buildPixelplot(s);
        return figuresFrom(start);
    }
    int32_t start = 0;
    PixelplotResult result = PixelplotResult::written;
};

constexpr float oX = 50, oY = 60;

// The band figures (those reaching above the origin), and the foot figures.
std::vector<Figure> bands(const std::vector<Figure>& figures) {
    std::vector<Figure> out;
    for (const Figure& f : figures)
        if (std::any_of(f.points.begin(), f.points.end(), [](const store::Row& p) { return p.y > oY; })) out.push_back(f);
    return out;
}
std::vector<Figure> feet(const std::vector<Figure>& figures) {
    std::vector<Figure> out;
    for (const Figure& f : figures)
        if (std::all_of(f.points.begin(), f.points.end(), [](const store::Row& p) { return p.y < oY; })) out.push_back(f);
    return out;
}

TEST_F(PixelplotEngine, BandsFollowTheLevelsAtPitchWidthStepAndHalfWidth) {
    // 9.6 by 24 mm at 0.4 and 2.0 mm: four band positions across, ten along, pitch 2.4.
    struct Case {
        int level;
        int left, right; // width steps on each side of the inner band
    };
    for (const Case c : {Case{10, 0, 0}, Case{11, 0, 1}, Case{42, 1, 2}, Case{200, 6, 6}, Case{255, 7, 8}, Case{0, 0, 0}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        startState();
        store::newDrawing(0);
        picture(96, 240, [&](int32_t, int32_t) { return 255 - c.level; });
        const std::vector<Figure> all = plot();
        ASSERT_EQ(result, PixelplotResult::written);
        const std::vector<Figure> b = bands(all);
        ASSERT_EQ(b.size(), 3u);
        const double p = 2.4, q = 0.1, h = 0.2;
        // The frame band r = 1: the thickest width, no samples: 13 points.
        const std::vector<store::Row>& frame = b[0].points;
        ASSERT_EQ(frame.size(), 13u);
        const double c1 = oX + p;
        EXPECT_NEAR(frame[0].x, c1 + 0.25 * p, 1e-4);
        EXPECT_NEAR(frame[0].y, oY - 0.3 * p, 1e-4);
        EXPECT_NEAR(frame[1].x, c1 - h - 8 * q, 1e-4) << "half the thickest width left of the centre";
        EXPECT_NEAR(frame[1].y, oY + 0.5 * p, 1e-4);
        EXPECT_NEAR(frame[6].x, c1, 1e-4) << "the tip";
        EXPECT_NEAR(frame[6].y, oY + 10 * p, 1e-4);
        EXPECT_NEAR(frame[8].x, c1 + h + 8 * q, 1e-4);
        EXPECT_NEAR(frame[12].x, c1 - 0.25 * p, 1e-4);
        // The inner band r = 2 over a uniform area: each edge two points (on the right none but
        // its closing point when the edge stays at the thickest width, 8 steps).
        const std::vector<store::Row>& inner = b[1].points;
        const bool rightAtThickest = c.right == 8;
        ASSERT_EQ(inner.size(), rightAtThickest ? 14u : 15u);
        const double c2 = oX + 2 * p;
        EXPECT_NEAR(inner[3].x, c2 - h - c.left * q, 1e-4);
        EXPECT_NEAR(inner[3].y, oY + 1.75 * p, 1e-4);
        EXPECT_NEAR(inner[4].x, inner[3].x, 1e-6);
        EXPECT_NEAR(inner[4].y, oY + 8.25 * p, 1e-4);
        EXPECT_NEAR(inner[10].x, c2 + h + c.right * q, 1e-4);
        if (!rightAtThickest) {
            EXPECT_NEAR(inner[10].y, oY + 8.25 * p, 1e-4);
            EXPECT_NEAR(inner[11].x, inner[10].x, 1e-6);
            EXPECT_NEAR(inner[11].y, oY + 1.75 * p, 1e-4);
        }
    }
}

TEST_F(PixelplotEngine, EqualWidthsGiveStraightStripsAndReversedWidthsNarrowTheDarkParts) {
    // Left half black, right half white: band 2 dark, band 3 ... light.
    picture(192, 240, [](int32_t x, int32_t) { return x < 96 ? 0 : 255; });
    PixelplotSettings same;
    same.smallest = same.thickest = 1.2f;
    for (const Figure& f : bands(plot(same))) {
        ASSERT_EQ(f.points.size(), 13u) << "the edge loops add only their closing points";
        const float left = f.points[1].x, right = f.points[8].x;
        for (const store::Row& pt : f.points)
            if (pt.y > oY) {
                EXPECT_TRUE(pt.x == left || pt.x == right || pt.y == f.points[6].y);
            }
        EXPECT_NEAR(right - left, 1.2, 1e-4);
    }

    // Smallest 3 mm, thickest 1.4 mm: q is negative, so the dark band is the narrow one.
    startState();
    store::newDrawing(0);
    picture(440, 240, [](int32_t x, int32_t) { return x < 220 ? 0 : 255; });
    PixelplotSettings reversed;
    reversed.smallest = 3.0f;
    reversed.thickest = 1.4f;
    const std::vector<Figure> b = bands(plot(reversed));
    ASSERT_GE(b.size(), 9u);
    const auto widthAt = [](const Figure& f) { return f.points[10].x - f.points[3].x; };
    EXPECT_LT(widthAt(b[1]), widthAt(b[b.size() - 2])) << "dark band narrower than light band";
    EXPECT_NEAR(widthAt(b[1]), 3.0 - 15 * 1.6 / 16, 1e-3);
    EXPECT_NEAR(widthAt(b[b.size() - 2]), 3.0, 1e-3);
}

TEST_F(PixelplotEngine, ALongOutlineGoesOnInTheNextFigureFromTheSamePoint) {
    // Rows alternating black and white at the sample step: every sample changes the width.
    // 9.6 mm by 240 mm: ny 100, stepY 24 pixels.
    picture(96, 2400, [](int32_t, int32_t y) { return (y / 24) % 2 == 0 ? 0 : 255; });
    const std::vector<Figure> all = plot();
    ASSERT_EQ(result, PixelplotResult::written);
    int continued = 0;
    for (size_t i = 0; i < all.size(); ++i) {
        EXPECT_LE(all[i].points.size(), 198u);
        EXPECT_GE(all[i].points.size(), 2u);
        if (all[i].points.size() == 198u) {
            ASSERT_LT(i + 1, all.size());
            EXPECT_EQ(all[i + 1].points.front().x, all[i].points.back().x);
            EXPECT_EQ(all[i + 1].points.front().y, all[i].points.back().y);
            ++continued;
        }
    }
    EXPECT_GE(continued, 1);
}

TEST_F(PixelplotEngine, FootFiguresTieEveryFifteenBandsAndTheLastOne) {
    // 96 mm: 40 band positions, bands 1 to 39.
    picture(960, 240, [](int32_t x, int32_t) { return x % 256; });
    const std::vector<Figure> all = plot();
    ASSERT_EQ(result, PixelplotResult::written);
    EXPECT_EQ(bands(all).size(), 39u);
    const std::vector<Figure> f = feet(all);
    ASSERT_EQ(f.size(), 4u);
    const double p = 2.4, yB = oY - 30, yT = yB + 3;
    const auto centre = [&](int r) { return oX + p * r; };
    // From band 1 to 16, 16 to 31, 31 to 39, and the last one beside band 39.
    const std::pair<int, int> spans[] = {{1, 16}, {16, 31}, {31, 39}};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const std::vector<store::Row>& pts = f[i].points;
        ASSERT_EQ(pts.size(), 5u);
        EXPECT_NEAR(pts[1].x, centre(spans[i].first), 1e-3);
        EXPECT_NEAR(pts[1].y, oY - 0.1 * p, 1e-3);
        EXPECT_NEAR(pts[2].y, yB, 1e-3);
        EXPECT_NEAR(pts[3].x, centre(spans[i].second), 1e-3);
        EXPECT_NEAR(pts[0].y, yT, 1e-3);
        EXPECT_EQ(pts.front().x, pts.back().x);
        EXPECT_EQ(pts.front().y, pts.back().y);
    }
    const std::vector<store::Row>& last = f[3].points;
    ASSERT_EQ(last.size(), 4u);
    EXPECT_NEAR(last[0].x, centre(39) + p, 1e-3);
    EXPECT_NEAR(last[1].x, centre(39), 1e-3);
    EXPECT_EQ(last.front().x, last.back().x);
}

TEST_F(PixelplotEngine, OneBandAndShortBands) {
    // 4.8 mm wide: B = 2, the frame band alone, then the last foot figure.
    picture(48, 240, [](int32_t, int32_t) { return 0; });
    std::vector<Figure> all = plot();
    ASSERT_EQ(result, PixelplotResult::written);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].points.size(), 13u);
    EXPECT_EQ(all[1].points.size(), 4u);

    // 7.2 mm high: N = 3, the inner band's loops are empty.
    startState();
    store::newDrawing(0);
    picture(96, 72, [](int32_t, int32_t) { return 0; });
    all = bands(plot());
    ASSERT_EQ(all.size(), 3u);
    const std::vector<store::Row>& inner = all[1].points;
    ASSERT_EQ(inner.size(), 13u);
    const double p = 2.4, c = oX + 2 * p;
    EXPECT_NEAR(inner[3].x, c - 0.2 - 0.8, 1e-4);
    EXPECT_NEAR(inner[3].y, oY + 1.75 * p, 1e-4);
    EXPECT_NEAR(inner[9].x, c + 0.2 + 0.8, 1e-4);
    EXPECT_NEAR(inner[9].y, oY + p * (3 - 1.75), 1e-4);
}

TEST_F(PixelplotEngine, SamplesAverageFivePixelsAboveOneAndEightTenthsPixelsAStep) {
    // White with one black pixel at every sample point of the inner band (x = 2 stepX).
    struct Case {
        float scale; // pixels per millimetre
        int left;    // the inner band's left steps
    };
    // At 10 pixels a millimetre (24 a step) the black pixel is a fifth of the sample: level 51,
    // one step; at 0.5 (1.2 a step) the sample is the pixel alone: level 255, seven steps.
    for (const Case c : {Case{10, 1}, Case{0.5f, 7}}) {
        SCOPED_TRACE(c.scale);
        startState();
        store::newDrawing(0);
        const int32_t w = static_cast<int32_t>(9.6f * c.scale + 0.5f), h = static_cast<int32_t>(24 * c.scale + 0.5f);
        const float step = static_cast<float>(w) / 4;
        // Black at the sample points: the whole column at 0.5, every 24th pixel of it at 10.
        picture(w, h, [&](int32_t x, int32_t y) {
            return x == static_cast<int32_t>(std::nearbyint(2 * step)) && (c.scale < 1 || y % 24 == 0) ? 0 : 255;
        });
        render::bitmapScale = c.scale;
        const std::vector<Figure> b = bands(plot());
        ASSERT_EQ(b.size(), 3u);
        EXPECT_NEAR(b[1].points[3].x, oX + 4.8 - 0.2 - 0.1 * c.left, 1e-4);
    }
}

TEST_F(PixelplotEngine, StopsAtTheCapacityWithClosedFiguresOnly) {
    picture(960, 2400, [](int32_t x, int32_t y) { return ((x / 24) + (y / 24)) % 2 == 0 ? 0 : 255; });
    const int32_t limit = store::MAXPUNT - 600;
    store::MAXPOINTER = limit - 3000;
    const std::vector<Figure> all = plot();
    EXPECT_EQ(result, PixelplotResult::stopped);
    EXPECT_EQ(trace::vectoriseAbort, 1);
    ASSERT_EQ(startup::pointLimitWarnings.size(), 1u);
    EXPECT_EQ(startup::pointLimitWarnings[0].kind, 1);
    EXPECT_EQ(startup::pointLimitWarnings[0].context, 8);
    EXPECT_EQ(startup::pointLimitWarnings[0].count, limit);
    EXPECT_GT(store::curRow, limit);
    EXPECT_LT(store::curRow, limit + 300);
    // Every figure closed: its count reaches to the next figure or the end, with only free rows
    // (a freed figure of one point) between.
    ASSERT_FALSE(all.empty());
    for (size_t i = 0; i < all.size(); ++i) {
        const int32_t end = all[i].markerRow + 1 + static_cast<int32_t>(all[i].points.size());
        const int32_t next = i + 1 < all.size() ? all[i + 1].markerRow : store::curRow;
        ASSERT_LE(end, next);
        for (int32_t r = end; r < next; ++r)
            EXPECT_EQ(store::drawingRows[static_cast<size_t>(r)].x, 0) << "row " << r;
    }
    EXPECT_GE(store::MAXPOINTER, all.back().markerRow + 1 + static_cast<int32_t>(all.back().points.size()) + 3);

    // A drawing already past the limit takes nothing.
    trace::vectoriseAbort = 0;
    store::MAXPOINTER = limit + 10;
    const std::vector<store::Row> rows(store::drawingRows.begin(), store::drawingRows.end());
    plot();
    EXPECT_EQ(result, PixelplotResult::stopped);
    for (size_t r = 0; r < rows.size(); ++r)
        ASSERT_TRUE(store::drawingRows[r].x == rows[r].x && store::drawingRows[r].y == rows[r].y) << "row " << r;
}

TEST_F(PixelplotEngine, AFigureOfFewerThanTwoPointsIsFreed) {
    for (int points = 0; points <= 2; ++points) {
        store::curRow = 500;
        store::MAXPOINTER = 100;
        pointedit::lastLineRow = store::curRow;
        store::drawingRows[static_cast<size_t>(store::curRow++)] = {-2, 7};
        for (int i = 0; i < points; ++i)
            trace::appendPixelplotPoint(10.0f + i, 20.0f);
        trace::closePixelplotFigure();
        EXPECT_EQ(store::curCount, points);
        if (points < 2) {
            EXPECT_EQ(store::drawingRows[500].x, 0) << points;
            EXPECT_EQ(store::drawingRows[501].x, 0) << points;
            EXPECT_EQ(store::MAXPOINTER, 100) << points;
        } else {
            EXPECT_EQ(store::drawingRows[500].y, 2);
            EXPECT_EQ(store::MAXPOINTER, store::curRow + 3);
        }
        EXPECT_EQ(store::curRow, 501 + points) << "not moved back";
    }
}

TEST_F(PixelplotEngine, APictureTooSmallForTheWidthsWritesNothing) {
    struct Case {
        int32_t w, h;
        bool rotate;
    };
    // 1.4 pitches wide (B 1); 24 mm wide but 0.6 mm high (no sample along); the same turned.
    for (const Case c : {Case{34, 240, false}, Case{240, 6, false}, Case{6, 240, true}}) {
        startState();
        store::newDrawing(0);
        picture(c.w, c.h, [](int32_t, int32_t) { return 0; });
        const int32_t used = store::MAXPOINTER;
        PixelplotSettings s;
        s.rotate = c.rotate;
        EXPECT_TRUE(plot(s).empty()) << c.w << " x " << c.h;
        EXPECT_EQ(result, PixelplotResult::tooSmall) << c.w << " x " << c.h;
        EXPECT_EQ(store::MAXPOINTER, used);
    }
}

// Awkward pictures, placements, widths and units: a message or finite bands, never a crash, a
// hang or a row that is not a number.
TEST_F(PixelplotEngine, CopesWithAwkwardPicturesPlacementsWidthsAndUnits) {
    struct Case {
        const char* what;
        int32_t w, h;
        float bitmapScale, unitCm;
        float smallest, thickest;
        bool oneGrey;
    };
    const float tiny = std::numeric_limits<float>::min();
    const Case cases[] = {
        {"1 x 1", 1, 1, 1, 0.1f, 0.4f, 2.0f, false},
        {"1 x 20000", 1, 20000, 1, 0.1f, 0.4f, 2.0f, false},
        {"20000 x 1", 20000, 1, 1, 0.1f, 0.4f, 2.0f, false},
        {"one grey", 300, 200, 1, 0.1f, 0.4f, 2.0f, true},
        {"scale 1e-6", 300, 200, 1e-6f, 0.1f, 0.4f, 2.0f, false},
        {"scale 1e6", 300, 200, 1e6f, 0.1f, 0.4f, 2.0f, false},
        {"widths at the top", 300, 200, 1, 0.1f, 3.0f, 6.0f, false},
        {"widths at the bottom", 300, 200, 1, 0.1f, 0.3f, 1.4f, false},
        {"smallest at the top, thickest at the bottom", 300, 200, 1, 0.1f, 3.0f, 1.4f, false},
        {"smallest at the bottom, thickest at the top", 300, 200, 1, 0.1f, 0.3f, 6.0f, false},
        {"unit near the smallest", 300, 200, 1, tiny, 0.4f, 2.0f, false},
        {"unit near the smallest, picture placed tiny", 300, 200, tiny, tiny, 0.4f, 2.0f, false},
    };
    for (const Case& c : cases) {
        const qmtest::TimedResult r = qmtest::runWithTimeLimit(20, [&](std::string& report) {
            qmtest::loadOverlay(c.w, c.h, [&](int32_t x, int32_t y) {
                return qmtest::greyColour(c.oneGrey ? 128 : (x * 7 + y * 13) % 256);
            });
            render::bitmapScale = c.bitmapScale;
            store::unitCm = c.unitCm;
            qmtest::openVectoriseDialog();
            sf::pixbutton_Click();
            for (int turn = 0; turn < 2; ++turn) {
                trace::PixelplotSettings s;
                s.smallest = c.smallest;
                s.thickest = c.thickest;
                s.rotate = turn == 1;
                trace::vectoriseAbort = 0;
                const int32_t from = store::MAXPOINTER;
                try {
                    trace::buildPixelplot(s);
                } catch (const platform::RuntimeError& e) {
                    report = std::string("error ") + std::to_string(e.number()); // the dialog's error path shows it
                    store::curRow = from;
                    continue;
                }
                for (int32_t row = from; row < store::curRow; ++row) {
                    const store::Row& v = store::drawingRows[static_cast<size_t>(row)];
                    if (!std::isfinite(v.x) || !std::isfinite(v.y)) {
                        report = "row " + std::to_string(row) + " is not a number";
                        return 1;
                    }
                }
                store::MAXPOINTER = store::curRow + 3;
            }
            const std::vector<int32_t> preview = [] {
                std::vector<int32_t> v;
                const platform::Canvas& p = sf::scanbox.picture;
                for (int32_t y = 0; y < p.height(); ++y)
                    for (int32_t x = 0; x < p.width(); ++x)
                        v.push_back(p.getPixel(x, y));
                return v;
            }();
            if (c.oneGrey && std::any_of(preview.begin(), preview.end(),
                                         [](int32_t v) { return v != qmtest::greyColour(128); })) {
                report = "the one-grey preview is not uniform";
                return 2;
            }
            return 0;
        });
        EXPECT_TRUE(r.finished) << c.what << " took too long";
        EXPECT_EQ(r.exitCode, 0) << c.what << ": " << r.report;
    }
}

} // namespace
