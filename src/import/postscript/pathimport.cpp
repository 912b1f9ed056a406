#include "import/postscript/pathimport.h"

#include "files/mergeplacement.h"
#include "import/postscript/importlog.h"
#include "import/postscript/operands.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/runtimeerror.h"
#include "render/segmentrenderer.h"
#include "shared/inputstate.h"
#include "shared/languagetexts.h"
#include "store/drawingrows.h"
#include "store/figureplacing.h"
#include "store/finders.h"
#include "store/segmentbuffer.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace postscript {

PathImportState pathImport;

void resetPathImport() {
    pathImport = PathImportState{};
}

namespace {

// The base transform, from the placement scaled by (sx, sy) and moved by (tx, ty), becomes the
// one every point takes.
void setBaseTransform(float sx, float sy, float tx, float ty) {
    PathImportState& s = pathImport;
    s.baseScaleX = s.placementScale * sx;
    s.baseScaleY = s.placementScale * sy;
    s.baseOriginX = s.placementOriginX - tx;
    s.baseOriginY = s.placementOriginY - ty;
    s.pathScaleX = s.baseScaleX;
    s.pathScaleY = s.baseScaleY;
    s.pathOriginX = s.baseOriginX;
    s.pathOriginY = s.baseOriginY;
}

} // namespace

void startPathTransform() {
    pathImport.lastTranslateX = pathImport.lastTranslateY = 0;
    pathImport.matrix.reset();
    setBaseTransform(1, 1, 0, 0);
}

