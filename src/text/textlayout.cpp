#include "text/textlayout.h"

#include "render/plotmoves.h"
#include "shared/view.h"
#include "text/textengine.h"

#include <algorithm>
#include <cstddef>
#include <string>

namespace text {

namespace {

constexpr uint8_t measureMode = 99;
constexpr int16_t extentsCapture = 6;
constexpr float cellWidthPerHeight = 0.5f;

// Lines of the text, separated by line feeds (a carriage return before one is not counted).
struct TextShape {
    size_t lines = 0;
    size_t longest = 0;
    size_t last = 0;
};

TextShape shapeOf(const std::string& text) {
    TextShape s;
    if (text.empty()) return s;
    size_t start = 0;
    for (;;) {
        size_t end = text.find('\n', start);
        const size_t stop = end == std::string::npos ? text.size() : end;
        size_t length = stop - start;
        if (length > 0 && text[stop - 1] == '\r') --length;
        s.longest = std::max(s.longest, length);
        s.last = length;
        ++s.lines;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return s;
}

void emit(const char* word, float x, float y) {
    plot::PlotCommand w = word;
    plot::emitMove(w, x, y);
}

float linePitch(const TextLineRecord& t) {
    return (t.interline > 0.0f ? t.interline : 1.0f) * t.height;
}

void captureBox(const TextLineRecord& t, const TextShape& s) {
    const float pitch = linePitch(t);
    const float left = t.origin.x;
    const float right = left + static_cast<float>(s.longest) * cellWidthPerHeight * t.height;
    const float top = t.origin.y + t.height;
    const float bottom = t.origin.y - static_cast<float>(s.lines - 1) * pitch;

    const render::SavedView view = render::setIdentityView();
    plot::captureMode = extentsCapture;
    plot::plottingActive = 1;
    emit("PU", left, bottom);
    emit("PDD", left, bottom);
    emit("PDD", right, bottom);
    emit("PDD", right, top);
    emit("PDD", left, top);
    emit("PDD", left, bottom);
    render::restoreView(view);
    plot::captureMode = 0;
    plot::plottingActive = 0;
}

} // namespace

void layoutCurrentText(double& x, double& y) {
    const TextLineRecord& t = currentTextLine;
    x = t.origin.x;
    y = t.origin.y;
    const TextShape s = shapeOf(t.text);
    if (s.longest == 0) return;
    if (textOutputMode == measureMode) captureBox(t, s);
    x += static_cast<double>(s.last) * cellWidthPerHeight * t.height;
    y -= static_cast<double>(s.lines - 1) * linePitch(t);
}

} // namespace text
