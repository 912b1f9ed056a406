#include "import/cad/designcadjoins.h"

#include "import/cad/designcadelement.h"
#include "platform/dialogs.h"
#include "platform/runtimeerror.h"
#include "render/segmentrenderer.h"
#include "shared/messages.h"
#include "shared/smallhelpers.h"
#include "shared/view.h"
#include "store/segmentbuffer.h"

#include <cmath>

namespace cad {

namespace {

using store::Row;

constexpr float meetingDistance = 0.1f;
constexpr int16_t arcOrBezier = -3;
constexpr int16_t eraseColour = -1;
constexpr int16_t arcColour = -103;
constexpr int32_t outlineEndRow = 6;
// A polyline of this many points or more is never appended; joined ones hold at most 200.
constexpr int32_t joinedPointsBelow = 181;
constexpr int32_t joinedPointsAtMost = 200;
constexpr float bezierPoints = 5;
constexpr float fourPointArc = 4;
constexpr float threePointArc = 3;
// The angle constants of the arc's middle, as the import has always used them.
constexpr double pi = 3.141593;
constexpr double halfPi = 1.5707965;
constexpr double twoPi = 6.283186;

const std::string multiArcMark = "!";
const std::string controlsMark = ".";
const std::string skippedText = "text in file, skipped: ";

Row& at(std::span<Row> rows, int32_t r) {
    return rows[static_cast<size_t>(r)];
}

void clearRows(std::span<Row> rows, int32_t from, int32_t to) {
    for (int32_t r = from; r <= to; ++r) at(rows, r) = {0.0f, 0.0f};
}

// The angle of canvas point p about c as the arc's middle measures it (pi plus the angle on the
// drawing).
double angleAbout(const Row& c, const Row& p) {
    const double dx = static_cast<double>(p.x) - c.x, dy = static_cast<double>(p.y) - c.y;
    if (dy == 0) return dx > 0 ? pi : 0.0;
    double a = std::atan(dx / dy) + halfPi;
    if (dy < 0) a += pi;
    return a;
}

// A canvas point back in drawing units.
Row drawingPoint(const Row& canvas) {
    return {(canvas.x - render::offX) / render::zoom, (render::offY - canvas.y) / render::zoom};
}

// Turns the last arc or Bezier round: its ends change places, and a Bezier's controls.
void reverseLastArc(std::span<Row> rows, const DesignCadChain& chain) {
    commands::swapValues(at(rows, chain.lastArcStartRow), at(rows, chain.lastArcEndRow));
    if (at(rows, chain.lastArcStartRow - 1).y == bezierPoints)
        commands::swapValues(at(rows, chain.lastArcStartRow + 1), at(rows, chain.lastArcEndRow - 1));
}

bool hasLastArc(const DesignCadChain& chain) {
    return chain.lastArcEndRow != 0;
}

} // namespace

bool designCadPointsMeet(const Row& a, const Row& b) {
    return std::fabs(a.x - b.x) < meetingDistance && std::fabs(a.y - b.y) < meetingDistance;
}

void completeDesignCadBezier(std::span<Row> rows) {
    const int32_t end = store::curRow; // E
    const int32_t marker = end - bezierElementPoints;
    if (marker < 0 || static_cast<size_t>(end) + 1 >= rows.size()) platform::raiseError(platform::errSubscript);
    at(rows, end + 1) = at(rows, end);     // E moves one row on
    at(rows, end) = at(rows, end - 1);     // C2 again, in the middle slot
    at(rows, marker).y = static_cast<float>(bezierElementPoints + 1);
    store::curRow = end + 1;
    store::segmentBuf[4] = store::segmentBuf[3];
    store::segmentBuf[3] = store::segmentBuf[2];
    store::curCount = bezierElementPoints;
}

int32_t joinDesignCadPolyline(std::span<Row> rows, DesignCadChain& chain, int32_t first, bool pairs) {
    const int32_t end = store::curRow;
    const int32_t newLastIndex = store::curCount;
    const bool joins = !pairs && chain.lastPolylineJoinable && newLastIndex < joinedPointsBelow - 1 &&
                       end > store::firstFigureRow && chain.lastPolylineEndRow + 2 == first &&
                       newLastIndex + chain.lastPolylineLastIndex < joinedPointsAtMost &&
                       designCadPointsMeet(at(rows, first), at(rows, chain.lastPolylineEndRow));
    int32_t start = first;
    if (joins) {
        // The new marker and first point give way to the points after them.
        for (int32_t r = first + 1; r <= end; ++r) at(rows, r - 2) = at(rows, r);
        clearRows(rows, end - 1, end);
        store::curRow = end - 2;
        store::curCount = static_cast<int16_t>(newLastIndex + chain.lastPolylineLastIndex);
        const int32_t marker = chain.lastPolylineEndRow - chain.lastPolylineLastIndex - 1;
        at(rows, marker).y = static_cast<float>(store::curCount + 1);
        start = marker + 1;
    }
    chain.lastPolylineEndRow = store::curRow;
    chain.lastPolylineLastIndex = store::curCount;
    // The outline and pairs never take a polyline after them.
    chain.lastPolylineJoinable = !pairs && start - 1 != 1;
    return start;
}

void snapDesignCadStart(std::span<Row> rows, DesignCadChain& chain, int32_t first) {
    const int32_t previous = first - 2;
    if (first - 1 == 1 || previous < chain.firstRow) return; // the sheet frame; no row of this import
    Row& start = at(rows, first);
    if (designCadPointsMeet(start, at(rows, previous))) {
        start = at(rows, previous);
    } else if (hasLastArc(chain) && first == chain.lastArcEndRow + 2 &&
               designCadPointsMeet(start, at(rows, chain.lastArcStartRow))) {
        reverseLastArc(rows, chain);
        start = at(rows, previous);
    }
}

void designCadArcMidPoint() {
    const Row s = store::segmentBuf[0], c = store::segmentBuf[1], e = store::segmentBuf[2];
    if (s.x == e.x && s.y == e.y) {
        store::segmentBuf[1] = {2.0f * c.x - s.x, 2.0f * c.y - s.y};
        return;
    }
    const double from = angleAbout(c, s);
    double sweep = angleAbout(c, e) - from;
    if (sweep < 0) sweep += twoPi;
    double m = from + sweep / 2.0;
    if (m > twoPi) m -= twoPi;
    const double r = std::hypot(static_cast<double>(s.x) - c.x, static_cast<double>(s.y) - c.y);
    store::segmentBuf[1] = {static_cast<float>(c.x - r * std::cos(m)), static_cast<float>(c.y + r * std::sin(m))};
}

bool completeDesignCadArc(std::span<Row> rows, DesignCadChain& chain, int32_t first) {
    const int32_t stored = store::curRow;
    if (stored - first + 1 < centreArcElementPoints) {
        clearRows(rows, first - 1, stored);
        store::curRow = first - 2;
        return false;
    }
    // Start, centre, end; the centre gives way to the middle.
    const Row centreCanvas = store::segmentBuf[0];
    store::segmentBuf[0] = store::segmentBuf[1];
    store::segmentBuf[1] = centreCanvas;
    designCadArcMidPoint();
    const Row middle = drawingPoint(store::segmentBuf[1]);
    if (!std::isfinite(middle.x) || !std::isfinite(middle.y)) platform::raiseError(platform::errOverflow);

    at(rows, first) = at(rows, first + 1);
    at(rows, first + 1) = middle;
    const int32_t marker = first - 1, end = first + 2;
    at(rows, marker).y = threePointArc;
    clearRows(rows, end + 1, stored); // points the arc does not take
    store::curRow = end;
    store::curCount = centreArcElementPoints - 1;
    store::curType = arcOrBezier;
    int16_t colour = arcColour;
    render::drawBufferedSegment(colour);

    // Turned to chain: the start onto the row before, else the end, else (directly after the
    // last arc) onto that arc turned round.
    chain.arcReversed = false;
    const int32_t previous = first - 2;
    const bool hasPrevious = previous >= chain.firstRow;
    const auto meetsPrevious = [&] { return hasPrevious && designCadPointsMeet(at(rows, first), at(rows, previous)); };
    const auto meetsLastArc = [&] { return designCadPointsMeet(at(rows, first), at(rows, chain.lastArcStartRow)); };
    const auto snap = [&] { at(rows, first) = at(rows, previous); };
    if (meetsPrevious()) {
        snap();
    } else {
        chain.arcReversed = true;
        commands::swapValues(at(rows, first), at(rows, end));
        if (meetsPrevious()) {
            snap();
        } else if (hasLastArc(chain) && marker == chain.lastArcEndRow + 1) {
            if (meetsLastArc()) {
                reverseLastArc(rows, chain);
                snap();
            } else {
                chain.arcReversed = false;
                commands::swapValues(at(rows, first), at(rows, end));
                if (meetsLastArc()) {
                    reverseLastArc(rows, chain);
                    snap();
                }
            }
        }
    }
    chain.lastArcStartRow = first;
    chain.lastArcEndRow = end;
    return true;
}

DesignCadMark applyDesignCadMark(std::span<Row> rows, DesignCadChain& chain, int32_t c, int32_t count,
                                 const std::string& text) {
    const int32_t written = c + 1 + count; // the element's last row
    if (text != controlsMark) {
        clearRows(rows, c + 1, written);
        store::curRow = c;
        if (text == multiArcMark) {
            multiArcMarkRow = c;
            return DesignCadMark::multiArc;
        }
        platform::messageBox(skippedText + shownFileText(text), commands::programTitle, platform::buttonsOk);
        return DesignCadMark::text;
    }
    // The three-point arc by centre that ends in row c.
    const int32_t marker = c - 3;
    if (marker < chain.firstRow || chain.lastArcEndRow != c || chain.lastArcStartRow != c - 2 ||
        at(rows, marker).x != arcOrBezier || at(rows, marker).y != threePointArc) {
        clearRows(rows, c + 1, written);
        store::curRow = c;
        return DesignCadMark::notAfterArc;
    }
    store::curType = arcOrBezier;
    int16_t erase = eraseColour;
    render::drawBufferedSegment(erase);

    const Row s = at(rows, c - 2), m = at(rows, c - 1), e = at(rows, c);
    Row q1 = at(rows, c + 2), q2 = at(rows, c + 3);
    const bool arc = q1.x == q2.x && q1.y == q2.y;
    int32_t last = 0;
    if (arc) {
        at(rows, c) = q1;
        at(rows, c + 1) = e;
        at(rows, marker).y = fourPointArc;
        last = c + 1;
    } else {
        if (chain.arcReversed) commands::swapValues(q1, q2);
        at(rows, c - 1) = q1;
        at(rows, c) = m;
        at(rows, c + 1) = q2;
        at(rows, c + 2) = e;
        at(rows, marker).y = bezierPoints;
        last = c + 2;
    }
    clearRows(rows, last + 1, written);
    chain.lastArcStartRow = c - 2;
    chain.lastArcEndRow = last;
    // Drawn again in its new form; the Bezier's middle takes the curve's point at one half when
    // the drawing computed the curve.
    store::curRow = marker;
    try {
        store::loadCurrentSegment();
        const Row loaded = store::segmentBuf[2];
        int16_t colour = arcColour;
        render::drawBufferedSegment(colour);
        const Row drawn = store::segmentBuf[2];
        if (!arc && (drawn.x != loaded.x || drawn.y != loaded.y)) {
            const Row middle = drawingPoint(drawn);
            if (std::isfinite(middle.x) && std::isfinite(middle.y)) at(rows, c) = middle;
        }
    } catch (const platform::RuntimeError& error) {
        // A form that cannot be drawn is not kept: the arc stays as it was.
        chain.drawError = error.number();
        at(rows, c - 2) = s;
        at(rows, c - 1) = m;
        at(rows, c) = e;
        at(rows, marker).y = threePointArc;
        clearRows(rows, c + 1, written);
        chain.lastArcEndRow = c;
        last = c;
    }
    store::curRow = last;
    return DesignCadMark::controls;
}

} // namespace cad
