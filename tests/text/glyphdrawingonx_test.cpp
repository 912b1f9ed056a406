// Glyphs on the canvas of the real window (Xvfb started by the test, menus clicked by xdotool):
// a drawing holding a text opens from File > Recent files, and in each view the user chooses
// from the View menu the text's glyphs are drawn on the canvas through the text engine, as the
// drawing of text blocks does, and the screen shows them: filled with white counters in Colour
// view, in the text pen in Line view, with the XOR pen in Wire frame, where a second drawing
// takes them away.
#include "commands/commandrunner.h"
#include "platform/canvas.h"
#include "platform/canvaswidget.h"
#include "render/pens.h"
#include "render/textfigures.h"
#include "shared/drawingname.h"
#include "shared/view.h"
#include "startup/quillomarkform.h"
#include "store/textlines.h"
#include "support/canvaspixels.h"
#include "support/childprobe.h"
#include "support/fontconfiguration.h"
#include "support/shippedfolder.h"
#include "support/signrecord.h"
#include "support/testenv.h"
#include "support/userinput.h"
#include "support/virtualdisplay.h"
#include "text/textengine.h"
#include "text/textlayout.h"


#include <cstdio>
#include <string>
#include <vector>

namespace {

class GlyphDrawingOnX : public qmtest::QmTest {};

TEST_F(GlyphDrawingOnX, TheScreenShowsGlyphsInEveryView) {
    qmtest::VirtualDisplay screen;
    if (const auto skip = qmtest::startScreen(screen)) GTEST_SKIP() << *skip;
    const std::string answer = screen.runProbe("glyphdrawing");
    if (qmtest::probeSkipped(answer)) GTEST_SKIP() << answer;
    EXPECT_EQ(answer, "opened sign.qlo\n"
                      "colour view: the screen shows the letters filled and the O's counter white\n"
                      "line view: the screen shows the letters in the text pen\n"
                      "wire frame: drawn with the XOR pen and taken away by a second drawing\n");
}

} // namespace

namespace qmtest {

namespace {

constexpr int32_t fillRed = platform::rgb(230, 40, 40);
constexpr int32_t borderBlue = platform::rgb(20, 20, 160);

text::TextLineRecord signRecord() {
    text::TextLineRecord r = textRecord("DejaVu Sans", "OA", 200, 200, 80, 1);
    r.colour = 0; // black
    r.baseEnd = {320, 200};
    r.topEnd = r.topEndSlanted = {320, 280};
    r.x1 = 200, r.y1 = 290, r.x2 = 320, r.y2 = 198;
    return r;
}

// The text of the drawing's first text line drawn on the canvas in the current view, as the
// drawing of a text block hands it to the text engine.
void drawTheText(uint8_t mode) {
    const text::TextLineRecord& t = text::textLineAt(1);
    text::currentTextLine = t;
    text::currentTextLine.text.clear();
    double x = 0, y = 0;
    text::selectTextFont(2, x, y);
    text::selectTextFontIntoPreview();
    text::currentTextLine.text = t.text;
    text::textOutputMode = mode;
    text::rotationSin = 0;
    text::rotationCos = 1;
    x = t.origin.x;
    y = t.origin.y;
    text::layoutText(x, y, t.interline * t.height, t.text, 17);
    text::restorePreviewFont();
    platform::tekening.refresh();
    pumpUntil([] { return false; }, 300);
}

// The canvas's pixels of the colour, and whether the screen shows each of them so (a sample).
bool screenShows(const commands::QuillomarkForm& form, int32_t colour, size_t& count) {
    std::vector<Pixel> pixels;
    const platform::Canvas& c = platform::tekening;
    for (int32_t y = 0; y < c.height(); ++y)
        for (int32_t x = 0; x < c.width(); ++x)
            if (c.getPixel(x, y) == colour) pixels.push_back({x, y});
    count = pixels.size();
    for (size_t i = 0; i < pixels.size(); i += std::max<size_t>(1, pixels.size() / 20))
        if (canvasPixelOnScreen(form, pixels[i].first, pixels[i].second) != colour) return false;
    return !pixels.empty();
}

} // namespace

int glyphDrawingProbe() {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const ShippedProgramFolder folder;
    const TestFontConfiguration fonts(folder.path() + "/fontconfiguration");
    QM_PROBE_NEED_FACES(fonts, TestFace::dejaVuSans);
    const text::TextLineRecord sign = signRecord();
    commands::QuillomarkForm form;
    if (const int failed = userOpensDrawingOnStandardPlate(
            form, "sign.qlo",
            {{-20, 5}, {sign.x1, sign.y2}, {sign.x2, sign.y2}, {sign.x2, sign.y1}, {sign.x1, sign.y1}, {1, 1}}, {sign}))
        return failed;
    std::printf("opened %s\n", files::drawingFileName.c_str());

    // Colour view: the lettering filled, the counter of the O white.
    if (!runFromMenu(form, {form.schermmenuItem[0]}, 121)) return 5;
    render::fillColour = fillRed;
    render::borderColour = borderBlue;
    platform::tekening.clear();
    drawTheText(2);
    size_t filled = 0, border = 0;
    const bool fillShown = screenShows(form, fillRed, filled);
    const bool borderShown = screenShows(form, borderBlue, border);
    // The O's counter: the middle of DejaVu Sans's O, about (787, 745) in its 2048-unit em.
    const float unit = sign.height / 1798.0f * 9.99f / 8.05f;
    float cx = sign.origin.x + 787 * unit, cy = sign.origin.y + 745 * unit;
    render::worldToScreen(cx, cy);
    const Pixel counter{static_cast<int32_t>(cx), static_cast<int32_t>(cy)};
    const bool counterWhite = platform::tekening.getPixel(counter.first, counter.second) == 0xFFFFFF &&
                              canvasPixelOnScreen(form, counter.first, counter.second) == 0xFFFFFF;
    if (fillShown && borderShown && filled > border && counterWhite)
        std::printf("colour view: the screen shows the letters filled and the O's counter white\n");
    else
        std::printf("colour view: fill %zu shown %d, border %zu shown %d, counter white %d\n", filled, fillShown,
                    border, borderShown, counterWhite);

    // Line view: the text pen.
    if (!runFromMenu(form, {form.schermmenuItem[1]}, 122)) return 6;
    platform::tekening.clear();
    drawTheText(2);
    size_t black = 0;
    const bool blackShown = screenShows(form, 0, black);
    std::printf(blackShown && black > 100 && qmtest::paintedPixels().size() == black
                    ? "line view: the screen shows the letters in the text pen\n"
                    : "line view: the letters are not shown in the text pen\n");

    // Wire frame: the XOR pen, twice.
    if (!runFromMenu(form, {form.schermmenuItem[2]}, 15)) return 7;
    platform::tekening.clear();
    platform::tekening.refresh();
    const std::vector<int32_t> before = canvasPicture();
    drawTheText(2);
    size_t xored = 0;
    const bool xorShown = screenShows(form, 0, xored) && canvasPicture() != before;
    drawTheText(2);
    const bool takenAway = canvasPicture() == before;
    std::printf(xorShown && takenAway ? "wire frame: drawn with the XOR pen and taken away by a second drawing\n"
                                      : "wire frame: not drawn and taken away\n");
    std::fflush(stdout);
    return 0;
}

} // namespace qmtest

QM_CHILD_PROBE_REGISTER("glyphdrawing", qmtest::glyphDrawingProbe);
