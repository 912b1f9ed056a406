#include "text/textcommands.h"

#include "platform/canvas.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/vbrules.h"
#include "render/rubberband.h"
#include "render/segmentrenderer.h"
#include "render/selectionframe.h"
#include "render/selectiontotals.h"
#include "render/textfigures.h"
#include "render/undoring.h"
#include "render/workareafit.h"
#include "shared/inputstate.h"
#include "shared/languagetexts.h"
#include "shared/mainwindowstate.h"
#include "shared/messages.h"
#include "shared/palette.h"
#include "shared/pointlimit.h"
#include "shared/selection.h"
#include "shared/view.h"
#include "store/defaulttextline.h"
#include "store/drawingrows.h"
#include "store/extents.h"
#include "store/segmentbuffer.h"
#include "store/textlines.h"
#include "text/textengine.h"
#include "text/textfigures.h"
#include "text/textlayout.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace text {

SelectFiguresInWindow selectFiguresInWindowHook = nullptr;

namespace {

constexpr int16_t typeTextCommand = 69;
constexpr int textClickWhereTheTextGoes = 546;
constexpr uint8_t drawMode = 2;
constexpr uint8_t eraseMode = 8;
constexpr uint8_t measureMode = 99;
constexpr int16_t lineNumberOfFigures = 17;
constexpr int16_t keyBackspace = 8, keyEnter = 13, keyEsc = 27;
constexpr int32_t cursorColour = platform::rgb(255, 255, 0);
constexpr double degreesToRadians = 0.017453292;
inline const std::string noFontMessage = "Font not yet selected";

struct Pen {
    double x = 0.0, y = 0.0;
};

Pen mouseInDrawingUnits() {
    return {(commands::mouseX - render::offX) / render::zoom, (render::offY - commands::mouseY) / render::zoom};
}

// The typing run: the record being typed in currentTextLine, the typed string, the pen and
// the start of the line being typed.
class TypingRun {
public:
    TypingRun() {
        const TextLineRecord& t = currentTextLine;
        pitch_ = t.interline * t.height;
        width_ = static_cast<float>(t.widthPercent / 100.0);
        slantSin_ = std::sin(t.italicAngle * degreesToRadians);
    }

    // One text from the pen; false when it ended on Esc.
    bool typeOneText(Pen& pen, bool& stored) {
        TextLineRecord& t = currentTextLine;
        t.origin = t.baseStart = {static_cast<float>(pen.x), static_cast<float>(pen.y)};
        line_ = pen;
        pen_ = pen;
        typed_.clear();
        t.text.clear();

        toggleCursor();
        commands::waitMouseUp();
        commands::lastKeyAscii = 0;
        commands::pollInput(0);
        for (;;) {
            const int16_t key = keyTyped();
            if (key == keyEsc || commands::mouseButton == 1) break;
            if (key != 0) {
                toggleCursor();
                typeKey(key);
                commands::lastKeyAscii = 0;
                toggleCursor();
            }
            commands::pollInput(0);
        }
        const bool esc = keyTyped() == keyEsc;
        toggleCursor();
        if (storeText()) stored = true;
        textOutputMode = drawMode;

        pen = mouseInDrawingUnits();
        return !esc;
    }

private:
    // The key typed; on an arc Enter ends like Esc (such a text has one line).
    int16_t keyTyped() const {
        const int16_t key = commands::lastKeyAscii;
        if (key == keyEnter && currentTextLine.round != 0.0f) return keyEsc;
        return key;
    }

    // The XOR cursor at the pen: a point and a stroke up the glyph's slant. Drawn twice it is
    // gone, and the canvas's draw mode stays as it was.
    void toggleCursor() const {
        platform::Canvas& c = platform::tekening;
        const TextLineRecord& t = currentTextLine;
        const double h = t.height;
        float x1 = static_cast<float>(pen_.x), y1 = static_cast<float>(pen_.y);
        float x2 = static_cast<float>(pen_.x - h * rotationSin + h * slantSin_);
        float y2 = static_cast<float>(pen_.y + h * rotationCos);
        render::worldToScreen(x1, y1);
        render::worldToScreen(x2, y2);
        const int16_t keptMode = c.drawMode;
        c.drawMode = platform::drawModeXorPen;
        c.pset(vb::CLng(x1), vb::CLng(y1), cursorColour);
        c.line(vb::CLng(x1), vb::CLng(y1), vb::CLng(x2), vb::CLng(y2), cursorColour);
        c.drawMode = keptMode;
    }

