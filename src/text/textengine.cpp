/*
 * Makes the font for a text, notes what the font system really supplied, and sends the outline of
 * one glyph at a time to the output the render mode asks for. selectTextFont comes first: it
 * leaves the mode, scale, width factor, kerning pairs and refilled record in globals that the
 * later steps read. emitGlyphOutline then walks an outline buffer, places each point through
 * GlyphPlacement and hands whole records to ContourWriter, which previews, traces or stores them.
 * GlyphOutputState holds the changed view for the length of one glyph.
 */
#include "text/textengine.h"

#include "platform/vbrules.h"
#include "render/pathwalker.h"
#include "render/plotmoves.h"
#include "render/textfigures.h"
#include "shared/view.h"
#include "store/defaulttextline.h"
#include "store/segmentbuffer.h"
#include "text/fontviewform.h"
#include "text/glyphdrawing.h"
#include "text/textfigures.h"
#include "text/textlayout.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <unordered_map>
#include <utility>

namespace text {

TextLineRecord currentTextLine;
int32_t ownFontActive = 0;
std::string ownFontPath;
platform::Font textFont;
LogicalFont textFontRequest;
platform::Font previousFont;
float glyphScale = 0.0f;
float advanceScale = 0.0f;
uint8_t textOutputMode = 0;
std::vector<platform::KerningPair> kerningPairs;

namespace {

// The amounts of a font's pairs by pair, the later entry of a pair winning as in a scan of the
// whole table for its last match. Kept for the last few fonts (each pinned, so the address of
// its pairs names it), since a redraw alternates between the fonts of its texts.
struct KerningIndex {
    platform::Font font;
    std::unordered_map<uint32_t, int32_t> amounts;
};
std::vector<KerningIndex> kerningIndexes; // the most recent last
constexpr size_t kerningIndexesKept = 8;
// Points at the amounts inside the last entry of kerningIndexes, so it has to be set again after
// that vector changes; null makes kerningAmount answer 0.
const std::unordered_map<uint32_t, int32_t>* kerningLookup = nullptr;

// The first code fills the upper 16 bits and the second the lower: 65 and 86 give 65 * 65536 + 86
// = 4259926. Both must fit in 16 bits, or different pairs would share a key.
uint32_t pairKey(uint32_t first, uint32_t second) {
    return first << 16 | second;
}

} // namespace

void resetTextEngine() {
    currentTextLine = TextLineRecord{};
    ownFontActive = 0;
    ownFontPath.clear();
    textFont = platform::Font();
    textFontRequest = LogicalFont{};
    previousFont = platform::Font();
    glyphScale = advanceScale = 0.0f;
    textOutputMode = 0;
    kerningPairs.clear();
    kerningIndexes.clear();
    // The map this pointed into went with kerningIndexes, so the pointer must not outlive the
    // clear.
    kerningLookup = nullptr;
}

namespace {

namespace dialog = fontviewform;

constexpr uint8_t stylePreviewMode = 0;
constexpr uint8_t recordPreviewMode = 1;
constexpr uint8_t drawMode = 2;
constexpr uint8_t overlayMode = 3;
constexpr uint8_t eraseMode = 8;
constexpr uint8_t measureMode = 99;
constexpr uint8_t lastCanvasMode = 30; // modes 2 to 30 work in canvas pixels, above in drawing units
constexpr int16_t colourViewMode = 10;
constexpr int16_t wireFrameViewMode = 1;
constexpr int16_t extentsCapture = 6;
constexpr double degreesToRadians = 0.017453292;

// ---- Making the font

// The name in a face-name field: its bytes before the first NUL, all 32 when there is none.
std::string nameInField(const std::array<uint8_t, 32>& field) {
    const auto nul = std::find(field.begin(), field.end(), uint8_t{0});
    return std::string(field.begin(), nul);
}

// A name of 32 bytes or more fills the field and leaves no NUL, which nameInField accepts; a
// shorter one such as "Arial" is followed by 27 zero bytes.
void setFaceName(std::array<uint8_t, 32>& field, const std::string& name) {
    field.fill(0);
    std::copy_n(name.begin(), std::min(name.size(), field.size()), field.begin());
}

// Only the face, weight, style flags and family go to the platform layer; the height, character
// set, precisions and quality remain in textFontRequest.
platform::FontRequest layerRequest(const LogicalFont& f) {
    platform::FontRequest r;
    r.face = nameInField(f.faceName);
    r.weight = f.weight;
    r.italic = f.italic;
    r.underline = f.underline;
    r.strikeOut = f.strikeOut;
    r.pitchAndFamily = f.pitchAndFamily;
    return r;
}

// The face name of the made font as read back through a buffer of 80 characters.
std::string madeFaceName(const platform::MadeFontInfo& made) {
    // Cutting at 79 leaves at least one NUL after the resize to 80, so the cut that follows has an
    // end to find even for a very long name.
    std::string buffer = made.face.substr(0, 79);
    buffer.resize(80, '\0');
    return cutAtNul(buffer);
}

// The upper four bits hold the family and the lower ones the pitch and technology flags, so 0x22
// and 0x26 count as equal here while 0x22 and 0x12 do not.
bool familyBitsDiffer(uint8_t a, uint8_t b) {
    return (a & 0xF0) != (b & 0xF0);
}

// The first guess: the font made is not the font asked for.
int16_t differsFromRequest(const std::string& requestedName, const LogicalFont& asked, const std::string& face,
                           const platform::MadeFontInfo& made) {
    // The names are compared exactly, letter case included, so a substituted or differently spelt
    // face counts as a difference even when its weight and flags agree.
    const bool differs = face != requestedName || made.weight != asked.weight || made.italic != asked.italic ||
                         made.underline != asked.underline || made.strikeOut != asked.strikeOut ||
                         familyBitsDiffer(made.pitchAndFamily, asked.pitchAndFamily);
    return differs ? 1 : 0;
}

// One small measure is enough: an em size of 12 with a cell height of 9 is too small, while 10 and
// 10 passes.
bool tooSmall(const platform::FontStyleInfo& style) {
    return style.emSize < 10 || style.cellHeight < 10;
}

// An installed style is the font made when its weight, italic, underline, strike-out and family
// agree and it is not too small.
bool styleIsMadeFont(const platform::FontStyleInfo& style, const platform::MadeFontInfo& made) {
    // The family comes from metricsPitchAndFamily, not from the pitchAndFamily that selectTextFont
    // puts in a request, because the made font's value is a read-back one too.
    return style.weight == made.weight && style.italic == made.italic && style.underline == made.underline &&
           style.strikeOut == made.strikeOut && !familyBitsDiffer(style.metricsPitchAndFamily, made.pitchAndFamily) &&
           !tooSmall(style);
}

void enableFontLists(bool enabled) {
    dialog::fontfamilielistbox.enabled = dialog::fontstylelistbox.enabled = dialog::fontstylesortlistbox.enabled =
        enabled;
}

// Outside the style preview the font made decides: each style of its family in list order is
// made the chosen one until one is the font made, which the lists then show, as a user's choice
// of its rows would (the clicks they fire are skipped, so nothing is previewed). 1 when none is.
int16_t chooseStyleOfMadeFont(const std::string& face, const platform::MadeFontInfo& made) {
    const std::vector<platform::FontStyleInfo> styles = dialog::stylesInListOrder(face);
    for (size_t i = 0; i < styles.size(); ++i) {
        // The choice is stored before the test, so when no style matches the last one tried stays
        // chosen, and selectTextFont's size check then looks at that one. A face without styles
        // leaves the earlier choice alone.
        dialog::chosenFamily = face;
        dialog::chosenStyleKey = face + "," + styles[i].style;
        dialog::chosenStyle = styles[i];
        if (!styleIsMadeFont(styles[i], made)) continue;
        const std::vector<std::string>& families = dialog::fontfamilielistbox.items;
        const auto row = std::find(families.begin(), families.end(), face);
        if (row != families.end()) {
            const auto familyRow = static_cast<int16_t>(row - families.begin());
            // The family row is clicked only when another family is shown or its styles are not
            // listed yet; otherwise the style list already belongs to this face.
            if (dialog::fontfamilielistbox.listIndex != familyRow || dialog::fontstylelistbox.items.empty()) {
                // The family's click lists its styles and selects the first, whose click is skipped.
                dialog::skipStyleClick = true;
                dialog::selectFamilyRow(familyRow);
                dialog::skipStyleClick = false;
            }
            // Rows of the style list follow stylesInListOrder, so the loop index is the row. After
            // a family click row 0 is already selected, and a match at i = 0 needs no second
            // selection.
            const auto styleRow = static_cast<int16_t>(i);
            if (dialog::fontstylelistbox.listIndex != styleRow && styleRow < static_cast<int16_t>(dialog::fontstylelistbox.items.size())) {
                dialog::skipStyleClick = true;
                dialog::selectStyleRow(styleRow);
            }
            // Undoes the disabling at the start of selectTextFont, and only after a match; without
            // one the lists stay disabled.
            enableFontLists(true);
        }
        return 0;
    }
    return 1;
}

// The second test overwrites the first, so a font with both bits set is shown as a device font;
// with neither bit the label stays empty.
void showFontKind(uint8_t pitchAndFamily) {
    dialog::typefontlabel.caption.clear();
    if (pitchAndFamily & 4) dialog::typefontlabel.caption = "is a TrueType font";
    if (pitchAndFamily & 8) dialog::typefontlabel.caption = " is a Device font";
}

// ---- Reading outlines

uint8_t byteAt(std::span<const uint8_t> buffer, int64_t i) {
    return i >= 0 && static_cast<uint64_t>(i) < buffer.size() ? buffer[static_cast<size_t>(i)] : 0;
}

// The lowest byte comes first: 34 12 in hexadecimal reads as 0x1234. The index advances by the
// full width even past the end of the buffer, so a caller's loop over it still comes to an end.
uint32_t readLittleEndian(int32_t& index, std::span<const uint8_t> buffer, int bytes) {
    uint32_t v = 0;
    for (int k = 0; k < bytes; ++k)
        v |= static_cast<uint32_t>(byteAt(buffer, static_cast<int64_t>(index) + k)) << (8 * k);
    index += bytes;
    return v;
}

// The fraction is added to the signed whole part, also for negative values: bytes 00 80 FE FF give
// 0.5 and -2, together -1.5.
float readFixed(int32_t& index, std::span<const uint8_t> buffer) {
    const uint32_t fraction = readLittleEndian(index, buffer, 2);
    const auto whole = static_cast<int16_t>(readLittleEndian(index, buffer, 2));
    return static_cast<float>(whole + fraction / 65536.0);
}

// ---- Placing outline points

// ---- Sending contours out

struct FontPoint {
    // A point in font units, kept beside the placed points so that the start and end of a contour
    // can be compared before scaling rounds them.
    float x = 0, y = 0;
};

// Puts the view, the capture and the view mode in place for one glyph and back however it ends.
class GlyphOutputState {
public:
    // The view mode is saved in the initialiser list, before the body replaces it; glyphTraceCodes
    // needs the old value to recognise wire-frame view.
    explicit GlyphOutputState(uint8_t mode) : mode_(mode), viewModeBefore_(render::viewMode) {
        render::viewMode = colourViewMode;
        // Points for these modes are placed in drawing units already, so the current zoom and
        // offset must not be applied to them again.
        if (mode_ == measureMode || mode_ > lastCanvasMode) view_ = render::setIdentityView();
        if (mode_ == measureMode) {
            plot::captureMode = extentsCapture;
            plot::plottingActive = 1;
        }
    }
    ~GlyphOutputState() {
        if (mode_ == measureMode || mode_ > lastCanvasMode) {
            render::restoreView(view_);
            plot::captureMode = 0;
            plot::plottingActive = 0;
        }
        render::viewMode = viewModeBefore_;
    }
    // A copy would put the view back a second time when it is destroyed, so copying is ruled out.
    GlyphOutputState(const GlyphOutputState&) = delete;
    GlyphOutputState& operator=(const GlyphOutputState&) = delete;
    int16_t viewModeBefore() const { return viewModeBefore_; }

private:
    uint8_t mode_;
    int16_t viewModeBefore_;
    render::SavedView view_{};
};

class ContourWriter {
public:
    ContourWriter(uint8_t mode, GlyphTraceCodes codes) : mode_(mode), codes_(codes) {}

