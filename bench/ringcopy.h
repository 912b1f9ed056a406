// The floor of the undo ring: a memcpy of what the ring copies of a state, both row tables and
// the canvas picture.
#pragma once

#include "platform/canvas.h"
#include "store/drawingrows.h"

#include "plainpicture.h"

#include <QImage>
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

struct RingBytes {
    std::vector<store::Row> rows = std::vector<store::Row>(store::drawingRows.size());
    std::vector<store::Row> overlay = std::vector<store::Row>(store::overlayRows.size());
    plainpicture::Picture picture;
    void copy() {
        std::memcpy(rows.data(), store::drawingRows.data(), rows.size() * sizeof(store::Row));
        std::memcpy(overlay.data(), store::overlayRows.data(), overlay.size() * sizeof(store::Row));
        std::memcpy(picture.bits.data(), platform::tekening.image().constBits(), picture.bits.size() * 4);
        benchmark::DoNotOptimize(rows.data());
    }
};