namespace {

constexpr int16_t polylineCode = -2, bezierCode = -3;
constexpr int16_t importedColour = -200; // the importers draw a segment in code curType - 200
constexpr float lastPolylineCount = 198; // a polyline holds at most 199 points
constexpr int16_t progressStep = 50, progressEnd = 4500;
constexpr size_t progressCaptionLength = 100;
constexpr size_t shortLineLength = 6;
constexpr int16_t textTooManyPairs = 239;
constexpr int16_t textMovetoPairs = 240, textLinetoPairs = 241, textCurvetoPairs = 242;
constexpr int16_t textVCurvePairs = 243, textYCurvePairs = 244;

bool endsWith(std::string_view line, std::string_view ending) {
    return line.size() >= ending.size() && line.compare(line.size() - ending.size(), ending.size(), ending) == 0;
}

// The line's last characters, in upper case, are the ending (given in upper case).
bool endsWithUpper(std::string_view line, std::string_view ending) {
    if (line.size() < ending.size()) return false;
    const std::string_view last = line.substr(line.size() - ending.size());
    return std::equal(last.begin(), last.end(), ending.begin(),
                      [](char a, char b) { return std::toupper(static_cast<unsigned char>(a)) == b; });
}

// The letter of a two-character operator " x" (0 for any other): compared as one character, the
// operators of every path line cost no string comparisons.
char operatorLetter(std::string_view op) {
    return op.size() == 2 && op[0] == ' ' ? op[1] : '\0';
}

bool oneOf(char letter, std::string_view letters) {
    return letter != '\0' && letters.find(letter) != std::string_view::npos;
}

// The last `replaced` characters of the line become the operator.
PathLine rewrite(std::string& line, size_t replaced, const char* op) {
    line.replace(line.size() - replaced, replaced, op);
    pathImport.pathOperator = op;
    return PathLine::operatorFound;
}

// A file point in drawing units: in single precision, as its row holds it, and in double
// precision, where a point beyond a Single or far beyond the drawing is what it is.
struct PathPoint {
    store::Row single;
    std::pair<double, double> exact;
};

// T(x, y): the file point in drawing units.
PathPoint transformed(float x, float y) {
    const PathImportState& s = pathImport;
    double ex = x, ey = y;
    if (!s.matrix.isIdentity()) {
        s.matrix.apply(ex, ey);
        s.matrix.apply(x, y);
    }
    const float X = (x - s.pathOriginX) * s.pathScaleX - files::importOffsetX;
    const float Y = (y - s.pathOriginY) * s.pathScaleY - files::importOffsetY;
    return {{X, Y},
            {(ex - s.pathOriginX) * s.pathScaleX - files::importOffsetX,
             (ey - s.pathOriginY) * s.pathScaleY - files::importOffsetY}};
}

// Whether the point lies where the drawing can hold it (a figure reaching beyond cannot be placed).
bool held(const PathPoint& p) {
    return std::fabs(p.exact.first) <= store::farthestPlaced && std::fabs(p.exact.second) <= store::farthestPlaced &&
           std::isfinite(p.single.x) && std::isfinite(p.single.y);
}

// Whether the point lies within singleStepsFine of the origin either way, a finite Single too:
// held, and a figure whose points all lie so near is placed as the file draws it (the placing
// rule weighs a figure's shape only where its first point lies farther out, and its bounds lie
// far beyond). The points of a drawing of common size so cost a bound test each, not the rule.
bool heldNear(const PathPoint& p) {
    return std::fabs(p.exact.first) <= store::singleStepsFine && std::fabs(p.exact.second) <= store::singleStepsFine &&
           std::isfinite(p.single.x) && std::isfinite(p.single.y);
}

// Whether the drawing can place the figure through the points (store::placeFigure): a polyline
// (at most 199 points and its closing one) or a curve.
bool placeable(std::span<const std::pair<double, double>> points) {
    constexpr size_t most = 200;
    if (points.size() > most) return false;
    std::array<std::pair<double, double>, most> offsets;
    std::array<store::Row, most> placed;
    const auto [x0, y0] = points.front();
    for (size_t i = 0; i < points.size(); ++i)
        offsets[i] = {points[i].first - x0, points[i].second - y0};
    return store::placeFigure(x0, y0, std::span(offsets.data(), points.size()), store::FigureShape::points, placed) ==
           store::FigurePlacing::staged;
}

// Every write goes one row further first.
void writeRow(const store::Row& row) {
    store::rowAt(store::curRow + 1) = row;
    ++store::curRow;
}

// Loads the segment at row and draws it as the importers draw. The drawing only shows the
// import's progress: a segment too far off for canvas pixels stays undrawn, its rows written.
void drawSegmentAt(int32_t row) {
    const int32_t kept = store::curRow;
    store::curRow = row;
    store::loadCurrentSegment();
    int16_t colour = static_cast<int16_t>(store::curType + importedColour);
    try {
        render::drawBufferedSegment(colour);
    } catch (const platform::RuntimeError& e) {
        if (e.number() != platform::errOverflow) {
            store::curRow = kept;
            throw;
        }
    }
    store::curRow = kept;
}

// The progress marks of Label2: a bar for every 50 lineto and curveto lines, and the rows
// written after it; the window shows them from the next pump.
void showProgress() {
    PathImportState& s = pathImport;
    ++s.progressCount;
    if (s.progressCount % progressStep != 0) return;
    const auto k = static_cast<size_t>(s.progressCount / progressStep);
    std::string& caption = impcommentform.Label2.caption;
    if (k >= 1 && k <= caption.size()) caption[k - 1] = '|';
    char rows[32];
    const auto written =
        static_cast<size_t>(std::snprintf(rows, sizeof rows, " %dpnts.", static_cast<int>(store::curRow)));
    for (size_t i = 0; i < written && k + 1 + i < caption.size(); ++i)
        caption[k + 1 + i] = rows[i];
    if (s.progressCount > progressEnd) {
        s.progressCount = 0;
        caption.assign(progressCaptionLength, ' ');
    }
    noteImportProgress();
}

// A point of the open polyline: its row written, its place kept for the placing rule. A point
// the drawing cannot hold is not written: the polyline is left out when it ends.
void addPolylinePoint(const PathPoint& p) {
    PathImportState& s = pathImport;
    s.polylinePoints.push_back(p.exact);
    if (!heldNear(p)) {
        s.polylineNear = false;
        if (!held(p)) s.polylineFarOff = true;
    }
    if (s.polylineFarOff) return;
    writeRow(p.single);
    store::rowAt(s.lastMarkerRow).y += 1;
}

void lineTo(float x, float y) {
    PathImportState& s = pathImport;
    if (s.polylineOpen && s.polylinePoints.size() > lastPolylineCount) flushOpenPolyline();
    const PathPoint to = transformed(x, y);
    // A line of no length is no figure, where the drawing holds its point; beyond, the Single's
    // step may have swallowed the length a relative line gave it (rlineto at 1e20), or the current
    // point lies out of reach: a figure too far off to place.
    if (x == s.currentPointX && y == s.currentPointY && held(to)) return;
    if (!s.polylineOpen) {
        const PathPoint from = transformed(s.currentPointX, s.currentPointY);
        s.lastMarkerRow = store::curRow + 1;
        writeRow({polylineCode, 0});
        s.polylinePoints.clear();
        s.polylineFarOff = false;
        s.polylineNear = true;
        addPolylinePoint(from);
    }
    addPolylinePoint(to);
    s.currentPointX = x;
    s.currentPointY = y;
    s.polylineOpen = true;
    s.subpathDrawn = true;
}

void curveTo(const Operands& o) {
    PathImportState& s = pathImport;
    const float x0 = s.currentPointX, y0 = s.currentPointY;
    const PathPoint points[] = {transformed(x0, y0), transformed(o.x1, o.y1), transformed(o.x2, o.y2),
                                transformed(o.x3, o.y3)};
    // Only a curve all of whose points coincide has no shape (where the drawing holds it, as for a
    // line); one that ends where it starts with its controls elsewhere is a loop.
    if (o.x3 == x0 && o.y3 == y0 && o.x1 == x0 && o.y1 == y0 && o.x2 == x0 && o.y2 == y0 && held(points[0])) return;
    s.currentPointX = o.x3;
    s.currentPointY = o.y3;
    s.subpathDrawn = true;
    if (!std::all_of(std::begin(points), std::end(points), heldNear)) {
        const std::pair<double, double> exact[] = {points[0].exact, points[1].exact, points[2].exact,
                                                   points[3].exact};
        if (!std::all_of(std::begin(points), std::end(points), held) || !placeable(exact)) {
            ++s.linesTooFarOff;
            return;
        }
    }
    const store::Row p0 = points[0].single, c1 = points[1].single, c2 = points[2].single, p3 = points[3].single;
    s.lastMarkerRow = store::curRow + 1;
    writeRow({bezierCode, 5});
    writeRow(p0);
    writeRow(c1);
    writeRow(p0); // the midpoint follows
    writeRow(c2);
    writeRow(p3);
    drawSegmentAt(s.lastMarkerRow);
    const auto mid = [](float a, float b, float c, float d) {
        return static_cast<float>((static_cast<double>(a) + 3.0 * b + 3.0 * c + d) / 8.0);
    };
    store::rowAt(s.lastMarkerRow + 3) = {mid(p0.x, c1.x, c2.x, p3.x), mid(p0.y, c1.y, c2.y, p3.y)};
}

// The path just read is dropped: the rows after figStart will be written again; an open
// polyline ends without being drawn, so that nothing more is added to the dropped rows.
void dropPath() {
    PathImportState& s = pathImport;
    s.highestImportRow = std::max(s.highestImportRow, store::curRow);
    store::curRow = store::figStart;
    s.polylineOpen = false;
    s.subpathDrawn = false;
}

} // namespace

