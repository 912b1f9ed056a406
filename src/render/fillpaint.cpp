#include "render/fillpaint.h"

#include "platform/runtimeerror.h"
#include "platform/vbrules.h"
#include "render/movedirection.h"
#include "render/pens.h"
#include "render/segmentrenderer.h"
#include "store/figurebox.h"
#include "store/finders.h"
#include "store/segmentbuffer.h"
#include "render/glyphoffsets.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace render {

using platform::tekening;
using store::Row;
using store::segmentBuf;

FillQueue fillQueueUp;
FillQueue fillQueueDown;
std::array<platform::CanvasPoint, innerOutlineLast + 1> innerOutlinePoints{};
int16_t innerOutlineCount = 0;

void resetFillPaint() {
    fillQueueUp.fill(FillSpan{});
    fillQueueDown.fill(FillSpan{});
    innerOutlinePoints.fill({0, 0});
    innerOutlineCount = 0;
}

// ---- The span queues

void FillQueue::fill(const FillSpan& span) {
    spans.assign(static_cast<size_t>(fillQueueLast) + 1, span);
    clearIndices();
}

FillSpan& FillQueue::operator[](size_t k) {
    if (k >= spans.size()) platform::raiseError(platform::errSubscript);
    return spans[k];
}

void FillQueue::clearIndices() {
    write = 0;
    read = 0;
    taken = 0;
}

void FillQueue::push(const FillSpan& span) {
    const auto size = static_cast<int32_t>(spans.size());
    if ((write + 1) % size == read) {
        // Full: unroll the ring into one twice as large, oldest span first.
        std::vector<FillSpan> grown(static_cast<size_t>(size) * 2);
        int32_t n = 0;
        for (int32_t k = read; k != write; k = (k + 1) % size)
            grown[static_cast<size_t>(n++)] = spans[static_cast<size_t>(k)];
        spans.swap(grown);
        read = 0;
        write = n;
    }
    spans[static_cast<size_t>(write)] = span;
    write = (write + 1) % static_cast<int32_t>(spans.size());
}

FillSpan FillQueue::pop() {
    const FillSpan span = spans[static_cast<size_t>(read)];
    read = (read + 1) % static_cast<int32_t>(spans.size());
    ++taken;
    return span;
}

// ---- The flood fill

namespace {

// The pixels the flood may read and paint: the figure's screen box, and never beyond the canvas
// picture, where nothing can be painted and an unpainted pixel would be queued again and again.
struct FillBounds {
    int32_t xmin, xmax, ymin, ymax;
};

FillBounds fillBounds() {
    const store::FigureScreenBox& b = store::figureScreenBox;
    return {std::max(b.xmin, 0), std::min(b.xmax, tekening.width() - 1), std::max(b.ymin, 0),
            std::min(b.ymax, tekening.height() - 1)};
}

// A pixel stops the flood when it has either stop colour, or the colour the flood itself
// leaves: a fill colour with bits beyond the 24 colour bits would otherwise never read back as
// painted, and the flood would not end.
bool isStop(int32_t pixel) {
    return pixel == fillColour || pixel == borderColour || pixel == (fillColour & 0xFFFFFF);
}

bool isFillable(int32_t x, int32_t y) {
    return !isStop(tekening.getPixel(x, y));
}

// Paints pixels left..right of row y in the fill colour with the copy pen: under another pen
// mode the painted pixels would not take the stop colour and the flood would never end.
void paintRun(int32_t left, int32_t right, int32_t y) {
    const int16_t keptMode = tekening.drawMode;
    const int16_t keptStyle = tekening.drawStyle;
    tekening.drawMode = platform::drawModeCopyPen;
    tekening.drawStyle = platform::drawStyleSolid;
    tekening.line(left, y, right + 1, y, fillColour);
    tekening.drawMode = keptMode;
    tekening.drawStyle = keptStyle;
}

// The refreshes that show a long flood's progress: after the 100th and the 200th span of each
// 256 taken from a queue.
void showProgress(const FillQueue& queue) {
    const int64_t lap = queue.taken % fillQueueLast;
    if (lap == 100 || lap == 200) tekening.refresh();
}

// Fills the runs of row y touching columns l..r; continuation goes on one queue (row y + ahead),
// overhangs go back on the other (row y - ahead).
void fillSpans(int32_t l, int32_t r, int32_t y, int32_t ahead, FillQueue& onward, FillQueue& back) {
    const FillBounds b = fillBounds();
    if (y < b.ymin || y > b.ymax) return;
    const int32_t r0 = r;
    int32_t x = std::max(l, b.xmin);
    const int32_t last = std::min(r, b.xmax);
    while (true) {
        while (x <= last && !isFillable(x, y))
            ++x;
        if (x > last) return;
        int32_t left = 0, right = 0;
        findFillSpan(x, y, left, right);
        paintRun(left, right, y);
        const int32_t behind = y - ahead;
        if (behind >= b.ymin && behind <= b.ymax) {
            // An overhang of one pixel needs no look: beside a queued span lies either the stop
            // pixel that ended its source run or a pixel of that run, already painted.
            if (left < l - 1) back.push({left, l - 1, behind});
            if (right > r0 + 1) back.push({r0 + 1, right, behind});
        }
        const int32_t next = y + ahead;
        if (next >= b.ymin && next <= b.ymax) onward.push({left, right, next});
        if (right >= r0 - 1) return;
        // Column right + 1 stopped the run; the rest of the span follows it.
        l = right + 1;
        x = right + 2;
    }
}

} // namespace

