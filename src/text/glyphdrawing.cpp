/*
 * Draws a glyph in up to three stages. drawGlyphOutline first rejects what glyphFitsTheCanvas
 * finds empty, off the canvas or too far away, then lets GlyphPass::run parse the outline, draw it
 * in batches through the shared point buffers and, in fill mode, collect the screen box, marks and
 * seeds. Next the seeds are flooded, with the box corners probed before and after, and last the
 * marks are drawn. Marks and seeds depend on previousEdgeAngle and firstEdgeAngle, reset for each
 * contour, so edges must be visited in outline order. Buffers and counters are globals that a new
 * pass overwrites.
 */
#include "text/glyphdrawing.h"

#include "platform/fonts.h"
#include "platform/vbrules.h"
#include "render/fillpaint.h"
#include "render/glyphoffsets.h"
#include "render/movedirection.h"
#include "render/pens.h"
#include "shared/palette.h"
#include "shared/view.h"
#include "store/defaulttextline.h"
#include "store/figurebox.h"
#include "text/textengine.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace text {

std::array<CurvePoint, render::canvasBufferSlots> glyphCurveBuffer{};
std::array<platform::CanvasPoint, render::canvasBufferSlots> glyphMarkBuffer{};
int16_t glyphMarkCount = 0;
int16_t glyphMarkSplit = 0;
std::vector<int16_t> glyphMarkContourEnds;

void resetGlyphDrawing() {
    glyphCurveBuffer.fill(CurvePoint{});
    glyphMarkBuffer.fill({0, 0});
    glyphMarkCount = 0;
    glyphMarkSplit = 0;
    glyphMarkContourEnds.clear();
}

