#include "import/postscript/importedtextline.h"

#include "files/mergeplacement.h"
#include "platform/vbrules.h"
#include "render/segmentrenderer.h"
#include "store/drawingrows.h"
#include "store/segmentbuffer.h"
#include "store/textlines.h"
#include "text/fontsubstitution.h"
#include "text/textengine.h"
#include "text/textremeasure.h"

namespace postscript {

namespace {

constexpr uint8_t normalDrawing = 2;
constexpr int16_t ownColour = -100; // a segment drawn in its own colour: curType - 100
const std::string crlf = "\r\n";

float single(double v) {
    return static_cast<float>(v);
}

} // namespace

ImportedTextResult addImportedTextLine(ImportedText& t) {
    t.index = 0;
    t.blockRow = 0;
    if (t.text.size() >= 2 && t.text.compare(t.text.size() - 2, 2, crlf) == 0) t.text.resize(t.text.size() - 2);
    if (t.text.empty()) return ImportedTextResult::empty;

    // The products in single precision; one beyond a Single is the import's overflow error,
    // raised before any record or row is touched.
    const float height = vb::CSng(single(t.sizeFactor) * t.heightScale * t.heightFactor);
    const float widthPercent = vb::CSng(single(t.widthPercentFactor) * t.widthFactor);
    const float originX = vb::CSng(-(t.positionX * t.scaleX * t.userScale) - files::importOffsetX);
    const float originY = vb::CSng(-(t.positionY * t.scaleY) - files::importOffsetY);
    const float rotation = vb::CSng(t.rotation * t.userScale);

    const int16_t index = text::findFreeTextLineSlot();
    text::substituteFont(t.fontName);
    const text::FontSubstitution& font = text::currentFontChoice;
    text::TextLineRecord& r = text::textLineAt(index);
    text::stringToFaceName(r, font.family);
    r.italic = font.italic;
    r.weight = font.weight;
    r.underline = font.underline;
    r.strikeOut = font.strikeOut;
    r.pitchAndFamily = font.pitchAndFamily;
    r.fontKind = font.found;
    r.height = height;
    r.widthPercent = widthPercent;
    r.origin.x = originX;
    r.origin.y = originY;
    r.text = t.text;
    r.x1 = 0;
    r.y1 = 100;
    r.x2 = 100;
    r.y2 = 0;
    r.alignment = static_cast<uint8_t>(vb::CInt(t.alignment));
    r.interline = t.lineSpacing;
    r.rotation = rotation;
    r.italicAngle = t.slant;
    r.outputMode = normalDrawing;
    r.colour = -1;

    const int32_t before = store::curRow;
    const int32_t searchEnd = store::MAXZOEK;
    const int32_t blockRow = before + 1;
    store::curRow = blockRow;
    if (!store::writeTextBlock(index)) {
        // No room: the slot is free again and nothing was written.
        text::textLineAt(index).text.clear();
        store::curRow = before;
        return ImportedTextResult::drawingFull;
    }
    store::curRow = blockRow + 5;
    store::MAXZOEK = searchEnd + 6;

    store::curRow = blockRow;
    text::textOutputMode = normalDrawing;
    store::curType = store::textBlockCode;
    store::loadCurrentSegment();
    int16_t colour = static_cast<int16_t>(store::curType + ownColour);
    render::drawBufferedSegment(colour);
    store::restoreTextParameters();

    const text::TextLineRecord& measured = text::textLineAt(index);
    if (measured.x1 == measured.x2 && measured.y1 == measured.y2 && height != 0) {
        // A box of nothing: the text shows nothing, and would only stretch the plate. A text of
        // height 0 stays, so that the user can give it a height.
        store::curRow = blockRow;
        store::eraseCurrentSegment();
        store::curRow = before;
        return ImportedTextResult::nothingDrawn;
    }
    store::curRow = blockRow + 5;
    t.index = index;
    t.blockRow = blockRow;
    return ImportedTextResult::added;
}

} // namespace postscript