void findFillSpan(int32_t x, int32_t y, int32_t& left, int32_t& right) {
    const FillBounds b = fillBounds();
    int32_t c = x;
    while (c >= b.xmin && isFillable(c, y))
        --c;
    left = c + 1;
    c = x;
    while (c <= b.xmax && isFillable(c, y))
        ++c;
    right = c - 1;
}

void fillSpansUp(int32_t left, int32_t right, int32_t y) {
    fillSpans(left, right, y, -1, fillQueueUp, fillQueueDown);
}

void fillSpansDown(int32_t left, int32_t right, int32_t y) {
    fillSpans(left, right, y, 1, fillQueueDown, fillQueueUp);
}

void floodFillAt(int32_t x, int32_t y) {
    fillQueueUp.clearIndices();
    fillQueueDown.clearIndices();
    const FillBounds b = fillBounds();
    if (x < b.xmin || x > b.xmax || y < b.ymin || y > b.ymax) return;
    if (!isFillable(x, y)) return;

    tekening.penColour = fillColour;
    int32_t left = 0, right = 0;
    findFillSpan(x, y, left, right);
    paintRun(left, right, y);
    if (y - 1 >= b.ymin) fillQueueUp.push({left, right, y - 1});
    if (y + 1 <= b.ymax) fillQueueDown.push({left, right, y + 1});

    // One span of each queue in turn, the upper one first, until both are empty.
    while (!fillQueueUp.empty() || !fillQueueDown.empty()) {
        if (!fillQueueUp.empty()) {
            const FillSpan s = fillQueueUp.pop();
            fillSpansUp(s.left, s.right, s.y);
            showProgress(fillQueueUp);
        }
        if (!fillQueueDown.empty()) {
            const FillSpan s = fillQueueDown.pop();
            fillSpansDown(s.left, s.right, s.y);
            showProgress(fillQueueDown);
        }
    }
    tekening.refresh();
}

// ---- Painting a figure

