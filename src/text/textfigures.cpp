/*
 * Draws the text of a text block: its record is loaded into the shared currentTextLine, its font
 * made current, the output mode and colours chosen, and layoutText run from its origin. The steps
 * hand over through globals such as ownFontActive, textOutputMode and rotationSin, so these must
 * be set before layoutText runs. The renderer is reached through the textFigureRenderer pointer,
 * which installTextFigureRenderer sets.
 */
#include "text/textfigures.h"

#include "platform/canvas.h"
#include "render/pens.h"
#include "render/textfigures.h"
#include "shared/view.h"
#include "store/segmentbuffer.h"
#include "text/fontviewform.h"
#include "text/textengine.h"
#include "text/textlayout.h"

#include <algorithm>
#include <cmath>

namespace text {

namespace {

constexpr uint8_t overlayMode = 3;
constexpr uint8_t eraseMode = 8;
constexpr uint8_t newFiguresMode = 33;
constexpr int16_t colourViewMode = 10;
constexpr int16_t lineNumberOfFigures = 17;
constexpr int32_t white = platform::rgb(255, 255, 255);
constexpr double degreesToRadians = 0.017453292;

} // namespace

std::string strokeFontPathOf(const TextLineRecord& record) {
    // Without a NUL, find gives end() and the whole array is the name.
    const auto nul = std::find(record.faceName.begin(), record.faceName.end(), uint8_t{0});
    return std::string(record.faceName.begin(), nul);
}

void useFontOfRecord(const TextLineRecord& record) {
    if (record.fontKind != 0) {
        ownFontActive = 0;
        return;
    }
    ownFontActive = -1;
    ownFontPath = strokeFontPathOf(record);
}

void renderTextBlockFigure(int16_t& code) {
    TextLineRecord& t = currentTextLine;
    if (code != loadedRecordTextCode) {
        const TextLineRecord* named = textLineNamedBy(store::segmentBuf.at(4).x);
        if (!named) return; // a damaged index row: nothing to render
        // Copied by value, so the changes below leave the stored record alone; currentTextLine
        // then holds it for a later call with code 12345.
        t = *named;
        // The font selection lays its record out; with the text emptied it draws nothing.
        const std::string kept = t.text;
        t.text.clear();
        useFontOfRecord(t);
        if (t.fontKind != 0) {
            double x = t.origin.x, y = t.origin.y;
            selectTextFont(2, x, y);
            selectTextFontIntoPreview();
        }
        t.text = kept;
        if (t.fontKind != 0 && !textFont) return; // no font could be made for it
    }

    textOutputMode = t.outputMode;
    if (code == overlayTextCode) textOutputMode = overlayMode;
    if (code == eraseTextCode) textOutputMode = eraseMode;
    if (code == newFiguresTextCode) textOutputMode = newFiguresMode;

    // Follows the mode choice, because the colours depend on the final mode.
    if (render::viewMode == colourViewMode) {
        if (textOutputMode == eraseMode)
            setEraseColours();
        else
            setTextPenColours();
    }

    rotationSin = static_cast<float>(std::sin(t.rotation * degreesToRadians));
    rotationCos = static_cast<float>(std::cos(t.rotation * degreesToRadians));
    double x = t.origin.x, y = t.origin.y;
    // layoutText calls setCorners only when its line count is 1, so a start of 17 does not trigger
    // it.
    layoutText(x, y, t.interline * t.height, t.text, lineNumberOfFigures);
    restorePreviewFont();
}

void installTextFigureRenderer() {
    textFigureRenderer = &renderTextBlockFigure;
}

void setTextPenColours() {
    if (render::viewMode != colourViewMode) return;
    const int32_t colour = currentTextLine.colour;
    render::borderColour = colour;
    // Fill stays one step from border without a borrow from the next byte: 0x0000FF gives
    // 0x0000FE, while 0x00FF00, with a low byte of 0, gives 0x00FF01.
    render::fillColour = (colour & 0xFF) != 0 ? colour - 1 : colour + 1;
}

void setEraseColours() {
    if (render::viewMode != colourViewMode) return;
    render::borderColour = render::fillColour = white;
}

void previewBezier() {
    const store::Row p0 = store::segmentBuf.at(0), p1 = store::segmentBuf.at(1), p3 = store::segmentBuf.at(3),
                     p4 = store::segmentBuf.at(4);
    fontviewform::outpicturePset(p0.x, p0.y);
    constexpr int steps = 8;
    for (int k = 1; k < steps; ++k) {
        const double s = static_cast<double>(k) / steps, r = 1.0 - s;
        // The weights add up to 1; at k = 4, s is 0.5 and they are 1/8, 3/8, 3/8 and 1/8.
        const double a = r * r * r, b = 3 * s * r * r, c = 3 * s * s * r, d = s * s * s;
        fontviewform::outpictureLineTo(a * p0.x + b * p1.x + c * p3.x + d * p4.x,
                                       a * p0.y + b * p1.y + c * p3.y + d * p4.y);
    }
    fontviewform::outpictureLineTo(p4.x, p4.y);
}

} // namespace text