    // The whole text laid out from its origin in the mode; the pen ends behind it.
    void layOut(uint8_t mode) {
        TextLineRecord& t = currentTextLine;
        textOutputMode = mode;
        pen_ = {t.origin.x, t.origin.y};
        layoutText(pen_.x, pen_.y, pitch_, typed_, lineNumberOfFigures);
        textOutputMode = drawMode;
    }
    void erase() {
        setEraseColours();
        layOut(eraseMode);
        setTextPenColours();
    }

    void typeKey(int16_t key) {
        TextLineRecord& t = currentTextLine;
        if (key == keyBackspace) {
            if (typed_.empty()) {
                platform::beep();
                return;
            }
            erase();
            if (typed_.back() == '\n') {
                // The line break goes with its CR; the pen left at the start of the empty line.
                line_ = {pen_.x - pitch_ * rotationSin, pen_.y + pitch_ * rotationCos};
                typed_.resize(typed_.size() >= 2 ? typed_.size() - 2 : 0);
            } else {
                typed_.pop_back();
            }
            t.text = typed_;
            layOut(drawMode);
            return;
        }
        if (key == keyEnter) {
            line_ = {line_.x + pitch_ * rotationSin, line_.y - pitch_ * rotationCos};
            pen_ = line_;
            if (typed_.empty()) typed_ = " ";
            typed_ += "\r\n";
            t.text = typed_;
            return;
        }
        if (key < 32 || key > 255) return; // no character to place
        const char c = static_cast<char>(static_cast<uint8_t>(key));
        if (t.round != 0.0f || t.alignment != 0) {
            erase();
            typed_ += c;
            t.text = typed_;
            layOut(drawMode);
            return;
        }
        int32_t kern = 0;
        if (!typed_.empty())
            kerningBetween(static_cast<uint8_t>(typed_.back()), key, kern, t.spacing, width_);
        textOutputMode = drawMode;
        renderGlyph(key, pen_.x, pen_.y, kern);
        typed_ += c;
        t.text = typed_;
    }

    // Stores the typed text as a text block at the end of the drawing; true when it was.
    bool storeText() {
        if (!typed_.empty()) trimTrailingEmptyLines(typed_);
        if (typed_.empty()) return false;
        const commands::CanvasPointerKept pointerKept;
        commands::tekeningPointer = commands::CanvasPointer::hourglass;
        TextLineRecord& t = currentTextLine;
        t.text = typed_;
        measureTextExtents(measureMode);
        if (store::extMinX > store::extMaxX) return false; // nothing to see: only blanks
        const int16_t index = findFreeTextLineSlot();
        textLineAt(index) = t;
        store::recountUsedRows();
        const int32_t appendRow = store::curRow = store::MAXPOINTER;

        // The live drawing erased through the block, as its record now stands.
        loadBlock(index, t);
        int16_t erase = 0;
        render::drawBufferedSegment(erase);
        platform::tekening.refresh();
        store::curRow = appendRow;
        if (!store::writeTextBlock(index)) return false; // the record waits for the next compaction

        restorePreviewFont();
        int32_t from = appendRow, to = store::MAXPOINTER;
        int16_t redrawFlag = 1;
        store::fitWorkAreaToDrawing(from, to, redrawFlag);
        store::curRow = appendRow;
        textOutputMode = drawMode;
        if (redrawFlag == 1) {
            store::loadCurrentSegment();
            int16_t code = store::textBlockCode - 100;
            render::drawBufferedSegment(code);
        }
        selectTextFontIntoPreview();
        return true;
    }

    // The text block of record index in segmentBuf, its corners in canvas pixels.
    static void loadBlock(int16_t index, const TextLineRecord& t) {
        const float corners[4][2] = {{t.x1, t.y2}, {t.x2, t.y2}, {t.x2, t.y1}, {t.x1, t.y1}};
        for (int k = 0; k < 4; ++k) {
            float x = corners[k][0], y = corners[k][1];
            render::worldToScreen(x, y);
            store::segmentBuf.at(k) = {x, y};
        }
        store::segmentBuf.at(4) = {static_cast<float>(index), static_cast<float>(index)};
        store::curType = store::textBlockCode;
        store::curCount = 4;
    }

    double pitch_ = 0.0;
    float width_ = 1.0f;
    double slantSin_ = 0.0;
    Pen pen_, line_;
    std::string typed_;
};

} // namespace