namespace {

using render::gdiPointBuffer;

constexpr float halfTurn = 3.141593f;
constexpr float fullTurn = 6.283185f;
constexpr float quarterTurn = 1.57f;
constexpr float sharpTurn = 1.8f;          // a sharper outward corner gets no seed
constexpr float largestMark = 1.5f;        // markWidth's cap
constexpr float noMarks = 1.3f;            // from this size on no thickening marks
constexpr float smallestFilled = 0.35f;    // up to this size no seeds and no fill
constexpr float smallestMarked = 0.12f;    // below this size nothing but the outline
constexpr float narrowest = 0.1f;          // width factors up to this get neither marks nor fill
constexpr float markShift = 1.4f;          // pixels a mark lies beside its edge (clamped to 1)
constexpr float cornerEdge = 3.5f;         // longer edges get a corner seed
constexpr float shortEdge = 2.0f;          // edges this short or shorter have no direction
constexpr float axisEdge = 5.0f;           // after a short edge, a longer axis edge gets a seed
constexpr float nearAxis = 0.1f;           // radians from an axis
// Must stay below noMarks, since visitEdge collects marks only under that size.
constexpr float leakMarkWidth = 1.29f;     // the second pass after a leak draws marks
constexpr int32_t lastSlot = render::canvasBufferSlots - 1;
constexpr int32_t white = platform::rgb(255, 255, 255);
// Pixel coordinates beyond this cannot be rounded into the batch: such a glyph is not drawn.
constexpr double farthestPixel = 1.0e9;
constexpr int16_t colourView = 10;

float clamp1(float v) {
    if (std::fabs(v) <= 1.0f) return v;
    return v > 0.0f ? 1.0f : -1.0f;
}

// The direction of the edge p -> q, turned by a half turn for mirrored text.
float edgeAngle(float x1, float y1, float x2, float y2) {
    float a = 0.0f;
    plot::directionAngleSigned(x1, y1, x2, y2, a);
    if (widthFactor < 0.0f) {
        a -= halfTurn;
        // An angle below minus a half turn gets a full turn added, so that the difference of two
        // angles needs at most one correction: an edge at -1 becomes -4.14, then 2.14.
        if (a < -halfTurn) a += fullTurn;
    }
    return a;
}

float edgeAngle(const platform::CanvasPoint& p, const platform::CanvasPoint& q) {
    return edgeAngle(static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(q.x), static_cast<float>(q.y));
}

int32_t manhattan(const platform::CanvasPoint& p, const platform::CanvasPoint& q) {
    return std::abs(q.x - p.x) + std::abs(q.y - p.y);
}

bool nearAnAxis(float a) {
    // The sign is dropped, so one test serves both directions along an axis: -1.62 becomes 1.62,
    // which is 0.05 from 1.5708 and counts as near.
    const float m = std::fabs(a);
    return m < nearAxis || std::fabs(m - 1.5708f) < nearAxis || std::fabs(m - 3.1415f) < nearAxis;
}

// The mark of the edge p -> q: both ends shifted to its side.
void addMarkPair(const platform::CanvasPoint& p, const platform::CanvasPoint& q, float a) {
    const float ox = clamp1(-std::cos(a) * markShift), oy = clamp1(std::sin(a) * markShift);
    // At the cap, each further edge overwrites the last pair (slots 490 and 491), so a long
    // outline loses marks rather than adding points.
    if (glyphMarkCount > glyphMarkRoom) glyphMarkCount = glyphMarkRoom;
    glyphMarkBuffer[static_cast<size_t>(glyphMarkCount++)] = {vb::CLng(p.x + ox), vb::CLng(p.y + oy)};
    glyphMarkBuffer[static_cast<size_t>(glyphMarkCount++)] = {vb::CLng(q.x + ox), vb::CLng(q.y + oy)};
}

// One edge of a batch: its mark, the seed of the corner before it, and the contour's edge
// directions. kind 1: a polyline edge; 2: a Bezier's chord.
void visitEdge(int16_t kind, int32_t count, int32_t from, int32_t to, float mw) {
    const platform::CanvasPoint p = gdiPointBuffer[static_cast<size_t>(from)];
    const platform::CanvasPoint q = gdiPointBuffer[static_cast<size_t>(to)];
    float a = edgeAngle(p, q);
    const auto len = static_cast<float>(manhattan(p, q));
    if (mw < noMarks) addMarkPair(p, q, a);
    if (mw > smallestFilled) {
        // previousEdgeAngle holds either a direction or one of the markers noEdgeYet and
        // edgeTooShort; this first test works only if neither marker is less than noDirection.
        if (previousEdgeAngle < noDirection) {
            // An edge of length 3 gets no seed but keeps its direction for the next corner; at 2
            // or less the direction is given up.
            if (len > cornerEdge)
                addBisectorOffsetPoint(kind, count, from, a, kind == 1 ? mw : 0.8f * mw);
            else if (len <= shortEdge)
                a = edgeTooShort;
        } else if (previousEdgeAngle == noEdgeYet) {
            // The first edge has no corner before it yet. Its direction is kept for the corner
            // that closes the contour, which run seeds at the end; a short first edge leaves the
            // marker, and that corner gets no seed.
            firstEdgeAngle = len > cornerEdge ? a : noEdgeYet;
        } else {
            // After a too short edge there is no bisector to use, so a long straight edge gets its
            // seed beside its midpoint instead.
            if (kind == 1 && len > axisEdge && nearAnAxis(a)) {
                addSeedPoint(static_cast<float>((p.x + q.x) / 2.0) + clamp1(-std::cos(a) * mw),
                             static_cast<float>((p.y + q.y) / 2.0) + clamp1(std::sin(a) * mw));
            }
            if (len <= shortEdge) a = edgeTooShort;
        }
    }
    // Set last, because addBisectorOffsetPoint reads the direction of the edge before this one
    // from it.
    previousEdgeAngle = a;
}

// ---- The walk over the outline

enum class BatchKind { none, line, spline };

// The state of one walk over an outline. The current batch is points 0 to last in glyphCurveBuffer
// and gdiPointBuffer, filled in step, so it holds last + 1 points. A spline batch grows by three
// points at a time, which keeps last a multiple of 3.
struct GlyphPass {
    GlyphPlacement place;
    double x = 0, y = 0;  // the glyph origin
    int16_t penCode = 0;
    bool fillMode = false;
    float mw = 0;
    BatchKind kind = BatchKind::none;
    int32_t last = 0; // last index of the batch

