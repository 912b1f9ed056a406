/*
 * Recognises font, matrix and string lines by their endings and turns the strings into text lines
 * of the drawing. Font lines set name and size in textImport, matrix lines go through takeMatrix
 * into its matrix, and string lines add to importText. A show line or the end of a text object
 * then works out a position and hands the gathered text to emitImportedText. The path import's
 * state is shared throughout: its base transform, current point and operator string are read and
 * partly changed here. The order of tests in applyTextOperators matters, because early ones
 * rewrite the line or the operator for later ones.
 */
#include "import/postscript/textoperators.h"

#include "import/postscript/importedtextline.h"
#include "import/postscript/importfile.h"
#include "import/postscript/importlog.h"
#include "import/postscript/pathimport.h"
#include "import/postscript/textoperand.h"
#include "platform/canvas.h"
#include "platform/vbrules.h"
#include "render/segmentrenderer.h"
#include "store/drawingrows.h"
#include "store/finders.h"
#include "store/segmentbuffer.h"
#include "store/textlines.h"
#include "text/fontsubstitution.h"
#include "text/textremeasure.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <string_view>

namespace postscript {

TextImportState textImport;

void resetTextOperators() {
    textImport = TextImportState{};
}

// Copies the base transform out of pathImport, so that has to be set before this runs.
void restartTextOperators() {
    TextImportState& t = textImport;
    const PathImportState& p = pathImport;
    t.userScale = 1;
    t.matrix.scaleX = p.baseScaleX;
    t.matrix.scaleY = p.baseScaleY;
    t.matrix.originX = p.baseOriginX;
    t.matrix.originY = p.baseOriginY;
    t.matrix.heightScale = p.placementScale;
    t.textMatrixActive = false;
    t.textMatrixRefused = false;
}

namespace {

constexpr double degreesPerRadian = 57.29577951;
constexpr double sizeToHeight = 0.707;
constexpr float fontLineSpacing = 1.7f;
constexpr double fontLineWidth = 100;
constexpr double tDefSize = 100;
constexpr size_t shortFontLine = 10;
constexpr size_t shortLine = 6;
constexpr int16_t ownColour = -100; // a segment drawn in its own colour: curType - 100
const std::string crlf = "\r\n";
// Makes the last number of a line the first of a whole pair.
const std::string numberEnd = "  dum";

// A matrix entry in the log as "%f" writes it in the C locale ("1.000000"), whatever the desktop's.
std::string sixDecimals(float v) {
    // Large enough for the longest float in this format: a sign, 39 digits, the point and 6
    // decimals make 47 characters.
    char text[64];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, static_cast<double>(v), std::chars_format::fixed, 6);
    return ec == std::errc() ? std::string(text, end) : vb::strSingle(v);
}

bool contains(std::string_view s, std::string_view part) {
    return s.find(part) != std::string_view::npos;
}

bool endsWith(std::string_view s, std::string_view ending) {
    return s.size() >= ending.size() && s.compare(s.size() - ending.size(), ending.size(), ending) == 0;
}

std::string tail(const std::string& s, size_t n) {
    // A string shorter than n comes back whole, so a line of one character can still be compared.
    return s.substr(s.size() > n ? s.size() - n : 0);
}

std::string upper(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The text after the first `mark` (the whole text stays when there is none).
void cutAfter(std::string& s, char mark) {
    if (const size_t at = s.find(mark); at != std::string::npos) s.erase(0, at + 1);
}

void replaceLast(std::string& s, size_t n, const std::string& with) {
    // A string of n characters or fewer is emptied, leaving just the replacement.
    s.resize(s.size() > n ? s.size() - n : 0);
    s += with;
}

bool digitAbove0(const std::string& s, size_t i) {
    return i < s.size() && s[i] >= '1' && s[i] <= '9';
}

void readOperands(const std::string& line) {
    parseOperands(line, textImport.operands);
}

// Every font line starts the font's texts afresh.
void startFont(double size) {
    TextImportState& t = textImport;
    // Strings gathered before a font line are dropped here without counting as skipped, so a text
    // has to be emitted before the next font line.
    t.importText.clear();
    t.fontSizeFactor = size;
    t.widthPercentFactor = fontLineWidth;
    t.importLineSpacing = fontLineSpacing;
    t.importAlignment = 0;
}

// The caller must have found "dup" in the line: without it resize would get npos and throw. The
// loop then removes everything up to the last underscore, so "/a_b_Times" becomes "Times".
void tDefFontName(std::string line) {
    line.resize(line.find("dup"));
    for (size_t at = line.find('_'); at != std::string::npos; at = line.find('_'))
        line.erase(0, at + 1);
    textImport.importFontName = line;
    startFont(tDefSize);
}

// Expects the line already cut after its "/". "Helvetica 12 Tf" gives the name "Helvetica" and
// leaves " 12 Tf" with numberEnd added, from which the size is read as the first operand.
void readFontOperator(std::string& line) {
    if (!line.empty() && line[0] == '_') line.erase(0, 1);
    // A name without a blank after it is the rest of the line.
    const size_t blank = std::min(line.find(' '), line.size());
    textImport.importFontName = line.substr(0, blank);
    line = line.substr(blank) + numberEnd;
    appendImportComment("   used Font: " + textImport.importFontName);
    readOperands(line);
    startFont(textImport.operands.x1);
}

void skipText(const std::string& why) {
    appendImportComment(" !! text \"" + textImport.importText + "\" left out: " + why);
    textImport.importText.clear();
    // With no last text, a following "XT" cannot turn an earlier text in place of the one left
    // out.
    textImport.lastTextIndex = 0;
    ++textImport.textsSkipped;
}

// Needs textPositionX and textPositionY set by the caller. Whatever the outcome, importText is
// empty afterwards, so the end of the text object does not bring the same text in a second time.
void emitImportedText() {
    TextImportState& t = textImport;
    PathImportState& p = pathImport;
    flushOpenPolyline();
    // A tiny divisor or a huge matrix entry can push a position beyond the range of a float,
    // giving infinity or NaN.
    if (!std::isfinite(t.textPositionX) || !std::isfinite(t.textPositionY)) {
        skipText("its matrix places it nowhere");
        return;
    }
    appendImportComment("used Text: " + t.importText);
    const TextMatrixValues& m = t.matrix;
    ImportedText text;
    text.fontName = t.importFontName;
    text.slant = m.slant;
    text.sizeFactor = t.fontSizeFactor;
    text.heightFactor = m.heightFactor;
    text.userScale = t.userScale;
    text.heightScale = m.heightScale;
    text.scaleX = m.scaleX;
    text.scaleY = m.scaleY;
    text.positionX = t.textPositionX;
    text.positionY = t.textPositionY;
    text.text = t.importText;
    text.widthPercentFactor = t.widthPercentFactor;
    text.rotation = m.rotation;
    text.lineSpacing = t.importLineSpacing;
    text.alignment = t.importAlignment;
    text.widthFactor = m.widthFactor;
    const ImportedTextResult result = addImportedTextLine(text);
    t.importText.clear();
    switch (result) {
    case ImportedTextResult::added:
        t.lastTextIndex = text.index;
        t.importedSlots.push_back(text.index);
        // rotateLastText finds the text's rows again through this row.
        p.lastMarkerRow = text.blockRow;
        ++t.textsImported;
        break;
    // A text without content is no loss, so it is neither logged as left out nor counted as
    // skipped.
    case ImportedTextResult::empty:
        t.lastTextIndex = 0;
        break;
    case ImportedTextResult::drawingFull:
        t.lastTextIndex = 0;
        ++t.textsSkipped;
        appendImportComment(" !! no room left in the drawing: text left out");
        break;
    case ImportedTextResult::nothingDrawn:
        t.lastTextIndex = 0;
        ++t.textsSkipped;
        appendImportComment(" !! the text shows nothing in font " + text::currentFontChoice.family +
                            ": left out");
        break;
    }
    // Runs for failed texts as well. The maximum keeps highestImportRow from falling when curRow
    // lies below an earlier peak.
    p.highestImportRow = std::max(p.highestImportRow, store::curRow);
    store::figStart = store::curRow;
}

// A text whose matrix could not be used, or whose position would divide by zero, is skipped.
bool placeable(float divisor) {
    if (textImport.textMatrixRefused) {
        skipText("its text matrix cannot be used");
        return false;
    }
    if (divisor == 0) {
        skipText("its matrix has no height");
        return false;
    }
    return true;
}

// Takes the name between "+" and "*" and reduces the line to the numbers in its brackets.
// "/AB+Times*[12 0 0 12 0 0] sfnt" gives the name "Times" and the line "12 0 0 12 0 0 @tmmm".
// Without a "*" the previous font name stays in force.
void sfntFontLine(std::string& line) {
    TextImportState& t = textImport;
    cutAfter(line, '+');
    if (const size_t star = line.find('*'); star != std::string::npos) {
        t.importFontName = line.substr(0, star);
        line.erase(0, star + 1);
        if (contains(line, "[")) {
            cutAfter(line, '[');
            if (const size_t close = line.find(']'); close != std::string::npos) line = line.substr(0, close) + " @tmmm";
        }
    }
    appendImportComment("   used Font: " + t.importFontName);
    // The size comes from the font matrix through its heightFactor, so the font's own factor is 1.
    startFont(1);
    flushOpenPolyline();
    // The operator in applyTextOperators is a reference to this string, so its very next test
    // sends the line on as a font matrix.
    pathImport.pathOperator = "@tmmm";
}

void takeMatrix(bool fontMatrix) {
    TextImportState& t = textImport;
    const PathImportState& p = pathImport;
    const Operands& o = t.operands;
    const PostScriptMatrix m{o.x1, o.y1, o.x2, o.y2, o.x3, o.y3};
    // Built from the base transform each time, so a matrix replaces the one before it and does not
    // multiply with it.
    const TextMatrixBase base{p.baseScaleX, p.baseScaleY, p.baseOriginX, p.baseOriginY, t.userScale};
    const bool taken = fontMatrix ? applyFontMatrix(m, base, t.matrix) : applyTextMatrix(m, base, t.matrix);
    if (taken) {
        t.textMatrixActive = true;
        t.textMatrixRefused = false;
        return;
    }
    // t.matrix still holds the values of an earlier matrix, and this flag is what keeps texts from
    // being placed with them.
    t.textMatrixRefused = true;
    appendImportComment(" !! " + std::string(fontMatrix ? "font" : "text") + " matrix [" + sixDecimals(o.x1) + " " +
                        sixDecimals(o.y1) + " " + sixDecimals(o.x2) + " " + sixDecimals(o.y2) +
                        "] cannot be used: its texts are left out");
}

// "XT": the rotation of the text just imported, or of the next one.
void rotateLastText() {
    TextImportState& t = textImport;
    const PathImportState& p = pathImport;
    // The operand is in radians: 1.5708 gives about 90 degrees. If one of the checks below returns
    // early, the value stays in the matrix for the next text.
    t.matrix.rotation = static_cast<float>(t.operands.x1 * degreesPerRadian);
    const int32_t row = p.lastMarkerRow;
    // The block is read up to row + 5, so that row must exist too.
    if (row < 1 || row + 5 > store::MAXPUNT || t.lastTextIndex < 1) return;
    // Makes sure the remembered rows still hold a text block and that it belongs to the last
    // text's slot, before anything is redrawn or changed.
    if (store::rowAt(row).x != store::textBlockCode || store::rowAt(row + 5).x != t.lastTextIndex) return;
    const int32_t kept = store::curRow;
    store::curRow = row;
    store::loadCurrentSegment();
    int16_t erase = -1;
    // Erased while the stored rotation is still the old one. Once it changes, drawing the segment
    // would no longer cover the same pixels.
    render::drawBufferedSegment(erase);
    text::textLineAt(t.lastTextIndex).rotation = t.matrix.rotation * t.userScale;
    store::restoreTextParameters();
    store::loadCurrentSegment();
    int16_t colour = static_cast<int16_t>(store::curType + ownColour);
    render::drawBufferedSegment(colour);
    platform::tekening.refresh();
    store::curRow = kept;
    // The rotation has gone to the text already imported, so the next one must not take it as
    // well.
    t.matrix.rotation = 0;
}

// Reads on after the character outlines of a "% CHAR" text: from the line after the first "@c"
// that no moveto follows (or the last "@c" at the end of the file).
void skipCharacterOutlines(ImportFile& file) {
    // Without any "@c" in the rest of the file, reading goes back to here and nothing is skipped.
    int64_t resume = file.position();
    std::string line;
    while (!file.atEnd()) {
        readFileLine(file, line);
        if (line != "@c") continue;
        resume = file.position();
        readFileLine(file, line);
        // The line after "@c" is only a look ahead. If it is a moveto, another outline follows and
        // the search goes on; otherwise the seek below returns to its start, so the import loop
        // still gets to read it.
        if (!endsWith(line, " m")) break;
    }
    file.seek(resume);
}

void atTextFamily(const std::string& line, ImportFile& file) {
    TextImportState& t = textImport;
    PathImportState& p = pathImport;
    const TextMatrixValues& m = t.matrix;
    if (contains(line, "% CHAR") || contains(line, "%CHAR")) {
        appendTextOperand(line, textImport.importText);
        // The path transform takes on the text matrix here, and endTextObject puts the base values
        // back.
        if (t.textMatrixActive) {
            p.pathScaleX = m.scaleX;
            p.pathScaleY = m.scaleY;
            p.pathOriginX = m.originX;
            p.pathOriginY = m.originY;
        }
        skipCharacterOutlines(file);
        return;
    }
    readOperands(line);
    appendTextOperand(line, textImport.importText);
    if (!placeable(m.yRatio)) return;
    const double x1 = t.operands.x1, y1 = t.operands.y1;
    // Operands are subtracted from the origin. With origin (100, 200), operands 30 and 10, yRatio
    // 2 and both shears 0.5, x is 100 - 30 - 0.5 * 10 / 2 = 67.5 and y is 200 - 10 / 2 - 0.5 * 30
    // = 180.
    t.textPositionX = static_cast<float>(m.originX - x1 - m.shearX * y1 / m.yRatio);
    t.textPositionY = static_cast<float>(m.originY - y1 / m.yRatio - m.shearY * x1);
    emitImportedText();
}

// Places a text at the path import's current point, not at operands of its own line. textShow
// marks the ") ts" lines, which subtract the current x from the origin where the other shows add
// it.
void currentPointText(const std::string& line, bool textShow) {
    TextImportState& t = textImport;
    const PathImportState& p = pathImport;
    TextMatrixValues& m = t.matrix;
    if (textShow) {
        appendTextOperand(line, textImport.importText);
        t.operands.x1 = t.operands.y1 = 0;
    } else {
        readOperands(line);
        appendTextOperand(line, textImport.importText);
        // Signs are set from the absolute values, so several shows under one matrix do not flip
        // them back and forth.
        m.widthFactor = std::fabs(m.widthFactor);
        m.heightFactor = -std::fabs(m.heightFactor);
    }
    if (!placeable(m.heightFactor)) return;
    const double h = std::fabs(m.heightFactor);
    const double x = textShow ? static_cast<double>(p.pathOriginX) - p.currentPointX
                              : static_cast<double>(p.pathOriginX) + p.currentPointX;
    // heightFactor is 0.707 times the matrix's size, so this amounts to dividing by that size. For
    // size 10, h is 7.07 and an x of 50 becomes 50 / 7.07 * 0.707 = 5.
    t.textPositionX = static_cast<float>(x / h * sizeToHeight);
    t.textPositionY = static_cast<float>((static_cast<double>(p.pathOriginY) - p.currentPointY) / h * sizeToHeight);
    // Replaces the font line's size, and stays 1 until the next font line sets another.
    if (textShow) t.fontSizeFactor = 1;
    emitImportedText();
}

void endTextObject() {
    TextImportState& t = textImport;
    PathImportState& p = pathImport;
    // With no matrix read since the last end there is no object to close, and gathered text is
    // left waiting.
    if (!t.textMatrixActive && !t.textMatrixRefused) return;
    // Each CR in a string became a line break, so several may stand at the end and would add blank
    // lines.
    while (endsWith(t.importText, crlf))
        t.importText.resize(t.importText.size() - 2);
    if (t.textMatrixRefused) {
        // The object's text goes with its matrix.
        if (!t.importText.empty()) skipText("its text matrix cannot be used");
        t.textMatrixRefused = false;
    } else if (!t.importText.empty()) {
        // Strings gathered by "Tk" lines carry no position of their own, so the matrix's origin
        // places them.
        t.textPositionX = t.matrix.originX;
        t.textPositionY = t.matrix.originY;
        emitImportedText();
    }
    TextMatrixValues& m = t.matrix;
    m.widthFactor = t.userScale;
    m.heightFactor = 1;
    m.rotation = 0;
    m.originX = p.baseOriginX;
    m.originY = p.baseOriginY;
    m.heightScale = p.baseScaleY;
    // Undoes the transform that a "% CHAR" line may have given to the paths.
    p.pathOriginX = p.baseOriginX;
    p.pathOriginY = p.baseOriginY;
    p.pathScaleX = p.baseScaleX;
    p.pathScaleY = p.baseScaleY;
    t.textMatrixActive = false;
}

bool isScaleTranslate(const std::string& line) {
    return endsWith(line, "translate") && contains(line, "scale");
}

} // namespace

// Tries the tests in a fixed order. last4 and last5 keep the endings of the line as it came in,
// while op and last3 follow some of the rewrites, so a new test has to be placed with regard to
// what has changed above it.
void applyTextOperators(std::string& line, ImportFile& file) {
    TextImportState& t = textImport;
    std::string& op = pathImport.pathOperator;
    // The line's values, before any test rewrites it.
    op = tail(line, 2);
    std::string last3 = tail(line, 3);
    const std::string last4 = tail(line, 4), last5 = upper(tail(line, 5));

    if (last5 == "TFONT" && contains(line, "makesetfont") && contains(line, "[")) {
        cutAfter(line, '[');
        if (const size_t close = line.find(']'); close != std::string::npos) {
            // Only the numbers in the brackets stay, and the new ending leads the line to the text
            // matrix test further down.
            line = line.substr(0, close) + "@tm";
            last3 = "@tm";
        }
    }
    if (last5 == "T DEF" && contains(line, "findfont def") && contains(line, "dup")) return tDefFontName(line);
    if (last4 == ") ts") {
        replaceLast(line, 2, "@t");
        op = "@text12";
    }
    if (op == "@text12") return currentPointText(line, true);
    // These show endings, with the two below, share one operator. They do not return here, so the
    // transform, matrix and closing tests still see the rewritten line before currentPointText
    // does.
    if (last4 == " ash" || last4 == " wsh") {
        op = "@text11";
        replaceLast(line, 3, "@text11");
    }
    if (last4 == "awsh") {
        op = "@text11";
        replaceLast(line, 3, " @text11");
    }
    if (last3 == " sh") {
        op = "@text11";
        replaceLast(line, 2, "@text11");
    }
    if (isScaleTranslate(line)) {
        // The path import reads the line too; the text keeps the product of its two factors.
        Operands o;
        parseOperands(line + " ", o);
        // A first pair of 2 and 3 gives 6. A refused line keeps the earlier product.
        if (o.count != operandsRefused) t.userScale = o.x1 * o.y1;
        applyTransformLine(line);
        return;
    }
    if (pathImport.matrix.takeLine(line)) {
        if (line.size() < shortLine) applyShortPathLine(line);
        return;
    }
    if (line.size() >= shortLine && isClosingLine(line, pathImport.illustratorProcSet)) return closeSubpath();
    if (endsWith(line, "clp")) return closeOpenPolyline();
    if (op == "Tz") {
        // A lone number is no whole pair: it is read as the font line's size is.
        readOperands(line + numberEnd);
        t.widthPercentFactor = t.operands.x1;
        return;
    }
    if (op == " z") {
        cutAfter(line, '/');
        // Removes a numbered prefix: "1-Helvetica-Bold" becomes "Helvetica-Bold", as only the
        // first hyphen counts. Plain "Helvetica-Bold" has letters at both tested places and stays
        // whole.
        if (contains(line, "-") && (digitAbove0(line, 0) || digitAbove0(line, 2))) cutAfter(line, '-');
        op = "isfont";
    }
    // Lines of ten characters or fewer are not read as font lines: "/F1 12 Tf" has nine.
    if (op == "Tf" && line.size() > shortFontLine) {
        cutAfter(line, '/');
        op = "isfont";
    }
    // Goes on without returning, since the call has just changed op for the test that follows.
    if (last4 == "sfnt") sfntFontLine(line);
    if (op == "@tmmm") {
        // The "sfnt" line's font matrix.
        readOperands(line);
        return takeMatrix(true);
    }
    if (op == "isfont") return readFontOperator(line);
    if (op == "XT") {
        readOperands(line + numberEnd);
        return rotateLastText();
    }
    if (op == "TX" || op == "Tx") op = "Tk";
    // Only gathers: the text is placed when its object ends.
    if (op == "Tk") return appendTextOperand(line, textImport.importText);
    if (op == ")t") op = "@t";
    if (op == "@t") return atTextFamily(line, file);
    if (op == "@text11") return currentPointText(line, false);
    if (op == "]e" || (op == "Tp" && line.size() > shortFontLine) || last3 == "@tm") {
        // Takes the operator off the numbers, so "[1 0 0 1 5 5]e" is read as "[1 0 0 1 5 5 dum".
        // Lines ending in "@tm" have been cut to their numbers already.
        if (op == "]e" || op == "Tp") replaceLast(line, 2, " dum");
        readOperands(line);
        return takeMatrix(false);
    }
    if (endsWith(line, " wTl")) {
        applyTransformLine(line);
        return;
    }
    if (line.size() < shortLine) {
        // The path import has first call on short lines, so a text object ends only on a line it
        // declines.
        if (applyShortPathLine(line)) return;
        if (line == "TO" || line == "T" || line == " F T") endTextObject();
    }
}

} // namespace postscript