size_t relativeOperatorLength(std::string_view line) {
    for (std::string_view word : {"RMOVETO", "RLINETO", "RCURVETO"})
        if (endsWithUpper(line, word) && (line.size() == word.size() || line[line.size() - word.size() - 1] == ' '))
            return word.size();
    return 0;
}

PathLine recognisePathOperator(std::string& line) {
    PathImportState& s = pathImport;
    s.relativeOperands = false;
    const std::string_view l(line);
    if (l.size() >= 2) {
        s.pathOperator.assign(l.substr(l.size() - 2));
        const char letter = operatorLetter(s.pathOperator);
        if (oneOf(letter, "mlLcCVvyY")) return PathLine::operatorFound;
        if (oneOf(letter, "MGg")) return PathLine::ignored;
        if (oneOf(letter, "kKdJj")) {
            store::figStart = store::curRow;
            return PathLine::newFigure;
        }
    }
    if (endsWith(l, " mo")) return rewrite(line, 3, " m");
    if (endsWith(l, " cv")) return rewrite(line, 3, " c");
    if (endsWith(l, " ln") || endsWith(l, " li")) return rewrite(line, 3, " l");
    if (endsWith(l, " mov")) return rewrite(line, 4, " m");
    if (endsWith(l, "wMto")) return rewrite(line, 5, " m");
    if (endsWith(l, "wLto")) return rewrite(line, 5, " l");
    if (endsWith(l, "wCto")) return rewrite(line, 5, " c");
    const bool moveto = endsWithUpper(l, "OVETO"), lineto = endsWithUpper(l, "INETO"),
               curveto = endsWithUpper(l, "RVETO");
    if (!moveto && !lineto && !curveto) return PathLine::notPath;
    const char* const op = moveto ? " m" : lineto ? " l" : " c";
    if (const size_t word = relativeOperatorLength(l); word > 0) {
        // The whole word goes, so that "rcurveto" leaves no letters that would read as numbers.
        s.relativeOperands = true;
        line.resize(line.size() - word);
        line += op + 1;
        s.pathOperator = op;
        return PathLine::operatorFound;
    }
    return rewrite(line, 5, op);
}

