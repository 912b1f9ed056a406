#include "import/cad/dxfentities.h"

#include "import/cad/dxftempfile.h"
#include "import/cad/importcommand.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/runtimeerror.h"
#include "platform/vbrules.h"
#include "render/canvastools.h"
#include "render/pens.h"
#include "shared/infowindow.h"
#include "shared/inputstate.h"
#include "shared/systemvariables.h"
#include "shared/view.h"
#include "store/segmentbuffer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace cad {

float dxfOriginX = 0.0f, dxfOriginY = 0.0f;
float dxfPreviewScale = 0.0f;
float polylineStartX = dxfMissing, polylineStartY = dxfMissing;
bool dxfTextPaused = false;
imports::LeftOutTally dxfLeftOut;

namespace {

const std::string crlf = "\r\n";
const std::string textInFile = "!! text in file:";

constexpr int maxGroups = 800; // groups one entity reader takes before it stops
constexpr double degrees = 0.0174532925199433;
constexpr double textWidthPerCharacter = 0.7;
constexpr float pointSizeWhenMissing = 100.0f;
constexpr int16_t kindFigure = 23;
constexpr int16_t kindArc = 18;
constexpr int16_t kindBox = 17;
constexpr int16_t kindMark = 21;
constexpr int16_t styleDark = 17;
constexpr int16_t fillWindowText = 7; // the box fills of drawTwoColourRectangle
constexpr int16_t fillDarkBlue = 10;
constexpr int16_t fillLightBlue = 18;
constexpr double previewLeft = 8.0;    // pixels from the canvas's left edge to the origin
constexpr double previewBottom = 20.0; // and from its bottom edge
constexpr size_t longestInfoText = 200;
constexpr int kindsNamed = 20;          // kinds not read that the report names one by one
constexpr double flatTolerance = 1e-6;  // of an extrusion direction's x and y, for its length
int kindsNotRead = 0;

bool missing(float v) {
    return v == dxfMissing;
}

// The TEXT groups a reader takes itself.
struct TextGroups {
    std::string text;
    std::string style;
};

// Step 3 of every entity reader: at most 800 groups up to and including the next group code 0.
void readGroups(DxfLines& in, DxfGroupValues& v, TextGroups* text = nullptr) {
    for (int k = 0; k < maxGroups; ++k) {
        const int16_t code = dxfGroupCode(in.next());
        if (code == 0) return;
        if (text && code == 1)
            text->text = in.next();
        else if (text && code == 7)
            text->style = in.next();
        else
            readDxfGroupValue(in, code, v);
    }
}

// --- the preview -------------------------------------------------------------------------

struct Pixel {
    double x, y;
};
Pixel penAt{0.0, 0.0};
int16_t penKind = kindFigure;

Pixel toCanvas(double x, double y) {
    const double s = dxfPreviewScale;
    return {std::nearbyint(std::nearbyint(x) * s) + previewLeft,
            render::canvasHeight - previewBottom - std::nearbyint(std::nearbyint(y) * s)};
}

bool onCanvas(const Pixel& p) {
    return p.x >= 0.0 && p.y >= 0.0 && p.x < render::canvasWidth && p.y < render::canvasHeight;
}

// The part of a-b within one pixel round the canvas, by the slab of each axis; false when none.
bool clipToCanvas(Pixel& a, Pixel& b) {
    const double from[2] = {a.x, a.y}, d[2] = {b.x - a.x, b.y - a.y};
    const double low[2] = {-1.0, -1.0};
    const double high[2] = {static_cast<double>(render::canvasWidth), static_cast<double>(render::canvasHeight)};
    if (!std::isfinite(d[0]) || !std::isfinite(d[1])) return false;
    double enter = 0.0, leave = 1.0;
    for (int axis = 0; axis < 2; ++axis) {
        if (d[axis] == 0.0) {
            if (from[axis] < low[axis] || from[axis] > high[axis]) return false;
            continue;
        }
        double t1 = (low[axis] - from[axis]) / d[axis], t2 = (high[axis] - from[axis]) / d[axis];
        if (t1 > t2) std::swap(t1, t2);
        enter = std::max(enter, t1);
        leave = std::min(leave, t2);
        if (enter > leave) return false;
    }
    a = {from[0] + enter * d[0], from[1] + enter * d[1]};
    b = {from[0] + leave * d[0], from[1] + leave * d[1]};
    return true;
}

int16_t pixel(double v) {
    return vb::CInt(v);
}

void lineOnCanvas(Pixel a, Pixel b, int16_t kind) {
    if (clipToCanvas(a, b)) render::drawCanvasLine(pixel(a.x), pixel(a.y), pixel(b.x), pixel(b.y), kind);
}

void showText(const std::string& text) {
    startup::infoText = text;
    startup::repaintInfoWindow();
}

} // namespace