    void put(int32_t i, const store::Row& p) {
        glyphCurveBuffer[static_cast<size_t>(i)] = {p.x, p.y};
        gdiPointBuffer[static_cast<size_t>(i)] = {vb::CLng(p.x), vb::CLng(p.y)};
    }
    void putCurve(int32_t i, float px, float py) { put(i, store::Row{px, py}); }

    // Draws the batch by its kind and starts the next one from its last point.
    void draw() {
        render::selectDrawColour(penCode);
        const int32_t n = last + 1;
        if (kind == BatchKind::spline)
            render::drawPolyBezierBuffer(n);
        else
            render::drawPolylineBuffer(n);
        if (fillMode) {
            updateGlyphBox(n);
            if (kind == BatchKind::spline)
                addGlyphCornerMarksBezier(last, mw);
            else
                addGlyphCornerMarks(last, mw);
        }
    }
    void restartFromLast() {
        // The last point becomes point 0 of the next batch; without it a gap would open between
        // the two pieces. The old batch must be drawn before, as its point 0 is overwritten.
        glyphCurveBuffer[0] = glyphCurveBuffer[static_cast<size_t>(last)];
        gdiPointBuffer[0] = gdiPointBuffer[static_cast<size_t>(last)];
        last = 0;
    }
    // Makes the batch of the kind with room for `more` points, drawing what it holds first when
    // the kind changes or the points would not fit.
    void make(BatchKind k, int32_t more) {
        // A cubic needs three slots: with last at lastSlot - 2 it would end at lastSlot + 1, so
        // the batch is drawn and the curve goes to slots 1 to 3 of a new one.
        if (kind != BatchKind::none && (kind != k || last + more > lastSlot)) {
            if (last > 0) draw();
            restartFromLast();
        }
        kind = k;
    }
    void lineTo(const store::Row& p) {
        make(BatchKind::line, 1);
        put(++last, p);
    }
    void cubicTo(const CurvePoint& c1, const CurvePoint& c2, const store::Row& end) {
        make(BatchKind::spline, 3);
        putCurve(++last, c1.x, c1.y);
        putCurve(++last, c2.x, c2.y);
        put(++last, end);
    }
    CurvePoint current() const { return glyphCurveBuffer[static_cast<size_t>(last)]; }

    void quadraticTo(const store::Row& q, const store::Row& end) {
        // A quadratic with control q equals the cubic whose controls lie two thirds of the way
        // from each end to q. From (0, 0) over (3, 3) to (6, 0) they come to about (2, 2) and (4,
        // 2).
        const CurvePoint p0 = current();
        const CurvePoint c1{static_cast<float>(p0.x + (q.x - p0.x) * 0.6666),
                            static_cast<float>(p0.y + (q.y - p0.y) * 0.6666)};
        const CurvePoint c2{static_cast<float>(end.x + (q.x - end.x) * 0.6666),
                            static_cast<float>(end.y + (q.y - end.y) * 0.6666)};
        cubicTo(c1, c2, end);
    }

    // A contour's seed when its corners gave none: the centroid of a small last batch, or the
    // mean of a curve's on-curve points when it never turns outward.
    void smoothContourSeed() const {
        // draw leaves last and the buffers as they were, so the contour's final batch can still be
        // read here. Five to eight points are simply averaged, curve controls included.
        if (last >= 4 && last <= 7) {
            double sx = 0, sy = 0;
            for (int32_t i = 0; i <= last; ++i) {
                sx += glyphCurveBuffer[static_cast<size_t>(i)].x;
                sy += glyphCurveBuffer[static_cast<size_t>(i)].y;
            }
            addSeedPoint(static_cast<float>(sx / (last + 1)), static_cast<float>(sy / (last + 1)));
            return;
        }
        if (kind != BatchKind::spline || last < 3) return;
        double sx = 0, sy = 0;
        int32_t chords = 0;
        float before = 0.0f;
        for (int32_t i = 0; i + 3 <= last; i += 3) {
            const CurvePoint& a = glyphCurveBuffer[static_cast<size_t>(i)];
            sx += a.x;
            sy += a.y;
            ++chords;
            const CurvePoint& b = glyphCurveBuffer[static_cast<size_t>(i + 3)];
            const float angle = edgeAngle(a.x, a.y, b.x, b.y);
            if (i > 0) {
                float turn = angle - before;
                // Corrects a difference taken across the half-turn line: from 3.0 to -3.0 it is
                // -6, which becomes 0.28, a slight turn.
                if (std::fabs(turn) > halfTurn) turn -= turn > 0.0f ? fullTurn : -fullTurn;
                if (turn > 0.0f) return;
            }
            before = angle;
        }
        addSeedPoint(static_cast<float>(sx / chords), static_cast<float>(sy / chords));
    }