void applyPathOperator(const std::string& line, const Operands* read) {
    PathImportState& s = pathImport;
    Operands o;
    if (read)
        o = *read;
    else
        parseOperands(line, o);
    if (o.count == operandsRefused || o.count > 3) ++s.unreadLines;
    if (o.count == operandsRefused) return;
    const std::string op = s.pathOperator;
    const char letter = operatorLetter(op);
    const bool lineto = letter == 'l' || letter == 'L';
    if (o.count > 3) {
        if (lineto) return;
        platform::beep();
        appendImportComment(startup::languageText(textTooManyPairs) + op);
        appendImportComment(line);
        commands::pause(1);
        return;
    }
    int16_t expected = 1, text = textMovetoPairs;
    if (lineto) {
        text = textLinetoPairs;
    } else if (letter == 'c' || letter == 'C') {
        expected = 3;
        text = textCurvetoPairs;
    } else if (letter == 'V' || letter == 'v') {
        expected = 2;
        text = textVCurvePairs;
    } else if (letter == 'y' || letter == 'Y') {
        expected = 2;
        text = textYCurvePairs;
    }
    if (o.count != expected) {
        platform::beep();
        appendImportComment(startup::languageText(text));
    }
    if (s.relativeOperands) {
        // Every pair of rmoveto, rlineto and rcurveto counts from the current point.
        for (float* x : {&o.x1, &o.x2, &o.x3})
            *x += s.currentPointX;
        for (float* y : {&o.y1, &o.y2, &o.y3})
            *y += s.currentPointY;
    }
    if (lineto) {
        s.pathOperator = " l";
    } else if (letter == 'C') {
        s.pathOperator = " c";
    } else if (letter == 'V' || letter == 'v') {
        s.pathOperator = " c";
        o.x3 = o.x2;
        o.y3 = o.y2;
        o.x2 = o.x1;
        o.y2 = o.y1;
        o.x1 = s.currentPointX;
        o.y1 = s.currentPointY;
    } else if (letter == 'y' || letter == 'Y') {
        s.pathOperator = " c";
        o.x3 = o.x2;
        o.y3 = o.y2;
    }
    const char now = operatorLetter(s.pathOperator);
    if (s.polylineOpen && now != 'l') flushOpenPolyline();
    if (now == 'm') {
        s.currentPointX = s.subpathX = o.x1;
        s.currentPointY = s.subpathY = o.y1;
        s.subpathDrawn = false;
        return;
    }
    showProgress();
    if (now == 'l')
        lineTo(o.x1, o.y1);
    else
        curveTo(o);
}