    // The contour's start point: where the next piece begins.
    void start(const store::Row& p) {
        current_ = p;
        if (preview()) dialog::outpicturePset(p.x, p.y);
    }
    // A polyline from the current point through the points, a record's or the closing line;
    // false when the drawing had no room.
    bool lines(const std::vector<store::Row>& points, bool record = true) {
        size_t next = 0;
        while (next < points.size()) {
            // Slot 0 is taken by the current point, so one segment holds at most lastPointSlot new
            // points. A longer record continues in the next round from the last point sent, which
            // joins the pieces without a gap.
            const size_t count = std::min(points.size() - next, size_t{store::SegmentBuffer::lastPointSlot});
            if (preview()) {
                for (size_t k = 0; k < count; ++k) dialog::outpictureLineTo(points[next + k].x, points[next + k].y);
            } else {
                store::segmentBuf[0] = current_;
                for (size_t k = 0; k < count; ++k) store::segmentBuf[static_cast<int>(k + 1)] = points[next + k];
                store::curType = -2;
                // The count is the index of the last point, not the number of points: three new
                // points occupy slots 0 to 3 and give 3, just as a five-point Bezier gives 4.
                store::curCount = static_cast<int16_t>(count);
                if (!send(codes_.line)) return false;
            }
            next += count;
            current_ = points[next - 1];
        }
        if (record) endRecord();
        return true;
    }
    // One five-point Bezier from the current point: control, middle, control, end.
    bool bezier(const store::Row& c1, const store::Row& middle, const store::Row& c2, const store::Row& end) {
        // The segment is filled in for the preview as well, since previewBezier is handed no
        // points of its own.
        store::segmentBuf[0] = current_;
        store::segmentBuf[1] = c1;
        store::segmentBuf[2] = middle;
        store::segmentBuf[3] = c2;
        store::segmentBuf[4] = end;
        store::curType = -3;
        store::curCount = 4;
        if (preview())
            previewBezier();
        else if (!send(codes_.bezier))
            return false;
        // Reached only when the piece went out, so the next piece starts where the output really
        // ends.
        current_ = end;
        return true;
    }
    // The end of a record: its last point is the next record's start (plotted in the preview).
    void endRecord() {
        if (preview()) dialog::outpicturePset(current_.x, current_.y);
    }
    const store::Row& current() const { return current_; }

private:
    bool preview() const { return mode_ < drawMode; }
    bool send(int16_t code) {
        // Mode 99 lies above the canvas modes but is traced, not stored, hence the extra test.
        // Storing is the only branch that can report failure.
        if (mode_ > lastCanvasMode && mode_ != measureMode) return store::writeCurrentSegment();
        int16_t c = code;
        render::traceSegment(c);
        return true;
    }

