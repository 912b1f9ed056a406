/*
 * Draws a parallel outline at a given distance along the selected figures. Each figure is traced
 * into a list of points, which is cut into closed loops and an open rest; each piece is offset
 * edge by edge and stored as a new figure behind the used rows. A piece passes through a temporary
 * record in drawingRows, whose rows are cleared again where the outline does not cover them. The
 * steps hand figures to each other through figStart, figEnd, curRow and MAXPOINTER, so their order
 * matters. The geometry is done under the identity view, and the user's view is put back while a
 * finished outline is drawn.
 */
#include "edit/outline.h"
#include "render/workareafit.h"

#include "shared/messages.h"
#include "shared/smallhelpers.h"
#include "shared/selection.h"
#include "platform/dialogs.h"
#include "platform/vbrules.h"
#include "render/capture.h"
#include "render/capture.h"
#include "render/movedirection.h"
#include "render/plotmoves.h"
#include "render/figuredrawing.h"
#include "render/pathwalker.h"
#include "shared/view.h"
#include "shared/languagetexts.h"
#include "shared/pointlimit.h"
#include "shared/units.h"
#include "store/extents.h"
#include "store/finders.h"
#include "store/segmentbuffer.h"
#include "store/workarea.h"

#include <algorithm>
#include <cmath>