void flushOpenPolyline() {
    PathImportState& s = pathImport;
    if (!s.polylineOpen) return;
    if (s.polylineFarOff || (!s.polylineNear && !placeable(s.polylinePoints))) {
        // Left out: its rows, the last ones written, go.
        store::clearRows(s.lastMarkerRow, store::curRow);
        store::curRow = s.lastMarkerRow - 1;
        ++s.linesTooFarOff;
        s.polylineOpen = false;
        return;
    }
    store::curType = polylineCode;
    drawSegmentAt(s.lastMarkerRow);
    platform::tekening.refresh();
    s.polylineOpen = false;
}

void closeOpenPolyline() {
    PathImportState& s = pathImport;
    if (!s.polylineOpen) return;
    if (!s.polylineFarOff) {
        s.polylinePoints.push_back(s.polylinePoints.front());
        writeRow(store::rowAt(s.lastMarkerRow + 1));
        store::rowAt(s.lastMarkerRow).y += 1;
    }
    flushOpenPolyline();
}

void closeSubpath() {
    PathImportState& s = pathImport;
    if (s.subpathDrawn && (s.currentPointX != s.subpathX || s.currentPointY != s.subpathY))
        lineTo(s.subpathX, s.subpathY);
    s.currentPointX = s.subpathX;
    s.currentPointY = s.subpathY;
    s.subpathDrawn = false;
    flushOpenPolyline();
}

bool isClosingLine(const std::string& line, bool illustratorProcSet) {
    for (std::string_view closing : {"h", "H", "f", "F", "b", "B", "closepath", "fill", "eofill"})
        if (line == closing) return true;
    return illustratorProcSet && line == "s";
}

bool applyTransformLine(const std::string& line) {
    PathImportState& s = pathImport;
    const std::string_view l(line);
    if (endsWith(l, "translate") && l.find("scale") != std::string_view::npos) {
        // "sx sy scale tx ty translate": the word "scale" reads as the third number; the reader
        // takes ty, the fifth, only with a blank after the word that follows it.
        Operands o;
        parseOperands(line + " ", o);
        if (o.count == operandsRefused) return true; // nothing to read: the transform stays
        setBaseTransform(o.x1, o.y1, o.y2, o.x3);
        return true;
    }
    if (endsWith(l, " wTl")) {
        Operands o;
        parseOperands(line, o);
        if (o.count == operandsRefused) return true;
        s.pathOriginX = s.pathOriginX + s.lastTranslateX - o.x1;
        s.pathOriginY = s.pathOriginY + s.lastTranslateY - o.y1;
        s.lastTranslateX = o.x1;
        s.lastTranslateY = o.y1;
        return true;
    }
    return false;
}

bool applyShortPathLine(const std::string& line) {
    const PathImportState& s = pathImport;
    if (line.size() >= shortLineLength) return false;
    if (s.dropFilledPaths && line == "f") {
        dropPath();
        return true;
    }
    if (isClosingLine(line, s.illustratorProcSet)) closeSubpath();
    if (s.dropFilledPaths) store::figStart = store::curRow;
    if (s.dropUnpaintedPaths) {
        const std::string_view t = std::string_view(line).substr(line.size() > 2 ? line.size() - 2 : 0);
        if (t.find('N') != std::string_view::npos && t != "Np") dropPath();
        store::figStart = store::curRow;
    }
    return false;
}

} // namespace postscript
