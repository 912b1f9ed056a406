#include "trace/contourtrace.h"

#include "files/mergeplacement.h"
#include "platform/canvas.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/runtimeerror.h"
#include "platform/vbrules.h"
#include "render/bitmapoverlay.h"
#include "shared/inputstate.h"
#include "shared/languagetexts.h"
#include "shared/mainwindowstate.h"
#include "shared/usermessage.h"
#include "store/drawingrows.h"
#include "store/segmentbuffer.h"
#include "trace/contourcorners.h"
#include "trace/edgebitmap.h"
#include "trace/scanform.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace trace {

namespace {

namespace sf = scanform;

// contourPoints: slots 0 to contourCapacity, and the two after the last point that the corner
// refinement reads.
constexpr size_t pointSlots = static_cast<size_t>(contourCapacity) + 3;
constexpr size_t cornerSlots = 801, fittedSlots = 4001, shrunkSlots = 3;
constexpr int32_t shortestContour = 7;
constexpr int32_t closingReach = 3; // pixels between a contour's end and its start that close it
constexpr int16_t textTracing = 118;
constexpr int16_t keyEsc = 27;
constexpr int32_t askYesNoSecondDefault = 514;
constexpr int16_t answerYes = 1;
constexpr int32_t pureWhite = 0xFFFFFF;
constexpr int32_t displayRed = platform::rgb(255, 0, 0), displayGreen = platform::rgb(0, 255, 0), displayBlack = 0;
// Window events are handled at most this often during the scan (at once while scripted input
// waits), and the label at most once per frame of the screen.
constexpr double pumpSeconds = 0.01;

struct StraightRow {
    int16_t threshold, spacing;
};
constexpr std::array<StraightRow, 4> straightRows = {{{100, 22}, {60, 22}, {30, 22}, {10, 14}}};
constexpr std::array<SmoothingSettings, 4> smoothRows = {
    {{1, 0.5f, 0.25f, 20}, {2, 0.5f, 0.35f, 25}, {2, 0.5f, 0.45f, 30}, {2, 0.6f, 0.55f, 40}}};

// The highest slot of contourPoints the contour before may have written: its points, the closing
// point, a closed contour's new start copied past its end (at most as many slots again) and the
// turns the refinement writes after the last point.
size_t slotsWritten = 0;
double lastPump = -1e300, lastLabelPaint = -1e300;

ContourPoint& point(int32_t k) {
    return contourPoints.at(static_cast<size_t>(k));
}

// The display-box pixel of a scan-bitmap position: nearest(v / displayScale).
int32_t displayPixel(double v) {
    const double s = displayScale;
    if (!(s > 0)) return 0;
    const double r = vb::roundHalfEven(v / s);
    if (!(r > -2147483648.0)) return std::numeric_limits<int32_t>::min();
    if (!(r < 2147483647.0)) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(r);
}

void eraseOnDisplay(int32_t x, int32_t y) {
    sf::displaybox.picture.setPixel(displayPixel(x), displayPixel(y), pureWhite);
}

void clearSlotsWritten() {
    const size_t end = std::min(slotsWritten + 1, contourPoints.size());
    std::fill(contourPoints.begin(), contourPoints.begin() + static_cast<std::ptrdiff_t>(end), ContourPoint{});
    slotsWritten = 0;
}

void noteSlotsWritten(int32_t points) {
    slotsWritten = std::max(slotsWritten, 2 * static_cast<size_t>(points) + 2);
}

// " 12" or "-12", as a number is written into a text.
std::string numberText(int32_t v) {
    const int64_t w = v;
    return (w < 0 ? "-" : " ") + std::to_string(w < 0 ? -w : w);
}

void pumpNow() {
    const double now = platform::monotonicSeconds();
    if (now - lastPump < pumpSeconds && !platform::scriptedInputWaiting()) return;
    lastPump = now;
    platform::pumpEvents();
}

// Esc pressed since the last look: asks whether to stop. True when the user stops the run.
bool userStops() {
    if (commands::lastKeyCode != keyEsc) return false;
    std::string button1, button2;
    const int16_t answer = startup::showUserMessage("abort vectorising Y/N", askYesNoSecondDefault, "", button1, button2, 0);
    commands::lastKeyCode = 0;
    return answer == answerYes;
}

void paintWhiteFrame() {
    const int32_t w = scanWidth, h = scanHeight;
    for (int32_t x = 0; x < w; ++x) {
        scanBitmap.set(x, 0, scanWhite);
        scanBitmap.set(x, h - 1, scanWhite);
    }
    for (int32_t y = 0; y < h; ++y) {
        scanBitmap.set(0, y, scanWhite);
        scanBitmap.set(w - 1, y, scanWhite);
    }
}

// The scan looks for start pixels a band of columns at a time. The black pixels of the band's
// rows 1 to scanHeight - 2 are marked first, a bit per pixel and a run of words per column,
// reading the scan bitmap row by row as it lies in memory; the scan then goes down each column's
// bits instead of down the column's bytes, which lie a whole row apart. Tracing only erases
// pixels, apart from the start pixel of the contour it traces, which the scan looks at again
// anyway: a pixel without its mark stays white until the scan has passed it, and a marked pixel
// that a contour has taken since is found white when the scan looks at it.
constexpr int32_t bandColumns = 1024, chunkBytes = 64;
std::vector<uint64_t> bandMarks; // column c of the band: words c * bandWords to (c + 1) * bandWords - 1
size_t bandWords = 0;

// Bit k set where byte k of the 64 at chunk is black.
uint64_t blackBytes(const uint8_t* chunk) {
    uint64_t found = 0;
#if defined(__SSE2__)
    const __m128i black = _mm_set1_epi8(static_cast<char>(scanBlack));
    for (int32_t q = 0; q < chunkBytes / 16; ++q) {
        const __m128i sixteen = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chunk + 16 * q));
        const auto bits = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(sixteen, black)));
        found |= static_cast<uint64_t>(bits) << (16 * q);
    }