void typeTextInDrawing() {
    std::string caption;
    store::pushUndoState(caption, typeTextCommand, vb::CInt(platform::secondsSinceMidnight() / 3), store::curRow,
                         store::curRow);
    commands::showMessage(0, startup::languageText(textClickWhereTheTextGoes) + "  (esc = end)");

    const int16_t keptViewMode = render::viewMode;
    const int16_t keptDrawMode = platform::tekening.drawMode;
    bool stored = false;

    TextLineRecord& t = currentTextLine;
    t = defaultTextLine;
    // Typed texts are always in a system font.
    t.fontKind = 1;
    ownFontActive = 0;
    Pen pen = mouseInDrawingUnits();
    t.origin = t.baseStart = {static_cast<float>(pen.x), static_cast<float>(pen.y)};
    t.text.clear();
    t.outputMode = drawMode;
    selectTextFont(2, pen.x, pen.y);
    if (!textFont) {
        // No font could be made for the text settings.
        commands::showMessage(-1, noFontMessage);
    } else {
        t.colour = commands::ownColour;
        setTextPenColours();
        selectTextFontIntoPreview();
        rotationSin = static_cast<float>(std::sin(t.rotation * degreesToRadians));
        rotationCos = static_cast<float>(std::cos(t.rotation * degreesToRadians));
        TypingRun run;
        while (run.typeOneText(pen, stored)) commands::waitMouseUp();
        t.origin = t.baseStart = {static_cast<float>(pen.x), static_cast<float>(pen.y)};
    }

    restorePreviewFont();
    if (!stored) store::popUndoState();
    render::viewMode = keptViewMode;
    platform::tekening.drawMode = keptDrawMode;
    platform::tekening.refresh();
}

// ---- Converting texts to figures

namespace {

// Converts the text block at row start into figures at the end of the drawing and draws them;
// false when they did not all fit: the rows written are cleared and the text stays.
bool convertOneText(int32_t start, int32_t firstNewRow) {
    store::curRow = start;
    store::loadCurrentSegment();
    int16_t erase = eraseTextCode;
    renderTextFigure(erase);

    store::curRow = start;
    store::loadCurrentSegment();
    const int32_t from = store::curRow = store::MAXPOINTER;
    const int32_t refusedBefore = store::refusedSegmentWrites;
    int16_t toFigures = newFiguresTextCode;
    renderTextFigure(toFigures);
    if (store::refusedSegmentWrites != refusedBefore) {
        store::clearRows(from, store::MAXPOINTER - 1);
        store::MAXPOINTER = from;
        store::curRow = start;
        store::loadCurrentSegment();
        int16_t draw = store::textBlockCode - 100;
        render::drawBufferedSegment(draw);
        return false;
    }

    store::curRow = start;
    store::eraseCurrentSegment();
    store::MAXZOEK = std::min(store::MAXPOINTER + 150, store::MAXPUNT - 1);
    store::curRow = firstNewRow;
    while (store::curRow < store::MAXPOINTER) {
        if (!store::isMarker(store::rowAt(store::curRow))) {
            ++store::curRow;
            continue;
        }
        store::readNextSegment();
        int16_t code = static_cast<int16_t>(store::curType - 100);
        render::drawBufferedSegment(code);
    }
    return true;
}

} // namespace

void convertTextToFigures() {
    const int32_t firstNewRow = store::MAXPOINTER;
    const commands::CanvasPointerKept pointerKept;
    commands::tekeningPointer = commands::CanvasPointer::hourglass;
    if (edit::selektet != 0) {
        edit::drawSelectionFrame(0);
        for (int32_t j = 0; j < edit::aantalfiguren; ++j) {
            const int32_t start = vb::CLng(edit::selectionEntryAt(j).startRow);
            if (start < store::firstFigureRow || start > store::MAXPUNT) continue;
            const store::Row& marker = store::rowAt(start);
            if (!store::isMarker(marker) || store::markerCode(marker) != store::textBlockCode) continue;
            if (!convertOneText(start, firstNewRow)) break; // the rest stay texts
        }

        // The selection: the figures inside the old box grown by one unit.
        edit::selektet = 0;
        edit::aantalfiguren = 0;
        edit::tekstgeselekteerd = 0;
        const edit::SelectionBox b = edit::selectionBox;
        commands::WindowRect& w = commands::windowRect;
        w = {b.xmin - 1, b.ymax + 1, b.xmax + 1, b.ymin - 1};
        render::worldToScreen(w.x1, w.y1);
        render::worldToScreen(w.x2, w.y2);
        if (selectFiguresInWindowHook) selectFiguresInWindowHook(0);
        if (edit::aantalfiguren > 0) {
            edit::selektet = 1;
            edit::selRowTotal = 0;
            edit::recomputeSelectionTotals();
            edit::updateSelectionFrameAndLabels();
            edit::drawSelectionFrame(0);
        }
    }
    if (store::MAXPOINTER > store::MAXPUNT - 460) startup::reportPointLimit(11, 3, store::MAXPUNT - 450);
}

} // namespace text
