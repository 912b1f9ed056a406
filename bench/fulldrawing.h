// A full drawing for the file benchmarks: the outline, then polylines of 100 points and 200 text
// blocks with their text lines, up to the row `lastRow`.
#pragma once

#include "store/drawingrows.h"
#include "text/textlines.h"

#include <algorithm>
#include <initializer_list>
#include <cstdint>
#include <string>

inline void layFullDrawing(int32_t lastRow) {
    store::resetDrawingRows();
    text::resetTextLines();
    text::textLineCapacity = 200;
    text::textLines.assign(201, text::TextLineRecord{});
    const store::Row outline[] = {{-2, 5}, {0.1f, 0.1f}, {786, 0.1f}, {786, 563}, {0.1f, 563}, {0.1f, 0.1f}};
    for (int r = 1; r <= 6; ++r)
        store::drawingRows[static_cast<size_t>(r)] = outline[r - 1];
    int32_t r = 7;
    int16_t textsPlaced = 0;
    while (r + 1 <= lastRow) {
        if (textsPlaced < 200 && r % 600 < 101 && r + 5 <= lastRow) {
            const int16_t t = ++textsPlaced;
            text::TextLineRecord& rec = text::textLines[static_cast<size_t>(t)];
            rec.text = "Text line " + std::to_string(t);
            rec.height = 10;
            rec.x1 = 10;
            rec.y1 = 20;
            rec.x2 = 110;
            rec.y2 = 10;
            rec.colour = -1;
            const store::Row block[] = {{-20, 5},  {10, 10}, {110, 10},
                                        {110, 20}, {10, 20}, {static_cast<float>(t), static_cast<float>(t)}};
            for (int k = 0; k < 6; ++k)
                store::drawingRows[static_cast<size_t>(r + k)] = block[k];
            r += 6;
            continue;
        }
        const int n = std::min<int32_t>(100, lastRow - r);
        store::drawingRows[static_cast<size_t>(r)] = store::Row{-2.0f, static_cast<float>(n)};
        for (int k = 1; k <= n; ++k)
            store::drawingRows[static_cast<size_t>(r + k)] = store::Row{
                static_cast<float>((r + k) % 786) + 0.5f, static_cast<float>((r + k) % 563) + 0.5f};
        r += n + 1;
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
