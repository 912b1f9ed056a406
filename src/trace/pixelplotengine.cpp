/*
 * Turns the overlay picture into polyline rows: buildPixelplot works out the grid and the level
 * table in a Plot, then writes the bands from left to right with the feet between them. A sample
 * goes from pixel grey to level to width steps to an edge position. Figures share store::curRow,
 * the next row to write, and pointedit::lastLineRow, the open figure's marker row, so each is
 * started, filled and closed in that order. The capacity is tested between figures, and
 * vectoriseAbort at 1 ends the run.
 */
#include "trace/pixelplotengine.h"

#include "platform/runtimeerror.h"
#include "platform/vbrules.h"
#include "render/bitmapoverlay.h"
#include "render/masterpicture.h"
#include "shared/pointlimit.h"
#include "store/drawingrows.h"
#include "store/segmentbuffer.h"
#include "store/storage.h"
#include "trace/edgebitmap.h"
#include "trace/pixelplotdialog.h"
#include "trace/scanform.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace trace {

namespace {

namespace sf = scanform;

constexpr int16_t polylineCode = -2;
// Kept in the marker row only until closePixelplotFigure writes the real count or zeroes the row.
constexpr float provisionalCount = 7;
constexpr int16_t kindDrawing = 1, contextVectorise = 8;
// Five-pixel samples once a sample step spans more than this many pixels.
constexpr float fivePixelStep = 1.8f;
// A foot figure ties this many bands together.
constexpr int32_t bandsPerFoot = 15;

void writeRow(float x, float y) {
    store::drawingRows[static_cast<size_t>(store::curRow++)] = {x, y};
}

void startFigure() {
    pointedit::lastLineRow = store::curRow;
    writeRow(polylineCode, provisionalCount);
}


// The engine's numbers for one run.
struct Plot {
    PixelplotSettings set;
    int32_t nxPic = 0, nyPic = 0, B = 0, N = 0;
    // The steps are picture pixels per sample; p (pitch), q (one width step) and h (half the
    // smallest width) are in drawing units. For 0.4 and 2.0 mm they come to 2.4, 0.1 and 0.2 mm,
    // so 2h + 16q is the full 2.0 mm and leaves a 0.4 mm gap between full bands.
    float stepX = 0, stepY = 0, p = 0, q = 0, h = 0, oX = 0, oY = 0, yB = 0, yT = 0;
    double k = 1;
    int32_t black = 0;
    bool fivePixels = false;