void resetDxfImportState() {
    dxfOriginX = dxfOriginY = 0.0f;
    dxfPreviewScale = static_cast<float>(render::canvasWidth * 0.8 / 2600.0);
    polylineStartX = polylineStartY = dxfMissing;
    dxfTextPaused = false;
    dxfLeftOut.clear();
    kindsNotRead = 0;
    penAt = {0.0, 0.0};
    penKind = kindFigure;
}

std::string_view DxfLines::next() {
    if (pos_ >= bytes_.size()) platform::raiseError(platform::errInputPastEnd, "the DXF file ends inside a group");
    const size_t start = pos_;
    const size_t end = bytes_.find_first_of("\r\n", start);
    const size_t stop = end == std::string::npos ? bytes_.size() : end;
    if (stop - start > dxfLongestLine) platform::raiseError(platform::errOverflow, "a line of the DXF file is too long");
    pos_ = stop;
    if (pos_ < bytes_.size()) {
        if (bytes_[pos_] == '\r' && pos_ + 1 < bytes_.size() && bytes_[pos_ + 1] == '\n') ++pos_;
        ++pos_;
    }
    return std::string_view(bytes_).substr(start, stop - start);
}

std::string_view DxfLines::peek() const {
    const size_t end = std::min(bytes_.find_first_of("\r\n", pos_), bytes_.size());
    return pos_ >= bytes_.size() ? std::string_view() : std::string_view(bytes_).substr(pos_, end - pos_);
}

namespace {

// The digits of base 16 or 8 at the start of the text, as a number; 0 when there are none.
double dxfPrefixedNumber(std::string_view s, int base, bool& found) {
    double v = 0.0;
    for (const char c : s) {
        int digit = base;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (base == 16 && (c | 0x20) >= 'a' && (c | 0x20) <= 'f') digit = (c | 0x20) - 'a' + 10;
        if (digit >= base) break;
        v = v * base + digit;
        found = true;
    }
    return v;
}

} // namespace

double dxfLeadingNumber(std::string_view s) {
    bool found = false;
    return dxfLeadingNumber(s, found);
}