    // One pass over the outline: every contour drawn, and in fill mode the box, marks and seeds.
    void run(std::span<const uint8_t> buffer, int64_t end);
};

void GlyphPass::run(std::span<const uint8_t> buffer, int64_t end) {
    glyphMarkCount = 0;
    glyphMarkSplit = 0;
    glyphMarkContourEnds.clear();
    glyphOffsetCount = 0;
    // The box starts inside out, so the first points set its edges through min and max. A glyph
    // wholly left of or above the canvas leaves xmax or ymax at 0.
    store::figureScreenBox = {render::canvasWidth, 0, render::canvasHeight, 0};
    const bool laySeeds = fillMode && mw > smallestFilled;

    constexpr int64_t headerBytes = 16, recordHeaderBytes = 4, pointBytes = 8;
    int32_t index = 0;
    bool damaged = false;
    while (index < end && !damaged) {
        const int64_t polygonStart = index;
        if (end - polygonStart < headerBytes) break;
        // The size counts from the header's first byte. Taken as unsigned and added in 64 bits, a
        // damaged value shows up as an end beyond the buffer instead of wrapping to a negative
        // index.
        const int64_t polygonEnd = polygonStart + static_cast<uint32_t>(readOutlineLong(index, buffer));
        readOutlineLong(index, buffer); // the polygon's type
        if (polygonEnd - polygonStart < headerBytes || polygonEnd > end) break;

        previousEdgeAngle = noEdgeYet;
        firstEdgeAngle = noEdgeYet;
        const int16_t seedsBefore = glyphOffsetCount;
        float sx = 0, sy = 0;
        readOutlinePointFx(index, buffer, sx, sy);
        float lx = sx, ly = sy;
        const store::Row start = place.at(sx, sy, x, y);
        kind = BatchKind::none;
        last = 0;
        put(0, start);

        while (index < polygonEnd) {
            if (polygonEnd - index < recordHeaderBytes) {
                damaged = true;
                break;
            }
            const int32_t type = readOutlineShort(index, buffer);
            const int32_t n = readOutlineShort(index, buffer);
            // Each point takes 8 bytes, so a count of 100 needs 800 bytes left in the polygon. A
            // cubic record must also come in threes, two controls and an end.
            if (static_cast<int64_t>(n) * pointBytes > polygonEnd - index ||
                (type != platform::outlineLineRecord && type != platform::outlineQSplineRecord &&
                 !(type == platform::outlineCubicRecord && n % 3 == 0))) {
                damaged = true;
                break;
            }
            // A spline record with a single point has no control point, so it is a straight line
            // to that point.
            if (type == platform::outlineLineRecord || (type == platform::outlineQSplineRecord && n == 1)) {
                for (int32_t k = 0; k < n; ++k) {
                    readOutlinePointFx(index, buffer, lx, ly);
                    lineTo(place.at(lx, ly, x, y));
                }
            } else if (type == platform::outlineQSplineRecord) {
                // Controls q1 .. q(n-1), the on-curve end last; between two controls the on-curve
                // point at their midpoint.
                float qx = 0, qy = 0;
                readOutlinePointFx(index, buffer, qx, qy);
                store::Row q = place.at(qx, qy, x, y);
                // With n = 3 the points are q1, q2 and the end: the first round draws to the
                // midpoint of q1 and q2, the second from there over q2 to the end.
                for (int32_t k = 1; k < n; ++k) {
                    readOutlinePointFx(index, buffer, lx, ly);
                    const store::Row next = place.at(lx, ly, x, y);
                    if (k + 1 == n) {
                        quadraticTo(q, next);
                    } else {
                        const store::Row mid{static_cast<float>((static_cast<double>(q.x) + next.x) / 2),
                                             static_cast<float>((static_cast<double>(q.y) + next.y) / 2)};
                        quadraticTo(q, mid);
                        q = next;
                    }
                }
            } else {
                for (int32_t k = 0; k < n; k += 3) {
                    float ax = 0, ay = 0, bx = 0, by = 0;
                    readOutlinePointFx(index, buffer, ax, ay);
                    readOutlinePointFx(index, buffer, bx, by);
                    readOutlinePointFx(index, buffer, lx, ly);
                    const store::Row c1 = place.at(ax, ay, x, y), c2 = place.at(bx, by, x, y);
                    cubicTo({c1.x, c1.y}, {c2.x, c2.y}, place.at(lx, ly, x, y));
                }
            }
        }
        // A contour need not repeat its starting point; the missing edge is added so that the
        // flood cannot run out through the gap.
        if (!damaged && (lx != sx || ly != sy)) lineTo(start);
        if (last > 0) draw();

        // The corner at the starting point comes last: it lies between the last edge, still held
        // in previousEdgeAngle, and the first one.
        if (laySeeds && std::fabs(previousEdgeAngle) < noDirection && firstEdgeAngle != noEdgeYet)
            addBisectorOffsetPoint(0, last, last, firstEdgeAngle, mw);
        if (laySeeds && glyphOffsetCount == seedsBefore) smoothContourSeed();
        if (glyphMarkSplit == 0) glyphMarkSplit = glyphMarkCount;
        glyphMarkContourEnds.push_back(glyphMarkCount);
        index = static_cast<int32_t>(polygonEnd);
    }
}

// Whether the glyph touches the canvas and can be held in pixels: its box in font units (Bezier
// controls included, which hold the curves) mapped onto the canvas.
bool glyphFitsTheCanvas(std::span<const uint8_t> buffer, int64_t end, const GlyphPlacement& place, double x, double y) {
    float xmin = std::numeric_limits<float>::max(), ymin = xmin;
    float xmax = std::numeric_limits<float>::lowest(), ymax = xmax;
    const auto take = [&](float gx, float gy) {
        xmin = std::min(xmin, gx);
        xmax = std::max(xmax, gx);
        ymin = std::min(ymin, gy);
        ymax = std::max(ymax, gy);
    };
    int32_t index = 0;
    while (end - index >= 16) {
        const int64_t polygonStart = index;
        const int64_t polygonEnd = polygonStart + static_cast<uint32_t>(readOutlineLong(index, buffer));
        readOutlineLong(index, buffer);
        if (polygonEnd - polygonStart < 16 || polygonEnd > end) break;
        float gx = 0, gy = 0;
        readOutlinePointFx(index, buffer, gx, gy);
        take(gx, gy);
        while (polygonEnd - index >= 4) {
            readOutlineShort(index, buffer);
            const int32_t n = readOutlineShort(index, buffer);
            for (int32_t k = 0; k < n && polygonEnd - index >= 8; ++k) {
                readOutlinePointFx(index, buffer, gx, gy);
                take(gx, gy);
            }
        }
        index = static_cast<int32_t>(polygonEnd);
    }
    if (xmin > xmax) return false;
    double cxmin = std::numeric_limits<double>::max(), cymin = cxmin;
    double cxmax = std::numeric_limits<double>::lowest(), cymax = cxmax;
    // All four corners are mapped, because a transform that turns or mirrors can bring any of them
    // to the far left or top.
    for (const float gx : {xmin, xmax}) {
        for (const float gy : {ymin, ymax}) {
            const store::Row p = place.at(gx, gy, x, y);
            // Written as a negated comparison so that a NaN coordinate also fails it.
            if (!(std::fabs(p.x) < farthestPixel && std::fabs(p.y) < farthestPixel)) return false;
            cxmin = std::min(cxmin, static_cast<double>(p.x));
            cxmax = std::max(cxmax, static_cast<double>(p.x));
            cymin = std::min(cymin, static_cast<double>(p.y));
            cymax = std::max(cymax, static_cast<double>(p.y));
        }
    }
    // The marks lie up to a pixel beside the outline.
    return cxmax >= -2 && cymax >= -2 && cxmin <= render::canvasWidth + 2 && cymin <= render::canvasHeight + 2;
}

} // namespace

