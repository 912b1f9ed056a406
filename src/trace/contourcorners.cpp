/*
 * Turns a traced contour, a chain of moves in eight directions, into corners and hands each
 * stretch between two corners to stretchFitter. A point's code is the move that leaves it, its
 * turn the change from the move before. The steps work in place on contourPoints and rely on their
 * order: turns, shifts, repair, refinement, new start, corner list, then smoothing and fitting.
 * Coordinates are tenths of a pixel, so 5 is half a pixel.
 */
#include "trace/contourcorners.h"

#include "platform/vbrules.h"
#include "trace/contourtrace.h"
#include "trace/scanform.h"
#include "trace/stretchfit.h"

#include <algorithm>
#include <cstdlib>

namespace trace {

namespace {

constexpr int32_t noTurn = 16; // a turn value no point has

ContourPoint& point(int32_t k) {
    return contourPoints.at(static_cast<size_t>(k));
}

int16_t& turn(int32_t k) {
    return point(k).turn;
}

int sign(int v) {
    return (v > 0) - (v < 0);
}

// Exact comparison is enough: traceContour places both ends of a closed contour from the start
// pixel with the same code.
bool closedContour(int32_t n) {
    return point(1).x == point(n).x && point(1).y == point(n).y;
}

// Entries begin at 1, so a count of k needs k + 1 slots. Entries past cornerCount may be left from
// an earlier contour.
void addCorner(int32_t& cornerCount, int32_t index) {
    ++cornerCount;
    if (static_cast<size_t>(cornerCount) >= contourCorners.size())
        contourCorners.resize(std::max<size_t>(2 * contourCorners.size(), static_cast<size_t>(cornerCount) + 1));
    contourCorners[static_cast<size_t>(cornerCount)] = index;
}

} // namespace

// Below -1 a straight code and the diagonal after it shift alike, codes 1 and 2 by (0, 5); above 1
// only the diagonals shift, code 2 by (-5, 0).
void shiftAtSharpTurn(ContourPoint& p) {
    if (p.turn < -1) {
        switch (p.code) {
        case 1:
        case 2:
            p.y += 5;
            break;
        case 3:
        case 4:
            p.x -= 5;
            break;
        case 5:
        case 6:
            p.y -= 5;
            break;
        case 7:
        case 8:
            p.x += 5;
            break;
        default:
            break;
        }
    } else if (p.turn > 1) {
        switch (p.code) {
        case 2:
            p.x -= 5;
            break;
        case 4:
            p.y -= 5;
            break;
        case 6:
            p.x += 5;
            break;
        case 8:
            p.y += 5;
            break;
        default:
            break;
        }
    }
}

namespace {

// The pixel staircases and jogs whose turn of 2 at j is no corner.
void refineTurnAt(int32_t j) {
    const int t = turn(j);
    if (std::abs(t) < 2) return;
    // The sign s lets one set of tests serve both directions; the examples below take s = 1.
    const int s = sign(t);
    const int v = turn(j - 1), c = turn(j + 1), before = turn(j - 2), after = turn(j + 2);
    const auto lower = [&](int by) { turn(j) = static_cast<int16_t>(turn(j) - by); };
    if (v == -s && c == -s) { // A
        // -1, 2, -1 becomes 0, 1, 0; a middle turn of 3 drops to 2 and stays a corner.
        lower(s);
        turn(j - 1) = 0;
        turn(j + 1) = 0;
    } else if (c == -2 * s) { // B
        // 0, 2, -2 becomes -1, 1, 0, so the -2 is gone before the left-to-right pass reaches it.
        lower(s);
        turn(j + 1) = static_cast<int16_t>(v);
        turn(j - 1) = static_cast<int16_t>(-s);
    } else if (before == -s && v == 0 && c == -s) { // C1
        lower(s);
        turn(j - 1) = static_cast<int16_t>(s);
    } else if (v == -s && c == 0 && after == -s) { // C2
        lower(s);
        turn(j + 1) = static_cast<int16_t>(s);
    } else if (before == -s && v == 0 && c == 0 && after == -s) { // C3
        lower(s);
        turn(j - 2) = 0;
        turn(j + 2) = 0;
    } else if (after == -2 * s && c == 0) { // C4
        // 0, 2, 0, -2 becomes four zeros.
        lower(2 * s);
        turn(j + 2) = static_cast<int16_t>(v);
        turn(j - 1) = 0;
    }
}

} // namespace

StretchFitter stretchFitter = fitSegments;

void resetContourCorners() {
    stretchFitter = fitSegments;
}

void processContour() {
    int32_t count = contourPointCount, cornerCount = 0, startIndex = 1;
    computeTurnsAndCorners(count, cornerCount, startIndex);
    for (int32_t i = 1; i <= cornerCount - 1; ++i) {
        smoothContour(i);
        stretchFitter(i);
        if (vectoriseAbort == 1) return;
    }
}

void computeTurnsAndCorners(int32_t& count, int32_t& cornerCount, int32_t& startIndex) {
    const int32_t n = count;
    if (closedContour(n)) {
        // The tracer leaves the last code at 0. Wrapping the codes gives points 1 and n the same
        // turn, hence the same shift, and they still coincide below.
        point(n).code = point(1).code;
        point(0).code = point(n - 1).code;
    }
    for (int32_t k = 1; k <= n; ++k) {
        int t = point(k).code - point(k - 1).code;
        // Takes the short way round: code 8 to code 1 gives -7, which becomes 1.
        if (std::abs(t) > 4) t -= 8 * sign(t);
        turn(k) = static_cast<int16_t>(t);
    }
    // Must precede the refinement, which changes the turns the shifts go by.
    for (int32_t k = 1; k <= n; ++k)
        shiftAtSharpTurn(point(k));
    refineCorners(1, n);
    startIndex = 1;

    if (closedContour(n)) {
        // A closed contour starts at its first corner, or, without one, after the middle of its
        // first run of seven equal turns.
        int32_t b = 1, run = 0, candidate = 0;
        int prev = noTurn;
        while (b <= n && std::abs(turn(b)) <= 1) {
            if (turn(b) == prev) {
                ++run;
            } else {
                prev = turn(b);
                run = 0;
            }
            // run counts repeats: 6 means equal turns from b - 6 to b, with b - 3 in the middle.
            if (run > 5 && candidate == 0) candidate = b - 3;
            ++b;
        }
        // With n = 40 and the first corner at 6, s is 5: points 1 to 6 go to slots 40 to 45 and
        // the contour runs from 6 to 45.
        int32_t s = b <= n ? b - 1 : 0;
        if (s == 0 || n + s > contourCapacity) s = candidate;
        if (s != 0 && n + s <= contourCapacity) {
            // Slot n receives point 1, which has the same place.
            for (int32_t j = 1; j <= s + 1; ++j)
                point(n - 1 + j) = point(j);
            count = n + s;
            startIndex = s + 1;
            // The earlier repair stopped at n - 1 and missed the pairs across the join.
            repairDiagonalPair(n, count);
            repairDiagonalPair(n + 1, count);
        }
    }

    cornerCount = 0;
    addCorner(cornerCount, startIndex);
    for (int32_t k = startIndex + 1; k <= count - 1; ++k)
        if (std::abs(turn(k)) > 1) addCorner(cornerCount, k);
    addCorner(cornerCount, count);
}

void repairDiagonalPair(int32_t i, int32_t last) {
    const int16_t code = point(i - 1).code;
    if (turn(i - 1) <= 0 || turn(i) <= 0 || code % 2 != 0) return;
    // Half a pixel along the move one code before the diagonal: (5, 0) for code 2, (0, 5) for 4, ...
    const Step along = stepOf(code - 1);
    const int32_t dx = 5 * along.dx, dy = 5 * along.dy;
    // Codes 1, 2, 3 through (10, 5) and (15, 15) put the corner at (15, 5), whichever point moves.
    // For i = 2 point 1 must stay, or a closed contour's ends would part.
    if ((turn(i - 2) != 0 && turn(i + 1) == 0 && i != last - 1) || i == 2) {
        --turn(i - 1);
        ++turn(i);
        point(i).x = point(i - 1).x + dx;
        point(i).y = point(i - 1).y + dy;
    } else {
        ++turn(i - 1);
        --turn(i);
        point(i - 1).x += dx;
        point(i - 1).y += dy;
    }
}

void refineCorners(int32_t first, int32_t last) {
    // Pairs go first, since they create turns of 2 that the refinement then judges.
    for (int32_t i = first + 1; i <= last - 1; ++i)
        repairDiagonalPair(i, last);
    for (int32_t j = first + 1; j <= last - 1; ++j)
        refineTurnAt(j);
}

void smoothContour(int32_t stretch) {
    const int32_t a = contourCorners.at(static_cast<size_t>(stretch));
    const int32_t b = contourCorners.at(static_cast<size_t>(stretch) + 1);
    const double weight = smoothingSettings.smoothWeight;
    for (int pass = 0; pass < smoothingSettings.smoothPasses; ++pass) {
        // Keeps the previous point's place from before this pass, so results don't depend on the
        // direction of travel.
        int32_t prevX = point(a).x, prevY = point(a).y;
        for (int32_t k = a + 1; k <= b - 1; ++k) {
            ContourPoint& cur = point(k);
            const ContourPoint& next = point(k + 1);
            const int32_t curX = cur.x, curY = cur.y;
            const double dX = (static_cast<double>(prevX) + next.x) * 0.5 - curX;
            const double dY = (static_cast<double>(prevY) + next.y) * 0.5 - curY;
            // Rounds to whole tenths, ties to even: at weight 0.5, y = 5 between neighbours at 0
            // moves by -2.5, rounded to -2, and becomes 3.
            cur.x = curX + static_cast<int32_t>(vb::roundHalfEven(weight * dX));
            cur.y = curY + static_cast<int32_t>(vb::roundHalfEven(weight * dY));
            prevX = curX;
            prevY = curY;
        }
    }
}

} // namespace trace