#else
    for (int32_t k = 0; k < chunkBytes; ++k)
        found |= static_cast<uint64_t>(chunk[k] == scanBlack) << k;
#endif
    return found;
}

// Marks the black pixels of columns x0 to x0 + columns - 1 (inside the scan bitmap), rows 1 to
// h - 2; rows past the bitmap's own have none.
void markBand(int32_t x0, int32_t columns, int32_t h) {
    bandWords = static_cast<size_t>(std::max(h, 0) + 63) / 64;
    bandMarks.assign(static_cast<size_t>(columns) * bandWords, 0);
    const int32_t lastRow = std::min(h - 2, scanBitmap.height - 1);
    const size_t stride = static_cast<size_t>(scanBitmap.width);
    for (int32_t y = 1; y <= lastRow; ++y) {
        const uint8_t* row =
            scanBitmap.pixels.data() + static_cast<size_t>(y) * stride + static_cast<size_t>(x0);
        uint64_t* marks = bandMarks.data() + static_cast<size_t>(y) / 64;
        const uint64_t bit = uint64_t{1} << (y % 64);
        int32_t c = 0;
        for (; c + chunkBytes <= columns; c += chunkBytes)
            for (uint64_t found = blackBytes(row + c); found != 0; found &= found - 1)
                marks[static_cast<size_t>(c + std::countr_zero(found)) * bandWords] |= bit;
        for (; c < columns; ++c)
            if (row[c] == scanBlack) marks[static_cast<size_t>(c) * bandWords] |= bit;
    }
}

struct Pixel {
    int32_t x, y;
};