// A zoom times scale of 0.01 gives a product of 0.5 and a size of 0.65; 0.04 gives 2.6, cut to
// 1.5. The negative factor of mirrored text also passes the test below 1, and the absolute value
// then drops its sign.
float markWidth(float zoom, float scale, float widthFactor) {
    float product = zoom * scale * 50.0f;
    if (widthFactor < 1.0f) product *= widthFactor;
    const float w = 1.3f * std::fabs(product);
    return w > largestMark ? largestMark : w;
}

// With a colour fill, a size of 0.8 gets seeds, flood and marks, and 1.4 the first two only.
// Without one, 0.8 gets nothing, but 0.2 still gets marks, because the tiny sizes switch fill mode
// on by themselves.
GlyphExtras glyphExtras(float mw, bool colourFill, float widthFactor) {
    GlyphExtras e;
    e.fillMode = colourFill;
    if (mw < smallestFilled) e.fillMode = mw >= smallestMarked;
    if (!e.fillMode || std::fabs(widthFactor) <= narrowest) return GlyphExtras{e.fillMode, false, false, false};
    e.seeds = e.flood = mw > smallestFilled;
    e.marks = mw < noMarks;
    return e;
}

void updateGlyphBox(int32_t count) {
    store::FigureScreenBox& b = store::figureScreenBox;
    for (int32_t i = 0; i < count; ++i) {
        const platform::CanvasPoint& p = gdiPointBuffer[static_cast<size_t>(i)];
        b.xmin = std::min(b.xmin, p.x);
        b.xmax = std::max(b.xmax, p.x);
        b.ymin = std::min(b.ymin, p.y);
        b.ymax = std::max(b.ymax, p.y);
    }
}