namespace {

constexpr float largestSize = 1.3f;   // the size measure's cap; figures this size get no inner outline
constexpr float smallestSize = 0.35f; // smaller figures get no seeds and no flood
constexpr float cornerEdge = 3.5f;    // edges longer than this get a corner seed
constexpr float shortEdge = 2.0f;     // edges this short or shorter have no direction
constexpr int32_t edgeSeedEdge = 20;  // polyline edges longer than this get seeds along them
constexpr double innerOffset = 1.4;   // pixels from the edge to the inner outline
constexpr double circleAxisSeed = 0.48;
constexpr double circleDiagonalSeed = 0.339;
constexpr int32_t circleSeedRoom = 490;

double clamp1(double v) {
    if (std::fabs(v) <= 1.0) return v;
    return v > 0.0 ? 1.0 : -1.0;
}

// The walk over a figure's points while seeds are laid.
struct SeedWalk {
    float size = 0.0f;
    bool innerOutline = false;
    bool started = false;
    Row p;              // the previous point
    int16_t pIndex = 0; // its index in segmentBuf
    Row firstEdgeEnd;   // where the figure's first edge ends
};

int32_t manhattan(const Row& p, const Row& q) {
    return vb::CLng(static_cast<double>(std::fabs(q.x - p.x) + std::fabs(q.y - p.y)));
}

void addInnerOutlineEdge(const Row& p, const Row& q, float a) {
    const double ox = clamp1(innerOffset * std::cos(static_cast<double>(a)));
    const double oy = clamp1(-innerOffset * std::sin(static_cast<double>(a)));
    if (innerOutlineCount > innerOutlineRoom) innerOutlineCount = innerOutlineRoom;
    innerOutlinePoints[static_cast<size_t>(innerOutlineCount++)] = {vb::CLng(p.x + ox), vb::CLng(p.y + oy)};
    innerOutlinePoints[static_cast<size_t>(innerOutlineCount++)] = {vb::CLng(q.x + ox), vb::CLng(q.y + oy)};
}

// A figure that is one whole-circle arc: a seed at its centre and, when it is not tiny, eight
// more on the axes and diagonals.
void addCircleSeeds(const Row& p, const Row& q) {
    const double cx = (static_cast<double>(p.x) + q.x) / 2.0, cy = (static_cast<double>(p.y) + q.y) / 2.0;
    text::addSeedPoint(static_cast<float>(cx), static_cast<float>(cy));
    if (manhattan(p, q) <= 10) return;
    const double d = vb::CLng(std::hypot(static_cast<double>(q.x - p.x), static_cast<double>(q.y - p.y)));
    if (text::glyphOffsetCount > circleSeedRoom) text::glyphOffsetCount = circleSeedRoom;
    const double axis = circleAxisSeed * d, diagonal = circleDiagonalSeed * d;
    const double offsets[8][2] = {{0, axis},
                                  {0, -axis},
                                  {axis, 0},
                                  {-axis, 0},
                                  {diagonal, diagonal},
                                  {diagonal, -diagonal},
                                  {-diagonal, diagonal},
                                  {-diagonal, -diagonal}};
    for (const auto& o : offsets)
        text::addSeedPoint(static_cast<float>(cx + o[0]), static_cast<float>(cy + o[1]));
}

// One edge p -> q of the figure: inner outline, edge seeds and the seed of the corner at p.
void visitEdge(SeedWalk& w, const Row& q, int16_t qIndex) {
    float a = 0.0f;
    plot::directionAngleSigned(w.p.x, w.p.y, q.x, q.y, a);
    const int32_t d = manhattan(w.p, q);
    if (w.innerOutline) addInnerOutlineEdge(w.p, q, a);
    if (d > edgeSeedEdge && store::curType == -2) text::addEdgeSeeds(w.p, q, d, a, w.size);

    const float previous = text::previousEdgeAngle;
    if (previous < text::noDirection) {
        if (static_cast<float>(d) > cornerEdge)
            text::addSegmentOffsetPoints(d, w.pIndex, a, w.size);
        else if (static_cast<float>(d) <= shortEdge)
            a = text::edgeTooShort;
    } else if (previous == text::noEdgeYet) {
        w.firstEdgeEnd = q;
        text::firstEdgeAngle = static_cast<float>(d) > cornerEdge ? a : text::noEdgeYet;
    } else if (previous == text::edgeTooShort && static_cast<float>(d) <= shortEdge) {
        a = text::edgeTooShort;
    }
    text::previousEdgeAngle = a;
    w.p = q;
    w.pIndex = qIndex;
}

// The points of the segment just drawn: all but point 0 (the previous segment's end) and the
// control points of arcs and Beziers.
void visitSegment(SeedWalk& w) {
    const int16_t n = store::curCount;
    const int16_t type = store::curType;
    if (n > store::SegmentBuffer::lastPointSlot) platform::raiseError(platform::errSubscript);
    if (!w.started) {
        w.p = segmentBuf.at(0);
        w.started = true;
    }
    // The corner at the join lies at point 0 of this segment, which the corner seed reads.
    w.pIndex = 0;
    const bool wholeCircle = type == -3 && n == 2 && store::figEnd - store::figStart == 3;
    if (wholeCircle) {
        addCircleSeeds(w.p, segmentBuf[1]);
        text::firstEdgeAngle = text::noEdgeYet;
        return;
    }
    for (int16_t d = 1; d <= n; ++d) {
        if (type == -3 && d == 1 && (n == 3 || n == 4)) continue;
        if (type == -3 && d == 3 && n == 4) continue;
        visitEdge(w, segmentBuf[d], d);
    }
}

// The corner at the start point of a closed figure, between its last and its first edge.
void closeSeedWalk(SeedWalk& w) {
    if (text::firstEdgeAngle >= text::noDirection) return;
    float a = 0.0f;
    plot::directionAngleSigned(w.p.x, w.p.y, w.firstEdgeEnd.x, w.firstEdgeEnd.y, a);
    const int32_t d = manhattan(w.p, w.firstEdgeEnd);
    if (w.innerOutline) addInnerOutlineEdge(w.p, w.firstEdgeEnd, a);
    const bool lastEdgeHasDirection = text::previousEdgeAngle < text::noDirection;
    if (lastEdgeHasDirection && static_cast<float>(d) > cornerEdge)
        text::addSegmentOffsetPoints(d, w.pIndex, a, w.size);
}

} // namespace