// The pixel of contour point k as the tracer took it: point 1 sits on its pixel, every other
// point half a pixel to the side of the move that reached it.
Pixel pixelOfPoint(int32_t k) {
    const ContourPoint& p = point(k);
    if (k <= 1) return {p.x / 10, p.y / 10};
    const Step s = stepOf(point(k - 1).code);
    return {(p.x + 5 * s.dy) / 10, (p.y - 5 * s.dx) / 10};
}

// The code of a move from one pixel towards another, by the signs of its steps.
int16_t codeTowards(const Pixel& from, const Pixel& to) {
    static constexpr std::array<std::array<int16_t, 3>, 3> codes = {{{6, 7, 8}, {5, 0, 1}, {4, 3, 2}}};
    const int sx = (to.x > from.x) - (to.x < from.x), sy = (to.y > from.y) - (to.y < from.y);
    return codes[static_cast<size_t>(sy + 1)][static_cast<size_t>(sx + 1)];
}

// A contour whose follower stopped at a dead end, away from its start, goes back to the start
// over pixels it has taken: from its last pixel to the earliest one beside it, then back along
// the contour's first pixels. A line one pixel wide becomes its outline there and back; an
// outline whose way home its own first pixels took closes along them. Without room in the
// table it stays as it is.
void walkBackToStart(int32_t& x, int32_t& y) {
    const int32_t n = contourPointCount;
    int32_t k = n - 1;
    for (int32_t j = 1; j < n - 1; ++j) {
        const Pixel p = pixelOfPoint(j);
        if (std::abs(p.x - x) <= 1 && std::abs(p.y - y) <= 1) {
            k = j;
            break;
        }
    }
    if (n + k > contourPointLimit) return;
    std::vector<Pixel> way;
    way.reserve(static_cast<size_t>(k));
    for (int32_t j = k; j >= 1; --j)
        way.push_back(pixelOfPoint(j));
    Pixel at{x, y};
    for (const Pixel& to : way) {
        const int16_t code = codeTowards(at, to);
        if (code == 0) continue;
        ++contourPointCount;
        point(contourPointCount - 1).code = code;
        storeContourPoint(code, to.x, to.y);
        at = to;
    }
    x = at.x;
    y = at.y;
}

} // namespace

std::vector<ContourPoint> contourPoints;
std::vector<int32_t> contourCorners;
std::vector<FittedPoint> fittedPoints;
int32_t contourPointCount = 0;
int32_t contourStartX = 0, contourStartY = 0;
int32_t scanWidth = 0, scanHeight = 0;
int16_t straightThreshold = straightRows[2].threshold, knotSpacing = straightRows[2].spacing;
SmoothingSettings smoothingSettings = smoothRows[1];
ContourProcessor contourProcessor = processContour;

void resetContourTrace() {
    contourPoints.clear();
    contourCorners.clear();
    fittedPoints.clear();
    contourPointCount = 0;
    contourStartX = contourStartY = 0;
    scanWidth = scanHeight = 0;
    straightThreshold = straightRows[2].threshold;
    knotSpacing = straightRows[2].spacing;
    smoothingSettings = smoothRows[1];
    slotsWritten = 0;
    std::vector<uint64_t>().swap(bandMarks);
    lastPump = lastLabelPaint = -1e300;
    contourProcessor = processContour;
}

ContourPoint& contourPointAt(int32_t k) {
    if (k < 0 || static_cast<size_t>(k) >= contourPoints.size()) platform::raiseError(platform::errSubscript);
    return contourPoints[static_cast<size_t>(k)];
}

Step stepOf(int code) {
    static constexpr std::array<Step, 9> steps = {
        {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}}};
    return code >= 1 && code <= 8 ? steps[static_cast<size_t>(code)] : Step{0, 0};
}

int16_t normalisedCode(int code) {
    code %= 8;
    return static_cast<int16_t>(code < 1 ? code + 8 : code);
}

int16_t reverseCode(int code) {
    return normalisedCode(code - 4);
}