    // The level (0 to 255, dark parts high unless diapositive) at band r, step j.
    int32_t level(int32_t r, int32_t j) const {
        // With rotation the step runs along x and the band picks the picture row: b = B - r and
        // nyPic = B, so without vertical mirroring y is stepY * r.
        int32_t a = set.rotate ? j : r;
        const int32_t b = set.rotate ? B - r : j;
        if (set.mirrorHorizontal) a = nxPic - a;
        const int32_t x = nearestPixel(stepX * static_cast<float>(a));
        const int32_t y = nearestPixel(set.mirrorVertical ? stepY * static_cast<float>(b)
                                                          : stepY * static_cast<float>(nyPic - b));
        int32_t g = 0;
        if (fivePixels) {
            const int64_t sum = static_cast<int64_t>(greyAt(x, y)) + greyAt(x + 1, y) + greyAt(x - 1, y) +
                                greyAt(x, y + 1) + greyAt(x, y - 1);
            g = static_cast<int32_t>(vb::roundHalfEven(static_cast<double>(sum) / 5));
        } else {
            g = greyAt(x, y);
        }
        return g >= 0 && g <= 255 ? levelOfGrey[static_cast<size_t>(g)] : levelOf(g);
    }
    int32_t levelOf(int32_t g) const {
        // With black 50 and white 200, k is 1.7: grey 100 stretches to 85 and gives level 170, or
        // 85 when diapositive.
        const double stretched = vb::roundHalfEven((g - black) * k);
        int32_t L = static_cast<int32_t>(std::clamp(stretched, 0.0, 255.0));
        if (!set.diapositive) L = 255 - L;
        return L;
    }
    // The level of every grey, worked out once.
    std::array<uint8_t, 256> levelOfGrey{};
    void tabulateLevels() {
        for (int32_t g = 0; g <= 255; ++g)
            levelOfGrey[static_cast<size_t>(g)] = static_cast<uint8_t>(levelOf(g));
    }
};

// Widths in whole steps of q for a level: 0 to 7 on the left, 0 to 8 on the right.
int32_t leftSteps(int32_t L) {
    // The offsets here and in rightSteps differ, so the two edges step at different levels and the
    // width changes one q at a time: level 40 moves the left edge, level 42 the right. Level 170
    // gives 147 / 32 = 4.59, so 5 steps.
    return std::max(0, static_cast<int32_t>(vb::roundHalfEven((L - 23) / 32.0)));
}
int32_t rightSteps(int32_t L) {
    // Level 170 gives 176 / 32 = 5.5, a tie that goes to the even 6; with 5 on the left, a 0.4 to
    // 2.0 mm band is 0.4 + 11 * 0.1 = 1.5 mm wide there.
    return std::max(0, static_cast<int32_t>(vb::roundHalfEven((L + 6) / 32.0)));
}
struct StepTables {
    std::array<uint8_t, 256> left{}, right{};
    StepTables() {
        for (int32_t L = 0; L <= 255; ++L) {
            left[static_cast<size_t>(L)] = static_cast<uint8_t>(leftSteps(L));
            right[static_cast<size_t>(L)] = static_cast<uint8_t>(rightSteps(L));
        }
    }
};
const StepTables steps;

float single(double v) {
    return vb::CSng(v);
}

// True once the engine must stop.
bool aborted() {
    return vectoriseAbort == 1;
}

// One band's outline; false when the capacity stopped the engine.
bool writeBand(const Plot& P, int32_t r, float c) {
    const float p = P.p, q = P.q, oY = P.oY;
    // Rounded to Single like the edge tables below, so that equal steps compare equal with prev;
    // step 8 on the right is exactly outerRight.
    const float xl = single(c - P.h), xr = single(c + P.h);
    const float outerLeft = single(xl - 8.0 * q), outerRight = single(xr + 8.0 * q);
    const auto put = [](double x, double y) {
        appendPixelplotPoint(single(x), single(y));
        return !aborted();
    };
    startFigure();
    if (!put(c + 0.25 * p, oY - 0.3 * p)) return false;
    if (!put(outerLeft, oY + 0.5 * p) || !put(outerLeft, oY + 1.25 * p)) return false;
    const bool inner = r > 1 && r < P.B - 1;
    // The edges' places for every width step.
    std::array<float, 9> leftX{}, rightX{};
    for (size_t w = 0; w < leftX.size(); ++w) {
        leftX[w] = single(xl - static_cast<double>(w) * q);
        rightX[w] = single(xr + static_cast<double>(w) * q);
    }
    // Left edge, upward.
    float prev = outerLeft;
    double y = oY + 1.25 * p;
    if (inner) {
        for (int32_t j = 2; j <= P.N - 2; ++j) {
            const float x = leftX[steps.left[static_cast<size_t>(P.level(r, j))]];
            y = oY + p * (j - 0.25);
            if (x != prev) {
                // A change is a slope half a pitch high: the old width is held to j - 0.75 pitches
                // and the new one starts at j - 0.25. The first sample needs no holding point, as
                // the outline already stands at 1.25 pitches.
                if (j != 2 && !put(prev, y - 0.5 * p)) return false;
                if (!put(x, y)) return false;
                prev = x;
            }
        }
    }
    // After sampling, y is at N - 2.25 pitches, so the last width is held to N - 1.75; without
    // samples this point just lies on the straight outer edge.
    if (!put(prev, y + 0.5 * p)) return false;
    // The top: the thickest width and the tip.
    const double n = P.N;
    if (!put(outerLeft, oY + p * (n - 1.25)) || !put(outerLeft, oY + p * (n - 0.5)) || !put(c, oY + p * n) ||
        !put(outerRight, oY + p * (n - 0.5)) || !put(outerRight, oY + p * (n - 1.25)))
        return false;
    // Right edge, downward.
    prev = outerRight;
    y = oY + p * (n - 1.25);
    if (inner) {
        for (int32_t j = P.N - 2; j >= 2; --j) {
            const float x = rightX[steps.right[static_cast<size_t>(P.level(r, j))]];
            y = oY + p * (j + 0.25);
            if (x != prev) {
                if (j != P.N - 2 && !put(prev, y + 0.5 * p)) return false;
                if (!put(x, y)) return false;
                prev = x;
            }
        }
    }
    if (!put(prev, y - 0.5 * p)) return false;
    if (!put(outerRight, oY + 1.25 * p) || !put(outerRight, oY + 0.5 * p) || !put(c - 0.25 * p, oY - 0.3 * p))
        return false;
    closePixelplotFigure();
    ensurePointCapacity();
    return !aborted();
}

// A closed figure of the points; false when the capacity stopped the engine.
bool writeFoot(std::initializer_list<std::pair<double, double>> points) {
    startFigure();
    for (const auto& [x, y] : points) {
        appendPixelplotPoint(single(x), single(y));
        if (aborted()) return false;
    }
    closePixelplotFigure();
    ensurePointCapacity();
    return !aborted();
}

} // namespace