void addGlyphCornerMarks(int32_t count, float mw) {
    for (int32_t j = 0; j <= count - 1; ++j)
        visitEdge(1, count, j, j + 1, mw);
}

// count must be a multiple of 3, which GlyphPass keeps; otherwise the last step would read past
// the batch.
void addGlyphCornerMarksBezier(int32_t count, float mw) {
    for (int32_t i = 0; i <= count - 1; i += 3)
        visitEdge(2, count, i, i + 3, mw);
}

// Callers must make sure that previousEdgeAngle holds a direction and not a marker, or the turn d
// means nothing.
void addBisectorOffsetPoint(int16_t, int32_t, int32_t index, float angle, float distance) {
    float d = angle - previousEdgeAngle;
    if (std::fabs(d) > halfTurn) d -= d > 0.0f ? fullTurn : -fullTurn;
    // Takes the perpendicular of the previous edge and turns it by half the corner's turn.
    // Previous angle 0 and new angle 1.57 give b = -0.785; at distance 1.5 that is -1.06 and 1.06,
    // clamped to a seed at (-1, +1) from the corner.
    const float b = previousEdgeAngle - quarterTurn + d / 2.0f;
    // Mirroring reverses the sense of a turn, so the limit changes sign with widthFactor.
    if (widthFactor >= 0.0f ? d < -sharpTurn : d > sharpTurn) return;
    const platform::CanvasPoint p = gdiPointBuffer[static_cast<size_t>(index)];
    addSeedPoint(static_cast<float>(p.x) + clamp1(std::sin(b) * distance),
                 static_cast<float>(p.y) + clamp1(std::cos(b) * distance));
}

void probeGlyphBoxCorners(int16_t& mask) {
    const store::FigureScreenBox& b = store::figureScreenBox;
    const platform::Canvas& c = platform::tekening;
    const int32_t colour = commands::currentColour;
    const int32_t right = render::canvasWidth - 6, bottom = render::canvasHeight - 6;
    mask = 0;
    if (b.xmin > 1 && b.ymin > 1 && c.getPixel(b.xmin, b.ymin) != colour) mask |= 1;
    if (b.ymax < bottom && b.xmin > 1 && c.getPixel(b.xmin, b.ymax) != colour) mask |= 2;
    if (b.xmax < right && b.ymin > 1 && c.getPixel(b.xmax, b.ymin) != colour) mask |= 4;
    if (b.xmax < right && b.ymax < bottom && c.getPixel(b.xmax, b.ymax) != colour) mask |= 8;
}