double dxfLeadingNumber(std::string_view s, bool& found) {
    found = false;
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    // Blanks and tabs count for nothing anywhere in the number ("1 2" reads 12): a line that
    // holds some past its start is read without them.
    if (s.find_first_of(" \t", i) != std::string_view::npos) {
        std::string packed;
        for (const char c : s.substr(i))
            if (c != ' ' && c != '\t') packed += c;
        return dxfLeadingNumber(packed, found);
    }
    const size_t n = s.size();
    // "&H" and "&O" (either case) begin a hexadecimal or an octal number.
    if (i + 1 < n && s[i] == '&') {
        const char kind = static_cast<char>(s[i + 1] | 0x20);
        if (kind == 'h' || kind == 'o') return dxfPrefixedNumber(s.substr(i + 2), kind == 'h' ? 16 : 8, found);
    }
    bool negative = false;
    if (i < n && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    const size_t first = i;
    const auto digits = [&] {
        const size_t from = i;
        while (i < n && s[i] >= '0' && s[i] <= '9')
            ++i;
        return i - from;
    };
    size_t count = digits();
    if (i < n && s[i] == '.') {
        ++i;
        count += digits();
    }
    if (count == 0) return 0.0;
    found = true;
    const size_t mantissaEnd = i;
    if (i < n && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        size_t j = i + 1;
        if (j < n && (s[j] == '+' || s[j] == '-')) ++j;
        if (j < n && s[j] >= '0' && s[j] <= '9') {
            i = j;
            digits();
        }
    }
    std::string number(s.substr(first, i - first));
    if (i > mantissaEnd) number[mantissaEnd - first] = 'e';
    double v = 0.0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), v);
    (void)end;
    if (ec == std::errc::result_out_of_range) {
        // Too large or too small for a double: which one, by the decimal exponent of the first
        // significant digit.
        long exponent = 0;
        if (i > mantissaEnd) exponent = std::strtol(number.c_str() + (mantissaEnd - first) + 1, nullptr, 10);
        long position = 0;
        bool seen = false, beforePoint = true;
        for (size_t k = first; k < mantissaEnd; ++k) {
            if (s[k] == '.') {
                beforePoint = false;
                continue;
            }
            if (!seen && s[k] != '0') seen = true;
            if (beforePoint && seen) ++position;
            if (!beforePoint && !seen) --position;
        }
        v = exponent + position > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return negative ? -v : v;
}

int16_t dxfGroupCode(std::string_view line) {
    // The usual layout, blanks and at most four digits and nothing else, read at once.
    size_t i = 0;
    while (i < line.size() && line[i] == ' ')
        ++i;
    if (i < line.size() && line.size() - i <= 4) {
        int16_t code = 0;
        size_t k = i;
        while (k < line.size() && line[k] >= '0' && line[k] <= '9')
            code = static_cast<int16_t>(code * 10 + (line[k++] - '0'));
        if (k == line.size()) return code;
    }
    return vb::CInt(dxfLeadingNumber(line));
}

void readDxfGroupValue(DxfLines& in, int16_t code, DxfGroupValues& v) {
    const std::string_view line = in.next();
    // A value that is no number is not read as 0: it leaves its slot missing.
    bool found = false;
    const double number = dxfLeadingNumber(line, found);
    const auto value = [&] { return found ? dxfSlotValue(number) : dxfMissing; };
    const auto keepOrSet = [&](float& slot, double& exact) {
        const float f = value();
        if (!missing(f)) slot = f, exact = number;
    };
    const auto keepOrSetNormal = [&](double& component) {
        if (!missing(value())) component = number;
    };
    switch (code) {
    case 10: v.x = value(); break;
    case 20: v.y = value(); break;
    case 11:
    case 50: keepOrSet(v.third, v.thirdExact); break;
    case 21:
    case 51: keepOrSet(v.fourth, v.fourthExact); break;
    case 40:
    case 42: v.fifth = value(); break;
    case 210: keepOrSetNormal(v.normalX); break;
    case 220: keepOrSetNormal(v.normalY); break;
    case 230: keepOrSetNormal(v.normalZ); break;
    default: break;
    }
}

DxfPlane dxfPlane(double normalX, double normalY, double normalZ) {
    const double length = std::hypot(normalX, normalY, normalZ);
    if (!(length > 0.0) || !std::isfinite(length)) return DxfPlane::other;
    if (std::fabs(normalX) > flatTolerance * length || std::fabs(normalY) > flatTolerance * length)
        return DxfPlane::other;
    return normalZ > 0.0 ? DxfPlane::drawing : DxfPlane::mirrored;
}

void countDxfKindNotRead(std::string_view name) {
    const std::string kind = dxfInfoText(name) + " entities";
    const bool named = std::any_of(dxfLeftOut.begin(), dxfLeftOut.end(),
                                   [&](const imports::LeftOut& l) { return l.kind == kind; });
    if (named || kindsNotRead < kindsNamed) {
        if (!named) ++kindsNotRead;
        imports::countLeftOut(dxfLeftOut, kind);
    } else {
        imports::countLeftOut(dxfLeftOut, "entities of other kinds");
    }
}

