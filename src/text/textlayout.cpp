#include "text/textlayout.h"

#include "platform/canvas.h"
#include "platform/fonts.h"
#include "platform/vbrules.h"
#include "render/textfigures.h"
#include "store/defaulttextline.h"
#include "store/extents.h"
#include "text/fontviewform.h"
#include "text/strokefonts.h"
#include "text/textarc.h"
#include "text/textengine.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

namespace text {

namespace {

constexpr uint8_t measureOnlyMode = 9;
constexpr uint8_t measureMode = 99;
constexpr uint8_t recordPreviewMode = 1;
constexpr double degreesToRadians = 0.017453292;
constexpr double quarterTurn = std::numbers::pi / 2;
constexpr int32_t guideColour = platform::rgb(155, 165, 155);
constexpr int32_t ownFont = -1;

bool previewMode() {
    return textOutputMode <= recordPreviewMode;
}

// A width being measured for the preview (measuring runs in mode 9).
bool measuringForPreview = false;

// The outline and advance of one character of the font selected in the preview's context.
struct Glyph {
    std::vector<uint8_t> outline;
    int32_t size = 0;    // 0: no outline (a blank)
    int32_t advance = 0; // A + B + C, 2048-unit em
};

// False when the font cannot give the character.
bool fetchGlyph(int32_t code, Glyph& g) {
    const platform::Font& font = fontviewform::outpictureFont;
    g.size = font.glyphOutline(code, g.outline);
    if (g.size < 0) return false;
    platform::CharWidths w;
    if (font.charWidths(code, w))
        g.advance = w.a + w.b + w.c;
    else if (g.size == 0)
        return false;
    return true;
}

// The mark a glyph leaves in the preview where it starts.
void previewMark(double x, double y) {
    for (int k = 0; k < 2; ++k) {
        fontviewform::outpicturePset(x, y);
        fontviewform::outpictureLineTo(x, y - 100);
    }
}

// Emits the glyph centred on the text's arc at the angle of its centre's distance along the
// straight line, turned to the tangent (the caller puts the direction back).
void emitOnArc(const Glyph& g, double x, double y, double advance) {
    const TextLineRecord& t = currentTextLine;
    const double cx = x + advance * rotationCos / 2, cy = y + advance * rotationSin / 2;
    const double d = std::hypot(cx - t.baseStart.x, cy - t.baseStart.y);
    // The glyph's turn from the arc's middle, and its place as the middle point moved along the
    // chord of that turn: exact however large the radius.
    const double turn = textArcStartFromMiddle + d / textArcLength * textArcSweep;
    const double a = textArcMiddleAngle + turn;
    const double chordOfTurn = 2 * textArcRadius * std::sin(turn / 2);
    double px = textArcMiddleX + chordOfTurn * std::sin(textArcMiddleAngle + turn / 2);
    double py = textArcMiddleY + chordOfTurn * std::cos(textArcMiddleAngle + turn / 2);
    if (t.round > 0) {
        rotationCos = static_cast<float>(std::cos(a - quarterTurn));
        rotationSin = static_cast<float>(-std::sin(a - quarterTurn));
    } else {
        rotationCos = static_cast<float>(-std::cos(a - quarterTurn));
        rotationSin = static_cast<float>(std::sin(a - quarterTurn));
        // The glyph's top, not its baseline, on the circle.
        px += t.height * rotationSin;
        py -= t.height * rotationCos;
    }
    px -= advance / 2 * rotationCos;
    py -= advance / 2 * rotationSin;
    int16_t colour = 1;
    emitGlyphOutline(g.outline, g.size, px, py, colour);
}

// The start of a line moved along the baseline by `by`.
void alongBaseline(double& x, double& y, double lineX, double lineY, double by) {
    x = lineX + by * rotationCos;
    y = lineY + by * rotationSin;
}

// Where a line of width w starts for the alignment, W the widest line's width.
double alignmentShift(uint8_t alignment, double widest, double w) {
    if (alignment == 1) return widest / 2 - w / 2;
    if (alignment == 2) return widest - w;
    return 0.0;
}

// The corner points of a one-line text: baseline from (x0, y0) to (x1, y1), the top above it.
void setCorners(double x0, double y0, double x1, double y1, double slant) {
    TextLineRecord& t = currentTextLine;
    t.baseStart = {static_cast<float>(x0), static_cast<float>(y0)};
    t.baseEnd = {static_cast<float>(x1), static_cast<float>(y1)};
    t.topEnd = {static_cast<float>(x1 - t.height * rotationSin), static_cast<float>(y1 + t.height * rotationCos)};
    t.topEndSlanted = {static_cast<float>(t.topEnd.x + t.height * slant * rotationCos),
                       static_cast<float>(t.topEnd.y + t.height * slant * rotationSin)};
}

uint8_t codeAt(const std::string& text, size_t i) {
    return static_cast<uint8_t>(text[i]);
}

} // namespace

void renderGlyph(int32_t code, double& x, double& y, int32_t kern) {
    if (ownFontActive == ownFont) {
        renderOwnFontGlyph(code, x, y, kern);
        return;
    }
    if (code == 10 || code == 13) return;
    Glyph g;
    if (!fetchGlyph(code, g)) return;
    const double u = static_cast<double>(widthFactor) * advanceScale * g.advance;
    if (textOutputMode == measureOnlyMode) {
        x += u;
        return;
    }
    const bool preview = previewMode();
    if (preview) previewMark(x, y);
    if (g.size > 0) {
        const double k = static_cast<double>(advanceScale) * kern;
        x += rotationCos * k;
        y += rotationSin * k;
        if (currentTextLine.round == 0.0f || preview) {
            int16_t colour = 1;
            emitGlyphOutline(g.outline, g.size, x, y, colour);
        } else {
            const float keptSin = rotationSin, keptCos = rotationCos;
            emitOnArc(g, x, y, u);
            rotationSin = keptSin;
            rotationCos = keptCos;
        }
    }
    if (preview) {
        x += u;
    } else {
        x += u * rotationCos;
        y += u * rotationSin;
    }
}

void kerningBetween(int32_t previous, int32_t current, int32_t& kern, float spacing, float widthFactor) {
    if (previous < 27 || current < 27) return;
    if (ownFontActive == ownFont) {
        int16_t amount = 0;
        ownFontKerning(previous, current, amount);
        kern = vb::CLng(amount / 1.5 * widthFactor - 14 - spacing * 18.0);
        return;
    }
    kern = vb::CLng(static_cast<double>(kerningAmount(previous, current)) * widthFactor + spacing * 280.0);
}

void layoutText(double& x, double& y, float pitch, const std::string& text, int16_t lineNumber) {
    const StrokeFontLook look;
    TextLineRecord& t = currentTextLine;
    const double slant = std::tan(t.italicAngle * degreesToRadians);
    const double startX = x, startY = y;
    double lineX = x, lineY = y;
    const float spacing = t.spacing;
    const auto width = static_cast<float>(t.widthPercent / 100.0);
    int32_t lineCount = lineNumber;

    double widest = 0.0, w = 0.0;
    measureTextWidth(text, widest);
    measureLineWidth(1, text, w);
    alongBaseline(x, y, lineX, lineY, alignmentShift(t.alignment, widest, w));

    const bool measuring = textOutputMode == measureMode;
    if (measuring && lineCount == 1)
        setCorners(lineX, lineY, lineX + w * rotationCos, lineY + w * rotationSin, slant);
    if (t.round != 0.0f) {
        t.baseEnd = {static_cast<float>(lineX + w * rotationCos), static_cast<float>(lineY + w * rotationSin)};
        computeArcGeometry();
        textArcLength = w != 0.0 ? static_cast<float>(w) : 0.001f;
    }

    for (size_t i = 0; i < text.size(); ++i) {
        int32_t kern = 0;
        const int32_t c = codeAt(text, i);
        if (i > 0) kerningBetween(codeAt(text, i - 1), c, kern, spacing, width);
        if (c == 13) {
            x = lineX + pitch * (rotationSin - slant * rotationCos);
            lineX = x;
            ++lineCount;
        } else if (c == 10) {
            y = lineY - pitch * (rotationCos + slant * rotationSin);
            lineY = y;
            if (t.alignment != 0) {
                measureLineWidth(static_cast<int32_t>(i + 1), text, w);
                alongBaseline(x, y, lineX, lineY, alignmentShift(t.alignment, widest, w));
            }
        } else {
            renderGlyph(c, x, y, kern);
        }
    }

    if (measuring && lineCount == 1) setCorners(startX, startY, x, y, slant);
}

void layoutCurrentText(double& x, double& y) {
    const TextLineRecord& t = currentTextLine;
    float pitch = 0.0f;
    const float chosenGlyphScale = glyphScale, chosenAdvanceScale = advanceScale;
    if (!previewMode()) {
        x = t.origin.x;
        y = t.origin.y;
        rotationSin = static_cast<float>(std::sin(t.rotation * degreesToRadians));
        rotationCos = static_cast<float>(std::cos(t.rotation * degreesToRadians));
        pitch = t.interline * t.height;
    } else {
        x = 10;
        // A sample wider than the preview is drawn smaller, so that the user sees all of it; the
        // preview bar's scale stays as the user set it.
        double width = 0.0;
        measureTextWidth(t.text, width);
        const double room = fontviewform::outpictureWidth * fontviewform::outpictureTwipsPerPixel - 4 * x;
        const double fit = std::fabs(width) > room ? room / std::fabs(width) : 1.0;
        glyphScale = static_cast<float>(glyphScale * fit);
        advanceScale = static_cast<float>(advanceScale * fit);
        // The baseline lies the font's ascent (in its 2048-unit em) below the top guide, so that
        // tall letters and accents stay inside the preview; never higher than it always lay.
        const double ascent = std::max(1280, fontviewform::outpictureFont.info().ascent);
        y = vb::CLng(glyphScale * ascent) + 200;
        fontviewform::outpictureLine(0, y, 20000, y, guideColour);
        fontviewform::outpictureLine(0, 200, 20000, 200, guideColour);
        rotationSin = 0.0f;
        rotationCos = 1.0f;
        pitch = static_cast<float>(fontviewform::previewscalebar.value / 100.0 * -2500 * fit);
    }
    layoutText(x, y, pitch, t.text, 1);
    glyphScale = chosenGlyphScale;
    advanceScale = chosenAdvanceScale;
}

bool layingOutPreview() {
    return previewMode() || (textOutputMode == measureOnlyMode && measuringForPreview);
}

void measureTextWidth(const std::string& text, double& width) {
    const StrokeFontLook look;
    TextLineRecord& t = currentTextLine;
    const float rotation = t.rotation, round = t.round, radius = t.radius;
    const uint8_t mode = textOutputMode;
    const bool keptForPreview = measuringForPreview;
    measuringForPreview = layingOutPreview();
    t.rotation = t.round = t.radius = 0.0f;
    textOutputMode = measureOnlyMode;

    double x = 0.0, y = 1000.0, best = 0.0;
    for (size_t i = 0; i < text.size(); ++i) {
        int32_t kern = 0;
        const int32_t c = codeAt(text, i);
        if (i > 0) kerningBetween(codeAt(text, i - 1), c, kern, 0.0f, widthFactor);
        if (c == 13) {
            if (std::fabs(x) > std::fabs(best)) best = x;
            x = 0.0;
        } else if (c == 10) {
            y = 1000.0;
        } else {
            renderGlyph(c, x, y, kern);
        }
    }
    width = std::fabs(x) > std::fabs(best) ? x : best;

    t.rotation = rotation;
    t.round = round;
    t.radius = radius;
    textOutputMode = mode;
    measuringForPreview = keptForPreview;
}

void measureLineWidth(int32_t start, const std::string& text, double& width) {
    const size_t from = start > 1 ? static_cast<size_t>(start - 1) : 0;
    std::string line = from < text.size() ? text.substr(from) : std::string();
    if (!line.empty() && line[0] == '\n') line.erase(0, 1);
    if (const size_t cr = line.find('\r'); cr != std::string::npos) line.resize(cr);
    measureTextWidth(line, width);
}

void measureTextExtents(int16_t mode) {
    if (mode != measureMode) return;
    TextLineRecord& t = currentTextLine;
    const uint8_t keptOutputMode = t.outputMode, keptMode = textOutputMode;
    t.outputMode = textOutputMode = measureMode;
    store::resetExtents();
    rotationSin = static_cast<float>(std::sin(t.rotation * degreesToRadians));
    rotationCos = static_cast<float>(std::cos(t.rotation * degreesToRadians));
    double x = t.origin.x, y = t.origin.y;
    layoutText(x, y, t.interline * t.height, t.text, 1);
    store::addCapturedExtents();
    t.x1 = store::extMinX;
    t.y1 = store::extMaxY;
    t.x2 = store::extMaxX;
    t.y2 = store::extMinY;
    t.outputMode = keptOutputMode;
    textOutputMode = keptMode;
}

} // namespace text