void loadVectoriseSettings() {
    contourPoints.assign(pointSlots, ContourPoint{});
    contourCorners.assign(cornerSlots, 0);
    fittedPoints.assign(fittedSlots, FittedPoint{});
    slotsWritten = 0;
    store::recountUsedRows();
    store::curRow = store::MAXPOINTER - 3;
    files::importOffsetX = render::bitmapOriginX;
    files::importOffsetY = render::bitmapOriginY;
    vectoriseAbort = 0;
    if (render::bitmapScale == 0.0f) platform::raiseError(platform::errDivisionByZero);
    files::importScale = 1.0f / render::bitmapScale;
    for (size_t i = 0; i < straightRows.size(); ++i)
        if (sf::scanstraightOption[i].value) {
            straightThreshold = straightRows[i].threshold;
            knotSpacing = straightRows[i].spacing;
        }
    for (size_t i = 0; i < smoothRows.size(); ++i)
        if (sf::smoothOption[i].value) smoothingSettings = smoothRows[i];
    scanWidth = scanBitmap.width;
    scanHeight = scanBitmap.height;
}

void traceAllContours() {
    sf::vectorisebutton.enabled = false;
    sf::clearProgress(sf::scanprogress);
    sf::showState(true);
    paintWhiteFrame();
    const int32_t w = scanWidth, h = scanHeight;
    // The columns the scan looks at that the scan bitmap has: 1 to markedEnd - 1.
    const int32_t markedEnd = std::min(w - 1, scanBitmap.width);
    int32_t bandStart = 0, bandEnd = 0; // the columns marked: bandStart to bandEnd - 1
    std::optional<int32_t> barStroked;
    for (int32_t x = 1; x <= w - 2; ++x) {
        const std::optional<int32_t> bar = sf::progressPixel(sf::scanprogress, x, w);
        if (bar && bar != barStroked) sf::progressStroke(sf::scanprogress, *bar);
        barStroked = bar;
        sf::paintPassPictures();
        pumpNow();
        if (userStops()) {
            vectoriseAbort = 1;
            break;
        }
        if (x >= markedEnd) continue;
        if (x >= bandEnd) {
            bandStart = x;
            bandEnd = std::min(x + bandColumns, markedEnd);
            markBand(bandStart, bandEnd - bandStart, h);
        }
        const uint64_t* marks = bandMarks.data() + static_cast<size_t>(x - bandStart) * bandWords;
        // From the bottom of the column up: the highest marked row of each word first.
        for (size_t word = bandWords; word-- > 0 && vectoriseAbort != 1;) {
            for (uint64_t left = marks[word]; left != 0 && vectoriseAbort != 1;) {
                const int bit = 63 - std::countl_zero(left);
                left &= ~(uint64_t{1} << bit);
                const int32_t y = static_cast<int32_t>(word * 64) + bit;
                // A start pixel that its trace left black starts another contour.
                while (scanBitmap.at(x, y) == scanBlack) {
                    int32_t tx = x, ty = y;
                    traceContour(tx, ty);
                    if (vectoriseAbort == 1) break;
                }
            }
        }
        if (vectoriseAbort == 1) break;
    }
    sf::finishPassPictures();
    sf::clearProgress(sf::scanprogress);
    sf::vectorisebutton.enabled = true;
    commands::bitmapmenuitem.at(2).checked = true;
    commands::bitmapmenuitem.at(3).checked = false;
    sf::showState(true);
}

void releaseVectoriseArrays() {
    std::vector<uint64_t>().swap(bandMarks);
    contourPoints.assign(shrunkSlots, ContourPoint{});
    contourCorners.assign(shrunkSlots, 0);
    fittedPoints.assign(shrunkSlots, FittedPoint{});
    slotsWritten = 0;
    store::MAXPOINTER = store::curRow + 3;
    store::MAXZOEK = store::curRow + 150;
}

