// Text figures as a user meets them on a real X server (Xvfb started by the test, mouse and keys
// by xdotool): a drawing holding a text in the program's own stroke font opens from File >
// Recent files and its strokes are drawn on the canvas and shown on the screen (this part is
// also the on-screen check of the stroke fonts, text/strokefonts.h); Type text (its key T, as the
// Text menu shows it), a click on the canvas, "AB", a character the program's character set
// lacks and Esc store one text with one undo step and ink in its box; in
// View > Colour view its glyphs are filled; Selection > Select all and Text > Convert to curves
// turn the texts into figures.
#include "commands/commandrunner.h"
#include "platform/canvas.h"
#include "platform/canvaswidget.h"
#include "platform/files.h"
#include "platform/vbrules.h"
#include "render/undoring.h"
#include "shared/drawingname.h"
#include "shared/palette.h"
#include "shared/selection.h"
#include "shared/view.h"
#include "startup/quillomarkform.h"
#include "store/defaulttextline.h"
#include "store/drawingrows.h"
#include "store/textlines.h"
#include "support/childprobe.h"
#include "support/fontconfiguration.h"
#include "support/shippedfolder.h"
#include "support/testenv.h"
#include "support/userinput.h"
#include "support/virtualdisplay.h"

#include <QAction>
#include <QMenuBar>

#include <cstdio>
#include <string>
#include <vector>

namespace {

class TextFiguresOnX : public qmtest::QmTest {};

TEST_F(TextFiguresOnX, StrokeFontTextShowsAndATypedTextIsStoredFilledAndConverted) {
    qmtest::VirtualDisplay screen;
    if (const auto skip = qmtest::startScreen(screen)) GTEST_SKIP() << *skip;
    const std::string answer = screen.runProbe("textfigures");
    if (qmtest::probeSkipped(answer)) GTEST_SKIP() << answer;
    EXPECT_EQ(answer, "opened strokes.qlo\n"
                      "stroke font: the screen shows the text's strokes inside its box\n"
                      "typed: AB stored with one undo step, ink in its box\n"
                      "colour view: the glyphs are filled\n"
                      "converted: no texts left, the figures stand in the texts' boxes\n");
}

} // namespace