void paintFigureFill() {
    text::glyphOffsetCount = 0;
    innerOutlineCount = 0;
    text::previousEdgeAngle = text::noEdgeYet;

    const store::FigureScreenBox& box = store::figureScreenBox;
    const double w = static_cast<double>(box.xmax) - box.xmin - 2,
                 h = static_cast<double>(box.ymax) - box.ymin - 2;
    SeedWalk walk;
    walk.size = static_cast<float>(std::min<double>((w + h) / 15.0, largestSize));
    walk.innerOutline = walk.size < largestSize;
    const Row first = store::rowAt(store::figStart + 1);
    const Row last = store::rowAt(store::figEnd);
    const bool closed = first.x == last.x && first.y == last.y;
    const bool laySeeds = walk.size >= smallestSize && closed;

    store::curRow = store::figStart;
    while (store::curRow < store::figEnd) {
        if (store::rowAt(store::curRow).x >= 0.0f) {
            store::advanceToNextMarker();
            if (store::curRow == 0) break;
            continue;
        }
        int16_t code = -900;
        drawRecordAtIndex(code);
        if (laySeeds) visitSegment(walk);
    }
    if (!laySeeds) return;

    closeSeedWalk(walk);
    const int16_t seeds = text::glyphOffsetCount;
    for (int16_t k = 0; k < seeds; ++k) {
        const text::SeedPoint s = text::glyphOffsetPoints[static_cast<size_t>(k)];
        floodFillAt(vb::CLng(s.x), vb::CLng(s.y));
    }
    if (walk.innerOutline) {
        store::curCount = innerOutlineCount;
        tekening.polyline(std::span<const platform::CanvasPoint>(innerOutlinePoints.data(),
                                                                 static_cast<size_t>(innerOutlineCount)));
    }
}

} // namespace render