void countDamagedDxfEntity(std::string_view name) {
    imports::countLeftOut(dxfLeftOut, "damaged " + std::string(name) + " entities");
}

void countDxfEntityInAnotherPlane(std::string_view name) {
    imports::countLeftOut(dxfLeftOut, std::string(name) + " entities in another plane");
}

namespace {

// An entity left out because it lacks what it needs or its points are no finite Singles.
bool damaged(std::string_view name) {
    platform::beep();
    countDamagedDxfEntity(name);
    return true;
}

// An entity whose points could not be staged: damaged, or too far off to place.
bool notPlaced(std::string_view name, DxfPlacing placing) {
    if (placing == DxfPlacing::notFinite) return damaged(name);
    platform::beep();
    countDxfFigureTooFarOff(std::string(name) + " entities");
    return true;
}

// Whether the first count points staged in the segment buffer are all one point.
bool stagedPointsCoincide(int count) {
    const store::Row a = store::segmentBuf.at(0);
    for (int i = 1; i < count; ++i) {
        const store::Row b = store::segmentBuf.at(i);
        if (b.x != a.x || b.y != a.y) return false;
    }
    return true;
}

// An arc or a circle of radius 0, or of one so small that its staged points fall on one place,
// draws nothing: the drawing would take the three points on one place for a whole circle about
// it. It is left out, and counted, as a line of no length is. (An arc of some radius whose start
// and end angles are equal falls on one place too; it is no arc of radius 0.)
bool ofRadiusZero(std::string_view name, bool radiusMadeThemOne) {
    if (!radiusMadeThemOne || !stagedPointsCoincide(3)) return false;
    imports::countLeftOut(dxfLeftOut, std::string(name) + " entities of radius 0");
    return true;
}

// An entity read in its own axes: whether it lies in the drawing's plane, counted as left out
// when not. mirror is -1 for one seen from behind, whose x runs against the drawing's.
bool inDrawingPlane(const DxfGroupValues& v, std::string_view name, double& mirror) {
    const DxfPlane plane = dxfPlane(v.normalX, v.normalY, v.normalZ);
    if (plane == DxfPlane::other) countDxfEntityInAnotherPlane(name);
    mirror = plane == DxfPlane::mirrored ? -1.0 : 1.0;
    return plane != DxfPlane::other;
}

} // namespace

bool importDxfLine(DxfLines& in) {
    DxfGroupValues v;
    readGroups(in, v);
    if (missing(v.x) || missing(v.y)) return damaged("LINE");
    const double x0 = v.x - dxfOriginX, y0 = v.y - dxfOriginY;
    const double x1 = v.third - dxfOriginX, y1 = v.fourth - dxfOriginY;
    if (const DxfPlacing placing = stageDxfPoints(x0, y0, {{0.0, 0.0}, {x1 - x0, y1 - y0}}); placing != DxfPlacing::staged)
        return notPlaced("LINE", placing);
    // A line whose ends coincide draws nothing, and the drawing's compaction would take it out
    // without a word: it is left out here, and counted.
    if (stagedPointsCoincide(2)) {
        imports::countLeftOut(dxfLeftOut, "LINE entities of no length");
        return true;
    }
    previewLine(x0, y0, x1, y1, kindFigure);
    return writeTempFigure(-2, 2);
}