    uint8_t mode_;
    GlyphTraceCodes codes_;
    store::Row current_{};
};

store::Row midpoint(const store::Row& a, const store::Row& b) {
    return {static_cast<float>((static_cast<double>(a.x) + b.x) / 2), static_cast<float>((static_cast<double>(a.y) + b.y) / 2)};
}

// p + (q - p) * 0.6666: a quadratic's control two thirds of the way from an end.
store::Row towards(const store::Row& p, const store::Row& q) {
    // The factor is 0.6666, not an exact two thirds: from 0 towards 300 it gives 199.98.
    return {static_cast<float>(p.x + (static_cast<double>(q.x) - p.x) * 0.6666),
            static_cast<float>(p.y + (static_cast<double>(q.y) - p.y) * 0.6666)};
}

// The quadratic spline from the current point through controls q[0..n-2] to the on-curve q[n-1]:
// one Bezier per control, between the implied on-curve midpoints of neighbouring controls.
bool quadraticBeziers(ContourWriter& out, const std::vector<store::Row>& q) {
    const size_t n = q.size();
    if (n == 1) return out.lines(q); // no control: a straight piece
    // With the current point (0,0) and q = (0,2), (2,2), (2,0), the first Bezier ends at (1,2),
    // halfway between the two controls, and the second runs from there to (2,0). Each starts where
    // the last ended because bezier moves the current point.
    for (size_t e = 0; e + 1 < n; ++e) {
        const store::Row p = out.current();
        const store::Row r = e + 2 == n ? q[n - 1] : midpoint(q[e], q[e + 1]);
        if (!out.bezier(towards(p, q[e]), q[e], towards(r, q[e]), r)) return false;
    }
    out.endRecord();
    return true;
}

// Cubic pieces (control, control, end) from the current point; the middle point is the curve's
// point at t = 1/2.
bool cubicBeziers(ContourWriter& out, const std::vector<store::Row>& c) {
    // The cubic's weights at t = 1/2 are 1, 3, 3 and 1 over 8: for 0, 0, 8, 8 the result is (0 + 0
    // + 24 + 8) / 8 = 4.
    const auto half = [](double p, double c1, double c2, double e) {
        return static_cast<float>((p + 3.0 * c1 + 3.0 * c2 + e) / 8.0);
    };
    // Takes whole triples only; emitGlyphOutline has already refused a count that three does not
    // divide.
    for (size_t k = 0; k + 2 < c.size(); k += 3) {
        const store::Row p = out.current();
        const store::Row middle{half(p.x, c[k].x, c[k + 1].x, c[k + 2].x), half(p.y, c[k].y, c[k + 1].y, c[k + 2].y)};
        if (!out.bezier(c[k], middle, c[k + 1], c[k + 2])) return false;
    }
    out.endRecord();
    return true;
}

} // namespace

// ---- Font selection

void selectTextFont(int16_t source, double& x, double& y) {
    dialog::clearOutpicture();
    TextLineRecord& record = currentTextLine;
    LogicalFont request;
    std::string requestedName;
    if (source != 0) {
        enableFontLists(false);
        if (record.fontKind == 1) {
            requestedName = nameInField(record.faceName);
            setFaceName(request.faceName, requestedName);
            request.italic = record.italic;
            request.underline = record.underline;
            request.strikeOut = record.strikeOut;
            request.pitchAndFamily = record.pitchAndFamily;
            request.weight = record.weight;
        }
        // Also for a stroke-font record: the text comes back from the sample box below.
        dialog::sampleWriteGuard = 1;
        dialog::TxtSample.caption = record.text;
        dialog::sampleWriteGuard = 0;
        textOutputMode = record.outputMode;
    } else {
        if (!dialog::chosenStyle) return;
        const platform::FontStyleInfo& style = *dialog::chosenStyle;
        setFaceName(request.faceName, style.face);
        request.weight = style.weight;
        request.italic = style.italic;
        request.underline = style.underline;
        request.strikeOut = style.strikeOut;
        request.pitchAndFamily = style.pitchAndFamily;
        // The face read back is compared with the family chosen in the list, although the request
        // itself carries the style's own face name.
        requestedName = dialog::chosenFamily;
        textOutputMode = stylePreviewMode;
    }
    request.height = -2048;
    request.charSet = 1;
    request.outPrecision = 4;
    request.clipPrecision = 7;
    request.quality = 2;
    // Stored before the font is made, so it shows what was asked for even when nothing could be
    // made.
    textFontRequest = request;
    textFont = platform::makeFont(layerRequest(request));
    if (!textFont) return;

    // Has to be saved before the next line overwrites it: restorePreviewFont at the end puts this
    // value back. The restore and select that follow leave the new font selected.
    previousFont = dialog::outpictureFont;
    dialog::outpictureFont = textFont;
    restorePreviewFont();
    selectTextFontIntoPreview();

    const platform::MadeFontInfo made = dialog::outpictureFont.info();
    showFontKind(made.pitchAndFamily);
    const std::string face = madeFaceName(made);
    dialog::usedfontbox.caption =
        face + ", weight " + vb::strDouble(made.weight) + (made.italic != 0 ? ", Italic" : "");

    // In the style preview this comparison stands. In other modes the search through the installed
    // styles replaces it, and a chosen style that is too small sets the flag in either case.
    int16_t mismatch = differsFromRequest(requestedName, request, face, made);
    if (textOutputMode != stylePreviewMode) mismatch = chooseStyleOfMadeFont(face, made);
    if (dialog::chosenStyle && tooSmall(*dialog::chosenStyle)) mismatch = 1;
    dialog::ongelijklabel.visible = mismatch == 1;

    // A record height of 179.8 gives v = 0.1 and a scale of 0.1 * 9.99 / 8.05, about 0.1241; a
    // preview bar at 50 gives 0.5 and about 0.6205. In modes not named here v stays 0, and so does
    // the scale.
    double v = 0.0;
    if (textOutputMode == stylePreviewMode || textOutputMode == recordPreviewMode)
        v = dialog::previewscalebar.value / 100.0;
    else if (textOutputMode == drawMode || textOutputMode == measureMode)
        v = record.height / 1798.0;
    glyphScale = advanceScale = static_cast<float>(v * 9.99 / 8.05);
    widthFactor = static_cast<float>(record.widthPercent / 100.0);

    // From here the record describes the font made, not the one asked for, so a later selection
    // from this record requests a substitute by its own name.
    record.fontKind = 1;
    stringToFaceName(record, face);
    record.italic = made.italic;
    record.weight = static_cast<int16_t>(made.weight);
    record.underline = made.underline;
    record.strikeOut = made.strikeOut;
    record.pitchAndFamily = made.pitchAndFamily;
    record.text = dialog::TxtSample.caption;
    record.fontMismatch = static_cast<uint8_t>(mismatch);

    // The layout comes after the scale, width factor, record and pairs are set, and before the old
    // font returns to the preview, because it works with the new font selected.
    loadKerningPairs(dialog::outpictureFont);
    layoutCurrentText(x, y);
    restorePreviewFont();
}

void selectTextFontIntoPreview() {
    dialog::outpictureFont = textFont;
}

void restorePreviewFont() {
    dialog::outpictureFont = previousFont;
}

void loadKerningPairs(const platform::Font& selected) {
    const std::vector<platform::KerningPair>& pairs = selected.kerningPairs();
    kerningPairs.assign(pairs.begin(), pairs.end());
    // Cleared before the entries are moved, erased or added to, any of which can leave the old
    // pointer without its map. It stays null for an empty font.
    kerningLookup = nullptr;
    if (!selected) return;
    const auto known = std::find_if(kerningIndexes.begin(), kerningIndexes.end(), [&](const KerningIndex& k) {
        // Comparing addresses suffices because the font kept in each entry holds its pair table
        // alive, so no other font's table can take that address.
        return &k.font.kerningPairs() == &pairs;
    });
    if (known != kerningIndexes.end()) {
        // Moves the entry found to the end and keeps the others in order: A, B, C with A found
        // becomes B, C, A. The first entry is therefore the one unused for longest, and the one
        // dropped when the list is full.
        std::rotate(known, known + 1, kerningIndexes.end());
    } else {
        if (kerningIndexes.size() == kerningIndexesKept) kerningIndexes.erase(kerningIndexes.begin());
        KerningIndex k{selected, {}};
        for (const platform::KerningPair& p : pairs) k.amounts[pairKey(p.first, p.second)] = p.amount;
        kerningIndexes.push_back(std::move(k));
    }
    kerningLookup = &kerningIndexes.back().amounts;
}

int32_t kerningAmount(int32_t first, int32_t second) {
    // Codes outside 16 bits are turned away before the key is built: 65536 shifted by 16 would
    // vanish from the 32-bit key and find the pairs of code 0.
    if (!kerningLookup || first < 0 || first > 0xFFFF || second < 0 || second > 0xFFFF) return 0;
    const auto found = kerningLookup->find(pairKey(static_cast<uint32_t>(first), static_cast<uint32_t>(second)));
    return found == kerningLookup->end() ? 0 : found->second;
}

// ---- Outlines

int32_t readOutlineLong(int32_t& index, std::span<const uint8_t> buffer) {
    return static_cast<int32_t>(readLittleEndian(index, buffer, 4));
}

int32_t readOutlineShort(int32_t& index, std::span<const uint8_t> buffer) {
    return static_cast<int32_t>(readLittleEndian(index, buffer, 2));
}

void readOutlinePointFx(int32_t& index, std::span<const uint8_t> buffer, float& x, float& y) {
    x = readFixed(index, buffer);
    y = readFixed(index, buffer);
}

GlyphPlacement::GlyphPlacement()
    : mode(textOutputMode), italicTan(std::tan(currentTextLine.italicAngle * degreesToRadians)),
      widthFactor(text::widthFactor), scale(glyphScale), sin(rotationSin), cos(rotationCos), zoom(render::zoom),
      offX(render::offX), offY(render::offY) {
    // Dividing by the width factor cancels the multiplication in at(), so narrowing a text does
    // not change its slope: a tangent of 0.2 at width 0.5 gives slant 0.4, and a height of 100 at
    // scale 1 moves by 100 * 0.4 * 0.5 = 20, the same as at full width.
    slant = widthFactor != 0.0 ? italicTan / widthFactor : 0.0;
}

store::Row GlyphPlacement::at(float gx, float gy, double x, double y) const {
    // With no width the product's limit keeps the slant: gy * tan(angle) * scale.
    const double along = widthFactor != 0.0 ? (gx + gy * slant) * scale * widthFactor : gy * italicTan * scale;
    const double across = gy * scale;
    if (mode > lastCanvasMode)
        return {static_cast<float>(x + cos * along - sin * across), static_cast<float>(-(y + cos * across + sin * along))};
    // Without rotation, x = 5, along = 3, y = 4 and across = 1 under zoom 2 and offsets 10 and 500
    // land at 8 * 2 + 10 = 26 and 500 - 5 * 2 = 490.
    if (mode >= drawMode)
        return {static_cast<float>((x + cos * along - sin * across) * zoom + offX),
                static_cast<float>(offY - (y + cos * across + sin * along) * zoom)};
    return {static_cast<float>(x + along), static_cast<float>(y - across)};
}

// Works out the tangent and reads the globals anew on each call, so a loop over many points should
// keep one GlyphPlacement, as emitGlyphOutline does.
store::Row placeGlyphPoint(float gx, float gy, double x, double y) {
    return GlyphPlacement().at(gx, gy, x, y);
}

// The order of the tests matters: measuring keeps its code whatever the colour or view mode, and a
// colour argument of -1 or wire-frame view takes precedence over the overlay colour.
GlyphTraceCodes glyphTraceCodes(int16_t colourArgument, int16_t viewModeBefore) {
    if (textOutputMode == measureMode) return {20, 20};
    if (colourArgument == -1 || viewModeBefore == wireFrameViewMode) return {-1, -1};
    if (textOutputMode == overlayMode) return {10, 10};
    return {-102, -103};
}

void emitGlyphOutline(std::span<const uint8_t> buffer, int32_t size, double x, double y, int16_t& colourArgument) {
    const uint8_t mode = textOutputMode;
    if (plot::plottingActive != 1 && (mode == drawMode || mode == eraseMode)) {
        drawGlyphOutline(buffer, size, x, y);
        return;
    }
    // A negative size becomes 0 and one larger than the buffer becomes the buffer's length, so the
    // checks below need only this one limit.
    const int64_t end = std::clamp<int64_t>(size, 0, static_cast<int64_t>(buffer.size()));
    const GlyphPlacement place;
    const GlyphOutputState state(mode);
    // Reached in mode 8 only while a plot runs. The argument is a reference, so the caller sees
    // the -1 afterwards.
    if (mode == eraseMode) colourArgument = -1;
    ContourWriter out(mode, glyphTraceCodes(colourArgument, state.viewModeBefore()));

    // A polygon header is a 4-byte length, a 4-byte type and an 8-byte start point. A contour with
    // one record of three points therefore takes 16 + 4 + 3 * 8 = 44 bytes.
    constexpr int64_t headerBytes = 16, recordHeaderBytes = 4, pointBytes = 8;
    std::vector<store::Row> points;
    int32_t index = 0;
    while (index < end) {
        const int64_t polygonStart = index;
        if (end - polygonStart < headerBytes) return;
        // The length is taken as unsigned and added in 64 bits, so a huge value cannot turn
        // negative and slip past the comparison with the end.
        const int64_t polygonEnd = polygonStart + static_cast<uint32_t>(readOutlineLong(index, buffer));
        readOutlineLong(index, buffer); // the polygon's type
        // The length includes the header, so less than 16 cannot be right. Past this test the
        // polygon lies wholly within the limit.
        if (polygonEnd - polygonStart < headerBytes || polygonEnd > end) return;
        FontPoint first, last;
        readOutlinePointFx(index, buffer, first.x, first.y);
        last = first;
        out.start(place.at(first.x, first.y, x, y));
        while (index < polygonEnd) {
            if (polygonEnd - index < recordHeaderBytes) return;
            const int32_t type = readOutlineShort(index, buffer);
            const int32_t n = readOutlineShort(index, buffer);
            // Checked before any point is read, which keeps the index from passing polygonEnd; the
            // loop then ends exactly on the next polygon's header.
            if (static_cast<int64_t>(n) * pointBytes > polygonEnd - index) return;
            if (type != platform::outlineLineRecord && type != platform::outlineQSplineRecord &&
                !(type == platform::outlineCubicRecord && n % 3 == 0))
                return;
            points.clear();
            for (int32_t k = 0; k < n; ++k) {
                readOutlinePointFx(index, buffer, last.x, last.y);
                points.push_back(place.at(last.x, last.y, x, y));
            }
            // A record without points is skipped, so the preview does not plot the current point a
            // second time.
            if (points.empty()) continue;
            bool written = true;
            if (type == platform::outlineLineRecord)
                written = out.lines(points);
            else if (type == platform::outlineQSplineRecord)
                written = quadraticBeziers(out, points);
            else
                written = cubicBeziers(out, points);
            // Once the drawing is full the rest of the glyph is given up; pieces already stored
            // are not taken back here, and the view is still restored on the way out.
            if (!written) return;
        }
        // Compared exactly and in font units, so a contour that returns to its start gets no extra
        // closing line. The false keeps the preview from plotting a record end for it.
        if (last.x != first.x || last.y != first.y) {
            if (!out.lines({place.at(first.x, first.y, x, y)}, false)) return;
        }
    }
}

} // namespace text