PixelplotSettings pixelplotSettingsFromDialog() {
    PixelplotSettings s;
    s.smallest = static_cast<float>(sf::smallScroll.value) / 10;
    s.thickest = static_cast<float>(sf::thickScroll.value) / 10;
    s.rotate = sf::rotatecheck.value == 1;
    s.mirrorHorizontal = sf::mirrorhorcheck.value == 1;
    s.mirrorVertical = sf::mirrorvertcheck.value == 1;
    s.diapositive = sf::diaposcheck.value == 1;
    return s;
}

PixelplotResult buildPixelplot() {
    return buildPixelplot(pixelplotSettingsFromDialog());
}

PixelplotResult buildPixelplot(const PixelplotSettings& settings) {
    Plot P;
    P.set = settings;
    const float s = settings.smallest, t = settings.thickest;
    const double W = render::Masterpicture.width(), H = render::Masterpicture.height();
    const float unit = store::unitCm;
    const double widthMm = W / render::bitmapScale * unit * 10, heightMm = H / render::bitmapScale * unit * 10;
    const double perBand = static_cast<double>(s) + static_cast<double>(t);
    // A 100 mm picture at 2.4 mm per band gives 41.67, rounded to 42; stepX spreads the 42 steps
    // over all its pixels, while the pitch stays 2.4 mm.
    const int16_t nx = vb::CInt(widthMm / perBand), ny = vb::CInt(heightMm / perBand);
    P.nxPic = nx;
    P.nyPic = ny;
    P.B = settings.rotate ? ny : nx;
    P.N = settings.rotate ? nx : ny;
    // Less than one band besides the frame, or no sample along a band: nothing to cut.
    if (P.B < 2 || nx < 1 || ny < 1) return PixelplotResult::tooSmall;
    P.stepX = single(W / nx);
    P.stepY = single(H / ny);
    P.p = single((t + s) / unit / 10);
    P.q = single((t - s) / 16 / unit / 10);
    P.h = single(s / 2 / unit / 10);
    P.oX = render::bitmapOriginX;
    P.oY = render::bitmapOriginY;
    P.yB = single(P.oY - 3 / unit);
    P.yT = single(P.yB + 0.3 / unit);
    const ContrastLevels levels = usableContrast();
    P.k = 255.0 / (levels.white - levels.black);
    P.black = levels.black;
    P.fivePixels = P.stepY > fivePixelStep;
    P.tabulateLevels();

    store::curRow = store::MAXPOINTER;
    // A drawing already at its capacity takes no figure.
    ensurePointCapacity();
    // vectoriseAbort is not cleared here, so a 1 left from before ends this run before it writes
    // anything.
    if (aborted()) return PixelplotResult::stopped;
    sf::clearProgress(sf::scanprogress2);
    const float p = P.p;
    // M counts pitches since the last foot and starts at -1 because the first band has none before
    // it: the first foot follows band 16 and spans bands 1 to 16, the next 16 to 31.
    int32_t M = -1;
    float c = 0;
    for (int32_t r = 1; r <= P.B - 1; ++r) {
        c = single(P.oX + static_cast<double>(p) * r);
        if (!writeBand(P, r, c)) return PixelplotResult::stopped;
        sf::progressStep(sf::scanprogress2, r, P.B - 1);
        sf::paintPassPictures();
        ++M;
        if (M == bandsPerFoot) {
            if (!writeFoot({{c - 14.0 * p, P.yT},
                            {c - 15.0 * p, P.oY - 0.1 * p},
                            {c - 15.0 * p, P.yB},
                            {c, P.yB},
                            {c - 14.0 * p, P.yT}}))
                return PixelplotResult::stopped;
            M = 0;
        }
    }
    if (M > 0) {
        if (!writeFoot({{c - (M - 1.0) * p, P.yT},
                        {c - static_cast<double>(M) * p, P.oY - 0.1 * p},
                        {c - static_cast<double>(M) * p, P.yB},
                        {c, P.yB},
                        {c - (M - 1.0) * p, P.yT}}))
            return PixelplotResult::stopped;
    }
    // The feet above have their upright under their leftmost band, so this figure adds the one
    // under the last band.
    if (!writeFoot({{c + static_cast<double>(p), P.yT}, {c, P.oY - 0.1 * p}, {c, P.yB}, {c + static_cast<double>(p), P.yT}}))
        return PixelplotResult::stopped;
    sf::finishPassPictures();
    sf::clearProgress(sf::scanprogress2);
    return PixelplotResult::written;
}

