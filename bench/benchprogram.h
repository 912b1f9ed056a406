// The program as the benchmarks start it: headless dialogs, the language table's 880 (empty)
// texts, a canvas of the given size and a new, empty drawing.
#pragma once

#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "shared/view.h"
#include "shared/languagetexts.h"
#include "files/newdrawing.h"

#include <cstdint>
#include <string>

inline void startBenchProgram(int32_t canvasWidth, int32_t canvasHeight) {
    platform::headlessDialogs = true;
    startup::languageTexts.assign(881, std::string());
    platform::tekening.reset(canvasWidth, canvasHeight);
    render::canvasWidth = canvasWidth;
    render::canvasHeight = canvasHeight;
    store::newDrawing(0);
}