bool importDxfArc(DxfLines& in) {
    DxfGroupValues v;
    readGroups(in, v);
    if (missing(v.x) || missing(v.y) || missing(v.fifth)) return damaged("ARC");
    double mirror = 1.0;
    if (!inDrawingPlane(v, "ARC", mirror)) return true;
    // The centre less the origin, as a Single; mirrored, x runs against the drawing's.
    const double x = static_cast<float>((mirror < 0.0 ? -v.x : v.x) - dxfOriginX), y = static_cast<float>(v.y - dxfOriginY);
    const double r = v.fifth;
    double a1 = v.thirdExact, a2 = v.fourthExact;
    if (a2 < a1) a2 += 360.0;
    const double am = a1 + (a2 - a1) / 2.0;
    a1 *= degrees, a2 *= degrees;
    const double amr = am * degrees;
    // The points about the centre.
    const double d[3][2] = {{mirror * r * std::cos(a1), r * std::sin(a1)},
                            {mirror * r * std::cos(amr), r * std::sin(amr)},
                            {mirror * r * std::cos(a2), r * std::sin(a2)}};
    const double p[3][2] = {{x + d[0][0], y + d[0][1]}, {x + d[1][0], y + d[1][1]}, {x + d[2][0], y + d[2][1]}};
    if (const DxfPlacing placing = stageDxfPoints(x, y, {{d[0][0], d[0][1]}, {d[1][0], d[1][1]}, {d[2][0], d[2][1]}});
        placing != DxfPlacing::staged)
        return notPlaced("ARC", placing);
    if (ofRadiusZero("ARC", r == 0.0 || v.thirdExact != v.fourthExact)) return true;
    previewLine(p[0][0], p[0][1], p[1][0], p[1][1], kindArc);
    previewLine(p[1][0], p[1][1], p[2][0], p[2][1], kindArc);
    return writeTempFigure(-3, 3);
}

bool importDxfCircle(DxfLines& in) {
    DxfGroupValues v;
    readGroups(in, v);
    if (missing(v.x) || missing(v.y) || missing(v.fifth)) return damaged("CIRCLE");
    double mirror = 1.0;
    if (!inDrawingPlane(v, "CIRCLE", mirror)) return true;
    const double x = static_cast<float>((mirror < 0.0 ? -v.x : v.x) - dxfOriginX), y = static_cast<float>(v.y - dxfOriginY);
    const double r = v.fifth;
    if (const DxfPlacing placing = stageDxfPoints(x, y, {{-r, 0.0}, {r, 0.0}, {-r, 0.0}}); placing != DxfPlacing::staged)
        return notPlaced("CIRCLE", placing);
    if (ofRadiusZero("CIRCLE", true)) return true;
    previewLine(x - r, y, x + r, y, kindFigure);
    previewLine(x + r, y, x - r, y, kindFigure);
    return writeTempFigure(-3, 3);
}

bool importDxfText(DxfLines& in) {
    showText(textInFile);
    DxfGroupValues v;
    TextGroups t;
    readGroups(in, v, &t);
    bool written = true;
    double mirror = 1.0;
    if (missing(v.x) || missing(v.y) || missing(v.fifth)) {
        damaged("TEXT");
    } else if (inDrawingPlane(v, "TEXT", mirror)) {
        // Mirrored, the text runs from its insertion point against the drawing's x.
        const double x = static_cast<float>((mirror < 0.0 ? -v.x : v.x) - dxfOriginX), y = static_cast<float>(v.y - dxfOriginY);
        const double h = v.fifth;
        const double w = mirror * textWidthPerCharacter * static_cast<double>(t.text.size()) * h;
        showText(textInFile + (t.text.empty() ? "" : crlf + dxfInfoText(t.text)) + crlf + "  font= " +
                 dxfInfoText(t.style));
        const DxfPlacing placing =
            stageDxfPoints(x, y, {{0, 0}, {w, 0}, {w, h}, {0, h}, {0, 0}, {w, h}, {0, h}, {w, 0}});
        if (placing == DxfPlacing::staged) {
            previewBox(x, y, x + w, y + h, kindBox, styleDark);
            previewPoint(x, y, kindFigure);
            for (int i = 1; i < 8; ++i)
                previewLineTo(store::segmentBuf.at(i).x, store::segmentBuf.at(i).y);
            written = writeTempFigure(-2, 8);
        } else {
            notPlaced("TEXT", placing);
        }
    }
    if (!dxfTextPaused) {
        dxfTextPaused = true;
        platform::beep();
        commands::pause(dxfPauseTenths * startup::releaseMode);
    }
    return written;
}

void importDxfPoint(DxfLines& in) {
    DxfGroupValues v;
    readGroups(in, v);
    countDxfKindNotRead("POINT");
    if (missing(v.x) || missing(v.y)) return platform::beep();
    const double x = v.x - dxfOriginX, y = v.y - dxfOriginY;
    const double s = missing(v.fifth) ? pointSizeWhenMissing : v.fifth;
    previewBox(x, y, x + 2.0 * s, y + s, kindBox, styleDark);
}

