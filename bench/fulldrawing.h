// The benchmark drawing, shared by the file and redraw benchmarks and by the tests that damage
// it: the outline, then figures of every kind over 1200 x 950 units (polylines of 20 points,
// smooth curves, three-point arcs and Beziers in turn; every twentieth figure a multi-arc or a
// four-point arc; every fifteenth polyline with a box record) and up to 200 text blocks with
// their text lines, up to the row `lastRow`.
#pragma once

#include "store/drawingrows.h"
#include "store/textlines.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>

namespace benchdrawing {

inline void put(int32_t& r, store::Row row) {
    store::drawingRows[static_cast<size_t>(r++)] = row;
}

inline void putSegment(int32_t& r, int16_t code, std::initializer_list<store::Row> points) {
    put(r, {static_cast<float>(code), static_cast<float>(points.size())});
    for (const store::Row& p : points)
        put(r, p);
}

inline void putTextBlock(int32_t& r, int16_t t) {
    text::TextLineRecord& rec = text::textLines[static_cast<size_t>(t)];
    rec.text = "Text line " + std::to_string(t);
    rec.height = 10;
    rec.x1 = 10;
    rec.y1 = 20;
    rec.x2 = 110;
    rec.y2 = 10;
    rec.colour = -1;
    putSegment(r, -20, {{10, 10}, {110, 10}, {110, 20}, {10, 20}, {static_cast<float>(t), static_cast<float>(t)}});
}

// The kind of figure n: polylines, smooth curves, three-point arcs and Beziers in turn, every
// twentieth figure a multi-arc or a four-point arc instead.
enum class Kind { polyline, smoothCurve, arc, bezier, multiArc, fourPointArc };

inline Kind kindOf(int n) {
    if (n % 40 == 19) return Kind::multiArc;
    if (n % 40 == 39) return Kind::fourPointArc;
    return static_cast<Kind>(n % 4);
}

// The rows figure n takes, its box record included (every fifteenth polyline has one).
inline int32_t figureRows(int n) {
    switch (kindOf(n)) {
    case Kind::polyline: return 21 + (n % 60 == 0 ? 5 : 0);
    case Kind::smoothCurve: return 11;
    case Kind::arc: return 4;
    case Kind::bezier: return 6;
    case Kind::multiArc: return 7;
    default: return 5;
    }
}

inline void putFigure(int32_t& r, int n, bool closeBoxedPolylines) {
    const float x = 20.0f + static_cast<float>((n * 37) % 1100), y = 20.0f + static_cast<float>((n * 53) % 900);
    switch (kindOf(n)) {
    case Kind::polyline:
        if (n % 60 == 0) { // a box record without a fill colour: drawn as its figure is
            putSegment(r, -30, {{x, y}, {x + 57, y + 6}, {1, -1}, {1, 20}});
        }
        put(r, {-2.0f, 20.0f});
        for (int k = 0; k < 20; ++k)
            put(r, {x + 3.0f * static_cast<float>(k), y + static_cast<float>(k % 7)});
        // The polyline with the record is closed, so that the chaining of a save keeps the record.
        if (n % 60 == 0 && closeBoxedPolylines) store::drawingRows[static_cast<size_t>(r - 1)] = {x, y};
        break;
    case Kind::smoothCurve:
        putSegment(r, -1,
                   {{x, y},
                    {x + 10, y + 8},
                    {x + 20, y + 3},
                    {x + 30, y + 12},
                    {x + 40, y},
                    {x + 50, y + 9},
                    {x + 60, y + 2},
                    {x + 70, y + 10},
                    {x + 80, y + 4},
                    {x + 90, y + 11}});
        break;
    case Kind::arc:
        putSegment(r, -3, {{x, y}, {x + 20, y + 20}, {x + 40, y}});
        break;
    case Kind::bezier:
        putSegment(r, -3, {{x, y}, {x + 10, y + 30}, {x + 25, y + 15}, {x + 40, y - 20}, {x + 50, y}});
        break;
    case Kind::multiArc:
        putSegment(r, -4, {{x, y}, {x + 10, y + 12}, {x + 25, y + 5}, {x + 35, y + 18}, {x + 50, y + 8}, {x + 60, y + 15}});
        break;
    default: // the base half circle and its bulge point
        putSegment(r, -3, {{x, y}, {x + 15, y + 15}, {x + 15, y + 22}, {x + 30, y}});
        break;
    }
}

} // namespace benchdrawing

// closeBoxedPolylines false lays the drawing as it was before saves chained figures (the redraw's
// recorded pictures were taken on it).
inline void layFullDrawing(int32_t lastRow, bool closeBoxedPolylines = true) {
    using namespace benchdrawing;
    store::resetDrawingRows();
    text::resetTextLines();
    text::textLineCapacity = 200;
    text::textLines.assign(201, text::TextLineRecord{});
    int32_t r = 1;
    putSegment(r, -2, {{0.1f, 0.1f}, {786, 0.1f}, {786, 563}, {0.1f, 563}, {0.1f, 0.1f}});
    int16_t textsPlaced = 0;
    int n = 0;
    while (true) {
        if (textsPlaced < 200 && r % 600 < 101 && r + 5 <= lastRow) {
            putTextBlock(r, ++textsPlaced);
            continue;
        }
        if (r + figureRows(n) - 1 > lastRow) break;
        putFigure(r, n++, closeBoxedPolylines);
    }
    store::MAXPOINTER = store::MAXPUNT - 1;
    store::recountUsedRows();
    store::recountOverlayRows();
}

// A full drawing for the export benchmarks: the outline, then in turn a polyline of 100 points,
// a three-point arc and a five-point Bezier, up to the row `lastRow`, all on the plate.
inline void layFullDrawingOfPolylinesAndArcs(int32_t lastRow) {
    store::resetDrawingRows();
    text::resetTextLines();
    const store::Row outline[] = {{-2, 5}, {0.1f, 0.1f}, {786, 0.1f}, {786, 563}, {0.1f, 563}, {0.1f, 0.1f}};
    for (int r = 1; r <= 6; ++r)
        store::drawingRows[static_cast<size_t>(r)] = outline[r - 1];
    auto put = [](int32_t& r, std::initializer_list<store::Row> rows) {
        for (const store::Row& p : rows)
            store::drawingRows[static_cast<size_t>(r++)] = p;
    };
    int32_t r = 7;
    for (int n = 0; r + 101 <= lastRow; ++n) {
        const float x = 5.0f + static_cast<float>((n * 37) % 700), y = 5.0f + static_cast<float>((n * 53) % 500);
        switch (n % 3) {
        case 0:
            store::drawingRows[static_cast<size_t>(r++)] = store::Row{-2.0f, 100.0f};
            for (int k = 0; k < 100; ++k)
                store::drawingRows[static_cast<size_t>(r++)] =
                    store::Row{x + 0.7f * static_cast<float>(k), y + static_cast<float>(k % 9)};
            break;
        case 1:
            put(r, {{-3, 3}, {x, y}, {x + 20, y + 20}, {x + 40, y}});
            break;
        default:
            put(r, {{-3, 5}, {x, y}, {x + 10, y + 30}, {x + 25, y + 35}, {x + 40, y + 30}, {x + 50, y}});
            break;
        }
    }
    store::MAXPOINTER = store::MAXPUNT - 1;
    store::recountUsedRows();
    store::recountOverlayRows();
}