void appendPixelplotPoint(float x, float y) {
    writeRow(x, y);
    // The difference includes the marker row, so the 198th point closes the figure: marker 1000,
    // points 1001 to 1198, curRow 1199. Repeating that point under a new marker keeps the outline
    // unbroken.
    if (store::curRow - pointedit::lastLineRow <= pixelplotFigurePoints) return;
    closePixelplotFigure();
    ensurePointCapacity();
    if (aborted()) return;
    startFigure();
    writeRow(x, y);
}

void closePixelplotFigure() {
    const int32_t count = store::curRow - pointedit::lastLineRow - 1;
    store::curCount = static_cast<int16_t>(count);
    store::Row& marker = store::drawingRows[static_cast<size_t>(pointedit::lastLineRow)];
    if (count >= 2) {
        marker.y = static_cast<float>(count);
        store::MAXPOINTER = store::curRow + 3;
    } else {
        // Reached when an outline ends exactly on a 198th point, leaving only the repeated point
        // in the new figure. Both rows are zeroed, curRow stays past them and MAXPOINTER is not
        // raised.
        marker = {0.0f, 0.0f};
        store::drawingRows[static_cast<size_t>(pointedit::lastLineRow) + 1] = {0.0f, 0.0f};
    }
}

void ensurePointCapacity() {
    // At most 199 rows, a marker and 198 points, are written between two tests, so a figure
    // started at the limit still fits in the margin.
    const int32_t limit = store::MAXPUNT - pixelplotCapacityMargin;
    if (store::curRow <= limit) return;
    sf::showState(true);
    startup::reportPointLimit(kindDrawing, contextVectorise, limit);
    vectoriseAbort = 1;
}

} // namespace trace