void drawGlyphOutline(std::span<const uint8_t> buffer, int32_t size, double x, double y) {
    const int64_t end = std::clamp<int64_t>(size, 0, static_cast<int64_t>(buffer.size()));
    GlyphPass pass;
    pass.x = x;
    pass.y = y;
    if (!glyphFitsTheCanvas(buffer, end, pass.place, x, y)) return;

    const bool erase = textOutputMode == 8;
    pass.penCode = erase ? -1 : (render::viewMode == colourView ? -999 : -120);
    const bool colourFill = render::viewMode == colourView && render::fillColour != -1 && render::borderColour != -1;
    pass.mw = markWidth(render::zoom, glyphScale, widthFactor);
    const GlyphExtras extras = glyphExtras(pass.mw, colourFill, widthFactor);
    pass.fillMode = extras.fillMode;
    pass.run(buffer, end);
    if (!extras.seeds && !extras.marks) return;

    platform::Canvas& canvas = platform::tekening;
    if (extras.flood) {
        store::FigureScreenBox& box = store::figureScreenBox;
        --box.xmin;
        --box.ymin;
        ++box.xmax;
        ++box.ymax;
        render::selectDrawColour(-900);
        const int32_t pen = canvas.penColour;
        const int32_t keptColour = commands::currentColour;
        // probeGlyphBoxCorners compares with currentColour, so the pen's colour takes its place
        // through both probes and the caller's value comes back afterwards.
        commands::currentColour = pen;
        int16_t before = 0, after = 0;
        probeGlyphBoxCorners(before);
        // Clamping keeps untested corners untested: an edge left of the canvas becomes 0 and one
        // beyond its right stops at canvasWidth - 5, both of which the probe skips. That is why
        // before and after can be compared.
        box.xmin = std::clamp(box.xmin, 0, render::canvasWidth - 5);
        box.xmax = std::clamp(box.xmax, 0, render::canvasWidth - 5);
        box.ymin = std::clamp(box.ymin, 0, render::canvasHeight - 5);
        box.ymax = std::clamp(box.ymax, 0, render::canvasHeight - 5);
        const auto floodSeeds = [&] {
            for (int16_t k = 0; k < glyphOffsetCount; ++k) {
                const SeedPoint s = glyphOffsetPoints[static_cast<size_t>(k)];
                render::floodFillAt(vb::CLng(s.x), vb::CLng(s.y));
            }
            canvas.penColour = pen; // the flood paints with its own colour; the marks take the pen
        };
        floodSeeds();
        probeGlyphBoxCorners(after);
        commands::currentColour = keptColour;
        if (before != 0 && after != before) {
            // The fill ran out of the glyph: paint it back white, and give a large glyph the marks.
            const int32_t keptFill = render::fillColour;
            render::fillColour = white;
            floodSeeds();
            render::fillColour = keptFill;
            if (pass.mw >= noMarks) {
                // run draws the outline again and collects marks at this size; the test after this
                // block reads pass.mw and then lets them through.
                pass.mw = leakMarkWidth;
                pass.run(buffer, end);
            }
        }
    }
    if (pass.mw >= noMarks || !pass.fillMode || std::fabs(widthFactor) <= narrowest) return;
    int16_t from = 0;
    // With ends of 8, 8 and 14 this draws points 0 to 7, skips the second contour, which left no
    // marks, and draws 8 to 13.
    for (const int16_t to : glyphMarkContourEnds) {
        const int16_t upTo = std::min(to, glyphMarkCount);
        if (upTo - from >= 2)
            canvas.polyline(std::span<const platform::CanvasPoint>(glyphMarkBuffer.data() + from,
                                                                   static_cast<size_t>(upTo - from)));
        from = std::max(from, upTo);
    }
}

} // namespace text