void previewDxfPoints(DxfLines& in) {
    DxfGroupValues v;
    for (int k = 0; k < maxGroups; ++k) {
        const int16_t code = dxfGroupCode(in.next());
        if (code == 0) return;
        readDxfGroupValue(in, code, v);
        if (missing(v.x) || missing(v.y)) continue;
        const double x = std::nearbyint(v.x), y = std::nearbyint(v.y);
        if (missing(polylineStartX) && missing(polylineStartY)) {
            previewPoint(x, y, kindFigure);
            polylineStartX = v.x, polylineStartY = v.y;
        } else {
            previewLineToColored(x, y, kindFigure);
        }
        previewBox(x - 1, y - 1, x + 1, y + 1, kindMark, 0);
        previewLineToColored(x, y, kindFigure);
        v.x = v.y = dxfMissing;
    }
}

void skipDxfEntity(DxfLines& in) {
    while (dxfGroupCode(in.next()) != 0)
        in.next();
}

float dxfSlotValue(double v) {
    if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) return dxfMissing;
    return static_cast<float>(v);
}

DxfPlacing stageDxfPoints(double anchorX, double anchorY, std::initializer_list<std::pair<double, double>> offsets) {
    const store::FigureShape shape = offsets.size() == 3 ? store::FigureShape::arc : store::FigureShape::points;
    return store::placeFigure(anchorX, anchorY, std::span(offsets.begin(), offsets.size()), shape,
                              std::span(&store::segmentBuf[0], store::SegmentBuffer::lastPointSlot + 1));
}

void countDxfFigureTooFarOff(std::string_view kind) {
    imports::countTooFarOffToPlace(dxfLeftOut, std::string(kind));
}

void previewPoint(double x, double y, int16_t kind) {
    penAt = toCanvas(x, y);
    penKind = kind;
    if (onCanvas(penAt)) render::drawCanvasPoint(pixel(penAt.x), pixel(penAt.y), kind);
}

void previewLineTo(double x, double y) {
    previewLineToColored(x, y, penKind);
}

void previewLineToColored(double x, double y, int16_t kind) {
    const Pixel to = toCanvas(x, y);
    lineOnCanvas(penAt, to, kind);
    penAt = to;
    penKind = kind;
}

void previewLine(double x1, double y1, double x2, double y2, int16_t kind) {
    penAt = toCanvas(x2, y2);
    penKind = kind;
    lineOnCanvas(toCanvas(x1, y1), penAt, kind);
}

void previewBox(double x1, double y1, double x2, double y2, int16_t outerCode, int16_t style) {
    const Pixel a = toCanvas(x1, y1), b = toCanvas(x2, y2);
    if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y)) return;
    double left = std::min(a.x, b.x), right = std::max(a.x, b.x);
    double top = std::min(a.y, b.y), bottom = std::max(a.y, b.y);
    const double w = render::canvasWidth, h = render::canvasHeight;
    if (right < 0.0 || bottom < 0.0 || left >= w || top >= h) return;
    // A box larger than the canvas keeps its edges just outside it.
    left = std::max(left, -2.0), top = std::max(top, -2.0);
    right = std::min(right, w + 1.0), bottom = std::min(bottom, h + 1.0);
    const int16_t fill = style == 0 ? fillWindowText : style == styleDark ? fillDarkBlue : fillLightBlue;
    render::drawTwoColourRectangle(pixel(left), pixel(top), pixel(right), pixel(bottom), outerCode, fill);
    platform::tekening.refresh();
}

std::string dxfInfoText(std::string_view text) {
    std::string shown;
    for (const char c : text) {
        if (shown.size() >= longestInfoText) break;
        const auto u = static_cast<unsigned char>(c);
        if (u >= 32 && u != 127) shown.push_back(c);
    }
    return shown;
}

} // namespace cad