void traceContour(int32_t& x, int32_t& y) {
    clearSlotsWritten();
    contourStartX = x;
    contourStartY = y;
    scanBitmap.set(x, y, scanWhite);
    eraseOnDisplay(x, y);
    contourPointCount = 1;
    point(1) = {10 * x, 10 * y, 0, 0};
    noteSlotsWritten(1);
    int16_t dir = startDirection(x, y);
    followContour(dir, x, y);
    if (contourPointCount < shortestContour) {
        x = contourStartX;
        y = contourStartY;
        return;
    }
    // A follower that gave up short of the table's end has been round the contour as far as it
    // goes: far from the start, it comes back over its own pixels.
    if (contourPointCount <= contourPointLimit &&
        (std::abs(contourStartX - x) > closingReach || std::abs(contourStartY - y) > closingReach))
        walkBackToStart(x, y);
    const int32_t n = contourPointCount;
    point(n).code = 0;
    if (x == contourStartX && y == contourStartY) {
        // The follower took the start pixel again as its last point: point 1 becomes point n.
        const int16_t c = point(n - 1).code;
        contourPointCount = 1;
        storeContourPoint(c, contourStartX, contourStartY);
        contourPointCount = n;
    } else if (std::abs(contourStartX - x) <= closingReach && std::abs(contourStartY - y) <= closingReach) {
        // Closed by one added point on the start pixel.
        const int16_t c = point(n - 1).code;
        contourPointCount = n + 1;
        storeContourPoint(c, contourStartX, contourStartY);
        point(n).code = c;
        contourPointCount = 1;
        storeContourPoint(c, contourStartX, contourStartY);
        contourPointCount = n + 1;
    }
    noteSlotsWritten(contourPointCount);
    contourProcessor();
    sf::commlabel.caption = startup::languageText(textTracing) + "  " + numberText(store::curRow);
    const double now = platform::monotonicSeconds();
    if (now - lastLabelPaint >= platform::screenFrameSeconds) {
        lastLabelPaint = now;
        sf::showState(true);
    }
    x = contourStartX;
    y = contourStartY;
}

int16_t startDirection(int32_t x, int32_t y) {
    std::array<int, 8> in{};
    for (int k = 0; k < 8; ++k) {
        const Step s = stepOf(k + 1);
        in[static_cast<size_t>(k)] =
            (render::Masterpicture.getPixel(x + s.dx, y + s.dy) & pureWhite) != pureWhite ? 1 : 0;
    }
    const auto mod8 = [](int j) { return ((j % 8) + 8) % 8; };
    int i = 1;
    for (int k = 0; k < 8; ++k)
        if (in[static_cast<size_t>(k)] == 0) {
            i = k;
            break;
        }
    int e = 0, b = 0;
    for (int j = i + 1; j <= i + 7; ++j)
        if (in[static_cast<size_t>(mod8(j))] == 1) {
            e = mod8(j);
            break;
        }
    for (int j = i - 1; j >= i - 7; --j)
        if (in[static_cast<size_t>(mod8(j))] == 1) {
            b = mod8(j);
            break;
        }
    // The middle of the arc of inside neighbours from e round to b.
    double v = e;
    int c = e;
    do {
        c = c == 7 ? 0 : c + 1;
        v += 0.5;
    } while (c != b);
    int r = static_cast<int>(vb::roundHalfEven(v + 1));
    if (r > 8) r -= 8;
    r += 2;
    if (r > 8) r -= 8;
    if (r < 1) r += 8;
    return static_cast<int16_t>(r);
}