namespace qmtest {

namespace {

constexpr int32_t white = platform::rgb(255, 255, 255);
constexpr int32_t textColour = platform::rgb(200, 0, 0);

// A text in the shipped single-line stroke font, height 40, at (100, 300).
text::TextLineRecord strokeRecord() {
    text::TextLineRecord r;
    r.fontKind = 0;
    text::stringToFaceName(r, "c:\\qlofonts\\QMLINE.QLF");
    r.text = "LINE";
    r.origin = r.baseStart = {100, 300};
    r.x1 = 100, r.y1 = 340, r.x2 = 260, r.y2 = 300;
    r.height = 40;
    r.widthPercent = 100;
    r.interline = 1.5f;
    r.outputMode = 2;
    return r;
}

// The canvas pixels inside the record's box (one pixel around it) that are not white, those of
// the colour, and whether a sample of them shows so on the screen.
struct Ink {
    size_t inside = 0, ofColour = 0, outsideNear = 0;
    bool shown = false;
};
Ink inkOf(const commands::QuillomarkForm& form, const text::TextLineRecord& t, int32_t colour = -1) {
    float x1 = t.x1, y1 = t.y1, x2 = t.x2, y2 = t.y2;
    render::worldToScreen(x1, y1);
    render::worldToScreen(x2, y2);
    const platform::Canvas& c = platform::tekening;
    Ink ink;
    std::vector<QPoint> sample;
    for (int32_t y = std::max(0, static_cast<int32_t>(y1) - 20); y <= std::min(c.height() - 1, static_cast<int32_t>(y2) + 20); ++y)
        for (int32_t x = std::max(0, static_cast<int32_t>(x1) - 20); x <= std::min(c.width() - 1, static_cast<int32_t>(x2) + 20); ++x) {
            const int32_t p = c.getPixel(x, y);
            if (p == white) continue;
            const bool inside = x >= x1 - 1 && x <= x2 + 1 && y >= y1 - 1 && y <= y2 + 1;
            if (!inside) {
                ++ink.outsideNear;
                continue;
            }
            ++ink.inside;
            if (colour == -1 || p == colour) {
                ++ink.ofColour;
                sample.push_back({x, y});
            }
        }
    ink.shown = !sample.empty();
    for (size_t i = 0; i < sample.size(); i += std::max<size_t>(1, sample.size() / 10))
        if (canvasPixelOnScreen(form, sample[i].x(), sample[i].y()) != c.getPixel(sample[i].x(), sample[i].y())) ink.shown = false;
    return ink;
}

int textBlocks() {
    int n = 0;
    for (int32_t r = store::firstFigureRow; r < store::MAXPOINTER; ++r)
        if (store::isMarker(store::rowAt(r)) && store::markerCode(store::rowAt(r)) == store::textBlockCode) ++n;
    return n;
}

} // namespace

int textFiguresProbe() {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const ShippedProgramFolder folder;
    const TestFontConfiguration fonts(folder.path() + "/fontconfiguration");
    QM_PROBE_NEED_FACES(fonts, TestFace::dejaVuSans);
    // The stroke font in the program's font folder.
    platform::makeFolder(folder.path() + "/qlofonts");
    platform::copyFile(std::string(QM_SOURCE_ROOT) + "/data/qlofonts/QMLINE.QLF", folder.path() + "/qlofonts/QMLINE.QLF");

    const text::TextLineRecord stroke = strokeRecord();
    commands::QuillomarkForm form;
    if (const int failed = userOpensDrawingOnStandardPlate(
            form, "strokes.qlo",
            {{-20, 5}, {stroke.x1, stroke.y2}, {stroke.x2, stroke.y2}, {stroke.x2, stroke.y1}, {stroke.x1, stroke.y1}, {1, 1}},
            {stroke}))
        return failed;
    std::printf("opened %s\n", files::drawingFileName.c_str());
    const auto idle = [] { return commands::commandRunning == 0; };
    pumpUntil([] { return false; }, 300);

    // The stroke text as the opening drew it: its strokes in its box, nothing around it.
    int16_t strokeIndex = 1;
    text::findTextFigure(strokeIndex);
    const Ink strokes = inkOf(form, text::textLineAt(1));
    if (strokes.inside > 50 && strokes.outsideNear == 0 && strokes.shown)
        std::printf("stroke font: the screen shows the text's strokes inside its box\n");
    else
        std::printf("stroke font: %zu inside, %zu around, shown %d\n", strokes.inside, strokes.outsideNear, strokes.shown);

    // Text > Type text, a click, "AB", Esc.
    text::TextLineRecord& d = text::defaultTextLine;
    d = text::TextLineRecord{};
    d.fontKind = 1;
    text::stringToFaceName(d, "DejaVu Sans");
    d.weight = 400;
    d.widthPercent = 100;
    d.interline = 1.5f;
    d.height = 40;
    d.outputMode = 2;
    commands::ownColour = textColour;
    QAction* typeText = menuItemCaptioned(form.tekstmenuitem, "Type text");
    QAction* convert = menuItemCaptioned(form.tekstmenuitem, "Convert to curves");
    if (typeText == nullptr || !typeText->text().contains("T") || convert == nullptr) {
        std::printf("the Text menu lacks its items\n");
        return 5;
    }
    const long undoBefore = store::undoStatesRecorded;
    const auto typedStored = [&] {
        int16_t index = 2;
        text::findTextFigure(index);
        return idle() && index != -1 && text::textLineAt(2).text == "AB";
    };
    // The T key starts the text tool (its command loop runs while xdotool goes on typing); the
    // "ł" typed after "AB" is not in the program's character set and types nothing (no "?").
    userDoesUntil(mouseTo(drawingPointOnScreen(form, 300, 150)) +
                      QStringList{"sleep", "0.3", "key", "t", "sleep", "0.5", "click", "1", "sleep", "0.5", "key",
                                  "--delay", "200", "shift+a", "shift+b", "lstroke", "Escape"},
                  typedStored);
    pumpUntil([] { return false; }, 300);
    const text::TextLineRecord typed = text::textLineAt(2);
    const Ink ink = inkOf(form, typed);
    if (typedStored() && store::undoStatesRecorded - undoBefore == 1 && ink.inside > 50 && ink.shown)
        std::printf("typed: AB stored with one undo step, ink in its box\n");
    else
        std::printf("typed: \"%s\", %ld undo steps, ink %zu shown %d\n", typed.text.c_str(),
                    store::undoStatesRecorded - undoBefore, ink.inside, ink.shown);

    // View > Colour view: the glyphs filled in the fill colour next to the text's colour.
    if (!runFromMenu(form, {form.schermmenuItem[0]}, 121)) return 7;
    pumpUntil([] { return false; }, 300);
    const Ink filled = inkOf(form, text::textLineAt(2), platform::rgb(199, 0, 0));
    if (filled.ofColour > 200 && filled.shown)
        std::printf("colour view: the glyphs are filled\n");
    else
        std::printf("colour view: %zu pixels of the fill, shown %d\n", filled.ofColour, filled.shown);

    // Selection > Select all, Text > Convert to curves.
    if (!runFromMenu(form, {menuItemCaptioned(form.figuurmenuItem, "Select all")}, 111)) return 8;
    const int32_t firstNew = store::MAXPOINTER;
    if (!runFromMenu(form, {convert}, 119)) return 9;
    int outside = 0, made = 0;
    for (int32_t r = firstNew; r < store::MAXPOINTER;) {
        const store::Row& m = store::rowAt(r);
        if (!store::isMarker(m)) {
            ++r;
            continue;
        }
        ++made;
        const store::Row p = store::rowAt(r + 1);
        const auto in = [&](const text::TextLineRecord& t) {
            return p.x >= t.x1 - 0.01f && p.x <= t.x2 + 0.01f && p.y >= t.y2 - 0.01f && p.y <= t.y1 + 0.01f;
        };
        if (!in(typed) && !in(stroke)) ++outside;
        r += store::markerCount(m) + 2;
    }
    if (textBlocks() == 0 && made > 4 && outside == 0 && edit::aantalfiguren > 0)
        std::printf("converted: no texts left, the figures stand in the texts' boxes\n");
    else
        std::printf("converted: %d texts left, %d figures, %d outside, %d selected\n", textBlocks(), made, outside,
                    edit::aantalfiguren);
    std::fflush(stdout);
    return 0;
}

} // namespace qmtest

QM_CHILD_PROBE_REGISTER("textfigures", qmtest::textFiguresProbe);