namespace edit {

namespace {

using store::Row;

constexpr float closeTolerance = 0.002f;
// Compared with the sum of the x and y distances; the bearing of a shorter step is too uncertain
// to offset an edge by.
constexpr float shortStep = 0.005f;
constexpr int32_t recordPoints = 200;
constexpr int32_t cutPoints = 198;
// Rows from the start of an outline to the marker of the copy it is made from. With MAXPOINTER at
// 500 the copy's marker is row 530 and the outline is written from row 500.
constexpr int32_t workCopyGap = 30;
// Five more than workCopyGap, so the next piece's outline starts at least five rows after the end
// of the previous one.
constexpr int32_t restGap = 35;

int sgn(float v) {
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

float bearing(const Row& a, const Row& b) {
    float angle = 0;
    plot::directionAngle(a.x, a.y, b.x, b.y, angle);
    return angle;
}

// One correction of a full turn is enough for the difference of two bearings taken from the same
// full circle: 6.0 - 0.2 = 5.8 becomes about -0.483.
float wrapTurn(float turn) {
    if (turn > 3.141593f) turn -= 6.283185f;
    if (turn < -3.141593f) turn += 6.283185f;
    return turn;
}

// Sine goes with x and cosine with y, so angle 0 points along +y and a quarter turn along +x. The
// bearings fed in follow the same convention.
Row along(const Row& p, float angle, float length) {
    return {p.x + length * std::sin(angle), p.y + length * std::cos(angle)};
}

bool closeTo(const Row& a, const Row& b, float tol) {
    return std::fabs(a.x - b.x) < tol && std::fabs(a.y - b.y) < tol;
}

float manhattan(const Row& a, const Row& b) {
    return std::fabs(a.x - b.x) + std::fabs(a.y - b.y);
}

float clampCoordinate(float v) {
    return std::fabs(v) > 32000.0f ? std::copysign(32000.0f, v) : v;
}

} // namespace

// Intersects the endless lines through the two segments, so the point may lie outside both;
// offsetPoints relies on that to see that an edge has vanished. Vertical and horizontal lines are
// handled first because a slope or its inverse would divide by nearly zero. Lines that are almost
// parallel give the average of the four end points.
void intersectSegments(Row a1, Row a2, Row b1, Row b2, float& x, float& y) {
    constexpr float straight = 0.00001f, parallel = 0.001f;
    const float dxA = a2.x - a1.x, dyA = a2.y - a1.y, dxB = b2.x - b1.x, dyB = b2.y - b1.y;
    const float avgX = (a1.x + a2.x + b1.x + b2.x) / 4, avgY = (a1.y + a2.y + b1.y + b2.y) / 4;
    if (std::fabs(dxA) < straight) {
        x = a1.x;
        if (std::fabs(dyB) < straight) y = b1.y;
        else if (std::fabs(dxB) < straight) y = avgY;
        else y = b1.y + (x - b1.x) * dyB / dxB;
    } else if (std::fabs(dxB) < straight) {
        x = b1.x;
        y = std::fabs(dyA) < straight ? a1.y : a1.y + (x - a1.x) * dyA / dxA;
    } else if (std::fabs(dyA) < straight) {
        y = a1.y;
        x = std::fabs(dyB) < straight ? b1.x : b1.x + (y - b1.y) * dxB / dyB;
    } else if (std::fabs(dyB) < straight) {
        y = b1.y;
        x = a1.x + (y - a1.y) * dxA / dyA;
    } else {
        const float mA = dyA / dxA, mB = dyB / dxB, iA = dxA / dyA, iB = dxB / dyB;
        const float xA0 = a1.x - a1.y * iA, yA0 = a1.y - a1.x * mA;
        const float xB0 = b1.x - b1.y * iB, yB0 = b1.y - b1.x * mB;
        // Divides by the larger of the two differences. Slopes 0.1 and 0.05 differ by just 0.05
        // while their inverses, 10 and 20, differ by 10, so for flat lines y is found first.
        if (std::fabs(iB - iA) > std::fabs(mB - mA)) {
            if (std::fabs(iB - iA) < parallel) {
                x = avgX;
                y = avgY;
            } else {
                y = (xA0 - xB0) / (iB - iA);
                x = std::fabs(mB - mA) > parallel ? (yA0 - yB0) / (mB - mA) : y * iA + xA0;
            }
        } else if (std::fabs(mB - mA) < parallel) {
            x = avgX;
            y = avgY;
        } else {
            x = (yA0 - yB0) / (mB - mA);
            y = std::fabs(iB - iA) > parallel ? (xA0 - xB0) / (iB - iA) : x * mA + yA0;
        }
    }
    // Lines that are nearly parallel can meet very far away; the result is held within 32000
    // either way.
    x = clampCoordinate(x);
    y = clampCoordinate(y);
}

void dropNearDuplicates(std::vector<Row>& points) {
    // An empty list would otherwise be resized to one point.
    if (points.size() < 2) return;
    size_t kept = 0;
    for (size_t i = 1; i < points.size(); ++i) {
        // The later point takes the place of the kept one, so the last of a run survives: x values
        // 0, 0.0005 and 0.0012 with equal y leave just 0.0012. The end point of a line therefore
        // stays exact.
        if (closeTo(points[i], points[kept], 0.001f)) points[kept] = points[i];
        else points[++kept] = points[i];
    }
    points.resize(kept + 1);
}

// Works on the rows after the marker up to lastRow. The remaining points move up, the rows set
// free are zeroed, and both the count in the marker's y and lastRow follow.
void removeDuplicatePoints(int32_t markerRow, int32_t& lastRow) {
    if (lastRow <= markerRow) return;
    store::checkRowRange(markerRow, lastRow);
    auto& rows = store::drawingRows;
    std::vector<Row> points(rows.begin() + markerRow + 1, rows.begin() + lastRow + 1);
    dropNearDuplicates(points);
    const int32_t newLast = markerRow + static_cast<int32_t>(points.size());
    std::copy(points.begin(), points.end(), rows.begin() + markerRow + 1);
    for (int32_t r = newLast + 1; r <= lastRow; ++r) rows[static_cast<size_t>(r)] = {};
    rows[static_cast<size_t>(markerRow)].y = static_cast<float>(points.size());
    lastRow = newLast;
}

// Keeps the outline so far in q, whose last two points are the offset of the latest edge. Each
// further edge is offset and joined to it at the intersection, with a bevel at a sharp outer
// corner; edges that vanish at this distance are dropped. Returns nothing for fewer than two
// points, when too many passes are needed, or when a closed outline shrinks away.
std::optional<std::vector<Row>> offsetPoints(const std::vector<Row>& p, float distance, int16_t side,
                                             bool open, float maxTurn) {
    const size_t n = p.size();
    if (n < 2) return std::nullopt;
    // Side 1 lies a quarter turn on from the direction of travel, side -1 a quarter turn back: a
    // line going up along +y is offset towards +x for side 1.
    const float normal = static_cast<float>(side) * 1.5707965f;
    auto offset = [&](const Row& pt, float b) { return along(pt, b + normal, distance); };
    // A turn away from the offset side opens a gap outside the corner, and extending both edges
    // would give a long point there.
    auto outerSharp = [&](float turn) { return std::fabs(turn) > maxTurn && sgn(turn) == -side; };

    // Q is kept 0-based; m below is the 1-based index of its last point.
    const float first = bearing(p[0], p[1]);
    std::vector<Row> q{offset(p[0], first), offset(p[1], first)};
    // reflectMark is the size of q while its last point is the join with an edge that came out
    // reversed; redoMark is the corner being tried again with the provisional point as the end of
    // q.
    size_t reflectMark = 0, redoMark = 0;
    Row provisional{};
    size_t passes = 0;
    const size_t passLimit = 8 * n + 64;
    for (size_t k = 2; k + 1 <= n;) {
        // Some branches below try the same corner again without advancing k. The limit, 32 * n +
        // 256 passes, ends a search that does not settle.
        if (++passes > passLimit * 4) return std::nullopt;
        const Row& pk = p[k - 1];
        const Row& pNext = p[k];
        while (q.size() > 2 && manhattan(q[q.size() - 2], q.back()) < shortStep) q.pop_back();
        const size_t m = q.size();
        const float angB = bearing(q[m - 2], q[m - 1]);
        if (manhattan(pk, pNext) < shortStep) {
            ++k;
            continue;
        }
        const float angA = bearing(pk, pNext);
        const float turn = wrapTurn(angA - angB);
        const Row a = offset(pk, angA), b = offset(pNext, angA);
        if (outerSharp(turn)) {
            // Both edges are lengthened by this much, so the bevel between them just touches the
            // circle of radius distance round the corner. For a turn of 90 degrees that is 0.414
            // times the distance, against 1 time for a full point.
            const float cut = distance * std::fabs(std::tan(turn / 4));
            // After a retry the last point of q is just the provisional one, which gives the
            // direction; the bevel is measured from the real join before it.
            const Row& from = (redoMark == k && reflectMark == 0) ? q[m - 2] : q[m - 1];
            q[m - 1] = along(from, angB, cut);
            q.push_back(along(a, angA, -cut));
            q.push_back(b);
            ++k;
            continue;
        }
        Row in{};
        intersectSegments(q[m - 2], q[m - 1], a, b, in.x, in.y);
        const Row start = q[m - 2], end = q[m - 1];
        // The join lies behind the start of the latest outline edge, so that edge would run
        // backwards: it has vanished. The corner is then tried again against another edge, unless
        // it was the first edge, where the outline starts afresh at the join.
        if (sgn(end.x - start.x) == -sgn(in.x - start.x) && sgn(end.y - start.y) == -sgn(in.y - start.y)) {
            if (m == 2) {
                q = {in, b};
                ++k;
                continue;
            }
            if (reflectMark == m) q.push_back(provisional);
            else q.pop_back();
            reflectMark = 0;
            continue;
        }
        // The join lies beyond the far end of the new edge, so this edge would come out reversed.
        // It is reduced to the join for now, and the next corner decides.
        if (sgn(b.x - a.x) == -sgn(b.x - in.x) && sgn(b.y - a.y) == -sgn(b.y - in.y)) {
            if (reflectMark == m) {
                q.push_back(provisional);
                reflectMark = 0;
                redoMark = k;
                continue;
            }
            q[m - 1] = in;
            // The mirror image of b in the join: a point further along the new edge's own
            // direction, kept in case that edge is needed after all.
            provisional = {2 * in.x - b.x, 2 * in.y - b.y};
            reflectMark = m;
            ++k;
            continue;
        }
        q[m - 1] = in;
        q.push_back(b);
        ++k;
    }
    if (open) return q;

    // A closed loop: join its last outline segment to its first.
    for (;;) {
        if (q.size() < 2) return std::nullopt;
        const size_t mm = q.size();
        const float angB = bearing(q[mm - 2], q[mm - 1]);
        const float angA = bearing(q[0], q[1]);
        const float turn = wrapTurn(angA - angB);
        if (outerSharp(turn)) {
            const float cut = distance * std::fabs(std::tan(turn / 4));
            q[mm - 1] = along(q[mm - 1], angB, cut);
            q[0] = along(q[0], angA, -cut);
            // Repeats the first point after the bevel, so that the outline closes exactly.
            q.push_back(q[0]);
            return q;
        }
        Row in{};
        intersectSegments(q[mm - 2], q[mm - 1], q[0], q[1], in.x, in.y);
        const Row& before = q[mm - 2];
        // The join falls on the wrong side of the last edge's start, so that edge is dropped and
        // the one before it tried. The test below does the same at the front; each round shortens
        // q, so the loop ends.
        if (sgn(q[mm - 1].x - before.x) != sgn(in.x - before.x) &&
            sgn(q[mm - 1].y - before.y) != sgn(in.y - before.y)) {
            q.pop_back();
            continue;
        }
        if (sgn(q[1].x - q[0].x) != sgn(q[1].x - in.x) && sgn(q[1].y - q[0].y) != sgn(q[1].y - in.y)) {
            q.erase(q.begin());
            continue;
        }
        q[mm - 1] = in;
        q[0] = in;
        return q;
    }
}

namespace {

// The layout of an outline cut into records: 200 points or fewer stay one record; longer ones
// keep 198 and go on in a new record that repeats the 198th point.
std::vector<Row> outlineRecordRows(const std::vector<Row>& q) {
    std::vector<Row> rows;
    size_t from = 0;
    for (;;) {
        const size_t left = q.size() - from;
        const size_t take = left > static_cast<size_t>(recordPoints) ? cutPoints : left;
        rows.push_back({-2.0f, static_cast<float>(take)});
        rows.insert(rows.end(), q.begin() + static_cast<std::ptrdiff_t>(from),
                    q.begin() + static_cast<std::ptrdiff_t>(from + take));
        if (take == left) return rows;
        // Steps back one point so that the next record begins where this one ends. With 450 points
        // the records hold 198, 198 and 56 points: 452, two of them repeated.
        from += take - 1;
    }
}

void showOutlineFailure() {
    platform::messageBox(startup::languageText(329), commands::programTitle);
}

} // namespace

// Reads the record at curRow and writes its outline workCopyGap rows before it. On success the
// outline becomes the current figure and MAXPOINTER its last row; on failure no row has been
// changed.
bool buildOffsetOutline(float distance, int16_t side, int16_t openFlag) {
    const int32_t marker = store::curRow;
    // The marker is checked by itself first, because the count for the second check is read from
    // it.
    store::checkRowRange(marker, marker);
    const int32_t count = static_cast<int32_t>(store::drawingRows[static_cast<size_t>(marker)].y);
    store::checkRowRange(marker, marker + count);
    const auto firstPoint = store::drawingRows.begin() + marker + 1;
    // A copy is needed because the outline may be written over the rows these points came from.
    const std::vector<Row> points(firstPoint, firstPoint + count);
    // A corner of a given angle makes a turn of 180 degrees less that angle. With outlineMaxAngle
    // at 60 the limit is 120 degrees, about 2.094 radians, so outer corners sharper than 60
    // degrees are bevelled.
    const float maxTurn = (90.0f - outlineMaxAngle + 90.0f) * 0.01745f;
    auto q = offsetPoints(points, distance, side, openFlag == 1, maxTurn);
    if (!q) return false;
    dropNearDuplicates(*q);
    if (q->size() < 2) return false;
    const std::vector<Row> rows = outlineRecordRows(*q);
    const int32_t start = marker - workCopyGap;
    const int32_t last = start + static_cast<int32_t>(rows.size()) - 1;
    if (start < 7 || last > store::MAXPUNT - 100) return false;
    std::copy(rows.begin(), rows.end(), store::drawingRows.begin() + start);
    store::figStart = start;
    store::figEnd = last;
    store::curRow = start;
    store::MAXPOINTER = last;
    store::MAXZOEK = std::min(last + 150, store::MAXPUNT - 1);
    return true;
}

// Traces figStart..figEnd segment by segment and gathers the points in one record with its marker
// at writeRow. overflowFlag is set but not cleared here, so the caller passes it in as 0.
void flattenFigureToRecord(int32_t& writeRow, int16_t& overflowFlag) {
    const int32_t marker = writeRow;
    const int32_t cap = store::MAXPUNT - 100;
    plot::lastPlotX = plot::lastPlotY = 3333;
    plot::prevMoveX = plot::prevMoveY = 33334;
    // With capture on, the traced points arrive in captureBuf, from where the loop copies them to
    // the rows. It has to be switched off again after the loop.
    plot::captureMode = 1;
    plot::plottingActive = 1;
    plot::captureWriteRow = marker + 1;
    store::curRow = store::figStart;
    for (;;) {
        store::captureCount = 0;
        store::loadCurrentSegment();
        int16_t colour = 20;
        render::traceSegment(colour);
        for (int32_t i = 0; i < store::captureCount; ++i) {
            if (plot::captureWriteRow >= cap) {
                // The write row stays at the cap, so further points overwrite that one row and
                // none behind it is touched.
                plot::captureWriteRow = cap;
                overflowFlag = 1;
            }
            store::rowAt(plot::captureWriteRow) = store::captureBuf[static_cast<size_t>(i)];
            if (plot::captureWriteRow < cap) ++plot::captureWriteRow;
        }
        // Reaching the cap exactly already counts as overflow.
        if (plot::captureWriteRow >= cap) overflowFlag = 1;
        store::captureCount = 0;
        store::searchFrom = store::curRow + store::curCount;
        store::findNextMarker();
        if (store::searchFrom == 0 || store::searchFrom >= store::figEnd) break;
        store::curRow = store::searchFrom;
    }
    plot::captureMode = 0;
    plot::plottingActive = 0;
    // At the cap the write row stays on the row it last wrote.
    int32_t lastRow = overflowFlag != 0 ? cap : plot::captureWriteRow - 1;
    // The marker is written last, when the number of points is known; removing duplicates then
    // corrects it.
    store::rowAt(marker) = {-2.0f, static_cast<float>(lastRow - marker)};
    writeRow = marker;
    removeDuplicatePoints(marker, lastRow);
}

namespace {

// State carried through one command. distance is without sign, side tells where the outline goes,
// and capacityShort gathers lack of room so that its warning comes once, at the end.
struct OutlineRun {
    float distance;
    int16_t side;
    render::SavedView view;
    bool capacityShort = false;
};

// Offsets the points as one record at marker row, stores and draws the outline; a failure shows
// text 329 and leaves the rows as they were. With the identity view in place on entry.
void offsetPiece(OutlineRun& run, const std::vector<Row>& piece, int32_t markerRow, bool open,
                 int32_t oldEnd) {
    const int32_t last = markerRow + static_cast<int32_t>(piece.size());
    bool built = false;
    if (markerRow - workCopyGap >= 7 && last <= store::MAXPUNT - 100) {
        store::rowAt(markerRow) = {-2.0f, static_cast<float>(piece.size())};
        std::copy(piece.begin(), piece.end(), store::drawingRows.begin() + markerRow + 1);
        store::curRow = markerRow;
        const int32_t outlineStart = markerRow - workCopyGap;
        built = buildOffsetOutline(run.distance, run.side, open ? 1 : 0);
        // The work copy never survives: clear what the outline did not cover.
        const int32_t keepTo = built ? store::figEnd : outlineStart - 1;
        // Starts after the outline or at the copy's marker, whichever is later. With the marker at
        // 530, 40 points and an outline in rows 500..544, rows 545..570 are cleared.
        for (int32_t r = std::max(keepTo + 1, markerRow); r <= last; ++r)
            store::drawingRows[static_cast<size_t>(r)] = {};
    } else {
        run.capacityShort = true;
    }
    // Message and drawing need the user's view, not the identity view of the calculation.
    render::restoreView(run.view);
    if (!built) showOutlineFailure();
    store::recountUsedRows();
    if (built) {
        int32_t from = oldEnd, to = store::MAXPOINTER;
        int16_t flag = 1;
        store::fitWorkAreaToDrawing(from, to, flag);
        if (flag == 1) render::drawFigure();
    }
    // Saves the view again as well, since fitting the work area may have changed it; the next
    // piece continues under the identity view.
    run.view = render::setIdentityView();
}

void outlineFigure(OutlineRun& run) {
    const int32_t oldEnd = store::MAXPOINTER;
    int32_t recordRow = store::MAXPOINTER + workCopyGap;
    int16_t overflow = 0;
    flattenFigureToRecord(recordRow, overflow);
    const int32_t count = static_cast<int32_t>(store::rowAt(recordRow).y);
    const auto firstPoint = store::drawingRows.begin() + recordRow + 1;
    std::vector<Row> points(firstPoint, firstPoint + count);
    // The points now live in the vector; offsetPiece writes back one piece at a time, so the whole
    // copy is cleared here, also after an overflow.
    for (int32_t r = recordRow; r <= recordRow + count; ++r) store::drawingRows[static_cast<size_t>(r)] = {};
    if (overflow != 0) {
        // A garbled copy: no outline for this figure; the warning follows at the end.
        run.capacityShort = true;
        return;
    }
    if (points.size() < 2) return;
    if (closeTo(points.front(), points.back(), closeTolerance)) {
        offsetPiece(run, points, recordRow, false, oldEnd);
        return;
    }
    // Split where the line comes back to the start of the piece being searched.
    size_t start = 0;
    int32_t pieceRow = recordRow;
    // Points A B C A D E give the closed loop A B C A, after which the search starts afresh at D
    // and leaves D E as an open rest.
    for (size_t j = start + 1; j < points.size(); ++j) {
        if (!closeTo(points[j], points[start], closeTolerance)) continue;
        const std::vector<Row> loop(points.begin() + static_cast<std::ptrdiff_t>(start),
                                    points.begin() + static_cast<std::ptrdiff_t>(j + 1));
        offsetPiece(run, loop, pieceRow, false, oldEnd);
        if (j + 1 == points.size()) return;
        const int32_t junctionRow = pieceRow + 1 + static_cast<int32_t>(j - start);
        // The later of the old loop's last row and figEnd + 35. With the junction at 520 and
        // figEnd at 540 the next piece goes to row 575 and its outline starts at 545, clear of the
        // one just made.
        pieceRow = junctionRow + std::max(0, store::figEnd - junctionRow + restGap);
        start = j + 1;
        j = start;
    }
    // A single point left over has no direction and gets no outline.
    if (points.size() - start >= 2) {
        const std::vector<Row> rest(points.begin() + static_cast<std::ptrdiff_t>(start), points.end());
        offsetPiece(run, rest, pieceRow, true, oldEnd);
    }
}

} // namespace

// The sign of distance picks the side: a positive distance gives side -1, a negative one side 1.
void makeOutlineOfSelection(float& distance) {
    OutlineRun run{std::fabs(distance), static_cast<int16_t>(-sgn(distance)), {}, false};
    store::recountUsedRows();
    if (store::MAXPOINTER <= store::MAXPUNT - 400) {
        run.view = render::setIdentityView();
        for (int16_t e = 0; e < aantalfiguren; ++e) {
            // Set anew for each figure, because a finished outline leaves its own rows in figStart
            // and figEnd. The entries keep pointing at the right rows since outlines are added
            // behind the existing figures.
            store::figStart = vb::CLng(selectionEntryAt(e).startRow);
            store::figEnd = vb::CLng(selectionEntryAt(e).endRow);
            outlineFigure(run);
        }
        render::restoreView(run.view);
    } else {
        run.capacityShort = true;
    }
    int32_t none = 0, noneTo = 0;
    int16_t flag = 0;
    store::fitWorkAreaToDrawing(none, noneTo, flag);
    if (run.capacityShort) startup::reportPointLimit(1, 0, store::MAXPUNT - 400);
}

} // namespace edit