void followContour(int16_t& dir, int32_t& x, int32_t& y) {
    int16_t stage = 1;
    int32_t sx = x, sy = y;
    dir = static_cast<int16_t>(dir + 2);
    for (;;) {
        const int32_t n = contourPointCount;
        if (n > contourPointLimit) return;
        if (stage > 8) {
            if (n < 4) return;
            // The searches that bridge a gap: around a pixel one step back along the contour,
            // one forward past its end, two back, two forward, three back, three forward.
            const auto back = [&](int32_t k) {
                const int16_t r = reverseCode(point(k).code);
                stepInDirection(r, x, y);
                return r;
            };
            const auto forward = [&](int times) {
                const int16_t c = point(n - 1).code;
                for (int t = 0; t < times; ++t)
                    stepInDirection(c, x, y);
                return c;
            };
            bool searchMoved = true;
            switch (stage) {
            case 9:
                sx = x;
                sy = y;
                dir = static_cast<int16_t>(back(n - 1) + 2);
                stage = 11;
                break;
            case 19:
                x = sx;
                y = sy;
                dir = static_cast<int16_t>(forward(1) + 2);
                stage = 21;
                break;
            case 29:
                x = sx;
                y = sy;
                back(n - 1);
                dir = static_cast<int16_t>(back(n - 2) + 2);
                stage = 31;
                break;
            case 39:
                x = sx;
                y = sy;
                dir = static_cast<int16_t>(forward(2) + 2);
                stage = 41;
                break;
            case 49:
                x = sx;
                y = sy;
                back(n - 1);
                back(n - 2);
                dir = static_cast<int16_t>(back(n - 3) + 2);
                stage = 51;
                break;
            case 59:
                x = sx;
                y = sy;
                dir = static_cast<int16_t>(forward(3) + 2);
                stage = 61;
                break;
            case 69:
                x = sx;
                y = sy;
                dir = point(n - 1).code;
                return;
            default:
                searchMoved = false;
                break;
            }
            if (searchMoved) continue;
        }
        dir = normalisedCode(dir);
        const Step s = stepOf(dir);
        const int32_t cx = x + s.dx, cy = y + s.dy;
        takeContourPixel(dir, cx, cy, stage);
        if (stage == 0) {
            x = cx;
            y = cy;
            dir = static_cast<int16_t>(dir + 2);
            stage = 1;
        } else {
            dir = static_cast<int16_t>(dir - 1);
        }
    }
}

void stepInDirection(int16_t code, int32_t& x, int32_t& y) {
    const Step s = stepOf(code);
    x += s.dx;
    y += s.dy;
    if (x < 1) x = 1;
    if (x > scanWidth - 2) x = scanWidth - 2;
    if (y < 1) y = 1;
    if (y > scanHeight - 2) y = scanHeight - 2;
}

void takeContourPixel(int16_t code, int32_t x, int32_t y, int16_t& misses) {
    if (scanBitmap.at(x, y) != scanBlack) {
        ++misses;
        return;
    }
    misses = 0;
    scanBitmap.set(x, y, scanWhite);
    eraseOnDisplay(x, y);
    ++contourPointCount;
    noteSlotsWritten(contourPointCount);
    point(contourPointCount - 1).code = code;
    // From the seventh point on the follower may come back to the start and close the contour.
    if (contourPointCount == shortestContour) scanBitmap.set(contourStartX, contourStartY, scanBlack);
    storeContourPoint(code, x, y);
}

void storeContourPoint(int16_t code, int32_t x, int32_t y) {
    if (code < 1 || code > 8) return;
    const Step s = stepOf(code);
    ContourPoint& p = point(contourPointCount);
    p.x = 10 * x - 5 * s.dy;
    p.y = 10 * y + 5 * s.dx;
}

void plotDisplayPoint(float x, float y) {
    platform::Canvas& d = sf::displaybox.picture;
    const int32_t px = displayPixel(x), py = displayPixel(y);
    d.setPixel(px, py, d.penColour);
    d.currentX = px;
    d.currentY = py;
}

void plotDisplayLine(float x, float y, int16_t kind) {
    platform::Canvas& d = sf::displaybox.picture;
    const int32_t colour = kind == 2 ? displayRed : kind == 1 ? displayGreen : displayBlack;
    d.lineTo(displayPixel(x), displayPixel(y), colour);
}

} // namespace trace
