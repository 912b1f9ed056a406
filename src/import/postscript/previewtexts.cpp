// The preview's text tests: font lines, text and font matrices, text strings, text-object ends and
// the two transform lines, for every line of a drawing pass that is no path line. A text becomes a
// thin blue box of about its size and direction; the characters are not drawn.
#include "import/postscript/previewrun.h"

#include "import/postscript/textmatrix.h"
#include "import/postscript/textoperand.h"

#include "platform/canvas.h"
#include "platform/runtimeerror.h"
#include "platform/vbrules.h"
#include "shared/infowindow.h"

#include <cctype>
#include <cmath>
#include <numbers>
#include <string_view>

namespace postscript {

namespace {

constexpr int32_t boxBlue = platform::rgb(0, 0, 255);
constexpr double degrees = 180 / std::numbers::pi;
constexpr float lineSpacingWidth = 1.7f; // a matrix box is h × L / 1.7 wide
constexpr float heightAfterTextObject = 1;

bool contains(std::string_view line, std::string_view marker) {
    return line.find(marker) != std::string_view::npos;
}

std::string lastOf(const std::string& line, size_t n) {
    return line.substr(line.size() - std::min(n, line.size()));
}

std::string upper(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The text after the first marker (the whole line without it).
std::string after(const std::string& line, std::string_view marker) {
    const size_t at = line.find(marker);
    return at == std::string::npos ? line : line.substr(at + marker.size());
}

// The line's last two characters replaced.
std::string withLastTwo(const std::string& line, std::string_view by) {
    return line.substr(0, line.size() - std::min<size_t>(2, line.size())) + std::string(by);
}

bool isDigitAbove0(const std::string& line, size_t index) {
    return index < line.size() && line[index] >= '1' && line[index] <= '9';
}

} // namespace

void PreviewRun::textTests(std::string line) {
    std::string op = lastOf(line, 2);
    std::string last3 = lastOf(line, 3);
    const std::string last4 = lastOf(line, 4);
    const std::string last5 = upper(lastOf(line, 5));

    if (last5 == "TFONT" && contains(line, "makesetfont") && contains(line, "[")) {
        line = after(line, "[");
        if (const size_t close = line.find(']'); close != std::string::npos) {
            line = line.substr(0, close) + "@tmquark";
            last3 = "@tmquark";
        }
    }
    if (last5 == "T DEF" && contains(line, "findfont def") && contains(line, "dup")) {
        fontLineTDef();
        return;
    }
    if (last4 == ") ts") {
        line = withLastTwo(line, "@t");
        op = "@text12";
    }
    if (op == "@text12") showBox(line);
    if (op == " z") {
        if (contains(line, "/")) {
            line = after(line, "/");
            if (contains(line, "-") && (isDigitAbove0(line, 0) || isDigitAbove0(line, 2))) line = after(line, "-");
        }
        op = "isfont";
    }
    if (op == "Tf" && line.size() > 10) {
        if (contains(line, "/")) line = after(line, "/");
        op = "isfont";
    }
    if (op == "isfont") {
        fontLine(line);
        return;
    }
    const bool sfnt = last4 == "sfnt";
    if (sfnt) {
        sfntLine(line);
        op = "@tmmm";
    } else {
        if (last3 == "wTl") {
            translationLine(line);
            return;
        }
        if (last3 == "ate" && lastOf(line, 9) == "translate" && contains(line, "scale")) scaleTranslateLine(line);
        if (last4 == " ash" || last4 == "awsh" || last4 == " wsh" || last3 == " sh") op = "@text11";
        if (op == "@text11") {
            parseOperands(line, operands_);
            showBox(line);
        }
        int kind = 0;
        if (op == "]e" || (op == "Tp" && line.size() > 10)) {
            kind = op == "]e" ? 1 : 2;
            line = withLastTwo(line, " dum");
        } else if (last3 == "@tm") {
            kind = 3;
        } else if (last3 == "@tmquark") {
            kind = 4;
        }
        if (kind != 0) {
            textMatrix(line, kind);
            return;
        }
    }
    if (op == "@tmmm") {
        fontMatrix(line);
        return;
    }
    if (line.size() < 6) {
        if (line == "TO" || line == "T" || line == " F T") {
            textObjectEnd();
            return;
        }
    }
    if (op == "TX" || op == "Tx") op = "Tk";
    if (op == "Tk") {
        gatherText(line);
        return;
    }
    if (op == ")t") op = "@t";
    if (op == "@t") {
        atText(line);
        return;
    }
    if (op == "Tz") parseOperands(line, operands_);
}

// ---- Font lines

void PreviewRun::fontLineTDef() {
    // The font's name (after the last "_" before "dup") is not shown.
    s_.previewText.clear();
    s_.fontSizeFactor = 100;
}

void PreviewRun::fontLine(std::string line) {
    fontsNotice();
    if (!line.empty() && line[0] == '_') line.erase(0, 1);
    const size_t blank = line.find(' ');
    if (blank == std::string::npos) platform::raiseError(platform::errInvalidCall);
    line = line.substr(blank) + "  dum";
    parseOperands(line, operands_);
    s_.previewText.clear();
    s_.fontSizeFactor = operands_.x1;
}

void PreviewRun::sfntLine(std::string& line) {
    if (contains(line, "+")) line = after(line, "+");
    if (contains(line, "*")) {
        line = after(line, "*");
        if (contains(line, "[")) {
            line = after(line, "[");
            if (const size_t close = line.find(']'); close != std::string::npos)
                line = line.substr(0, close) + " @tmmm";
        }
    }
    s_.previewText.clear();
    s_.fontSizeFactor = 1;
    fontsNotice();
}

void PreviewRun::fontsNotice() {
    if (s_.fontsNoticeShown) return;
    startup::infoText += " Fonts included !!! ";
    startup::showInfoWindow();
    startup::repaintInfoWindow();
    if (target_.focusDialog) target_.focusDialog();
    s_.fontsNoticeShown = true;
}

// ---- Matrices

namespace {

PostScriptMatrix matrixOf(const Operands& o) {
    return {o.x1, o.y1, o.x2, o.y2, o.x3, o.y3};
}

} // namespace

TextMatrixBase PreviewRun::matrixBase() const {
    // The preview passes 0 for the import's user scale: the width factor is not used.
    return {s_.baseScaleX, s_.baseScaleY, s_.baseOriginX, s_.baseOriginY, 0};
}

void PreviewRun::takeMatrixValues(const TextMatrixValues& v) {
    s_.textHeightFactor = v.heightFactor;
    s_.textSlant = v.slant;
    s_.angleSine = static_cast<float>(std::sin(static_cast<double>(v.matrixAngle)));
    s_.angleCosine = static_cast<float>(std::cos(static_cast<double>(v.matrixAngle)));
    s_.textScaleX = v.scaleX;
    s_.textScaleY = v.scaleY;
    s_.textOriginX = v.originX;
    s_.textOriginY = v.originY;
    s_.textMatrixActive = true;
}

void PreviewRun::textMatrix(const std::string& line, int kind) {
    parseOperands(line, operands_);
    const Operands& o = operands_;
    TextMatrixValues values;
    // A matrix that cannot be taken apart is passed over, as in the import.
    if (!applyTextMatrix(matrixOf(o), matrixBase(), values)) return;
    // Outlines drawn in the text's space follow the matrix. A matrix without a (every text turned
    // by a quarter) leaves the path transform alone; its box comes from the decomposition.
    if (const float a = o.x1; a != 0) {
        s_.pathScaleX = vb::CSng(static_cast<double>(s_.baseScaleX) * a);
        s_.pathScaleY = vb::CSng(static_cast<double>(s_.baseScaleY) * a);
        s_.pathOriginX = vb::CSng(static_cast<double>(s_.baseOriginX) / a - static_cast<double>(o.x3) / a);
        s_.pathOriginY = vb::CSng(static_cast<double>(s_.baseOriginY) / a - static_cast<double>(o.y3) / a);
    }
    if (kind == 4) {
        s_.pathScaleX = s_.baseScaleX;
        s_.pathScaleY = s_.baseScaleY;
    }
    takeMatrixValues(values);
}

void PreviewRun::fontMatrix(const std::string& line) {
    parseOperands(line, operands_);
    TextMatrixValues values;
    if (!applyFontMatrix(matrixOf(operands_), matrixBase(), values)) return;
    takeMatrixValues(values);
}

// ---- Texts and boxes

void PreviewRun::textObjectEnd() {
    if (!s_.textMatrixActive) return;
    std::string& text = s_.previewText;
    while (text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0)
        text.erase(text.size() - 2);
    if (!text.empty()) {
        matrixBox();
        text.clear();
    }
    s_.textHeightFactor = heightAfterTextObject;
    s_.textOriginX = s_.baseOriginX;
    s_.textOriginY = s_.baseOriginY;
    s_.pathScaleX = s_.baseScaleX;
    s_.pathScaleY = s_.baseScaleY;
    s_.pathOriginX = s_.baseOriginX;
    s_.pathOriginY = s_.baseOriginY;
    s_.textMatrixActive = false;
}

void PreviewRun::gatherText(const std::string& line) { appendTextOperand(line, s_.previewText); }

void PreviewRun::atText(const std::string& line) {
    std::string operand;
    if (contains(line, "% CHAR") || contains(line, "%CHAR")) {
        if (readTextOperand(line, operand)) s_.previewText += operand;
        if (s_.textMatrixActive) {
            s_.pathOriginX = s_.textOriginX;
            s_.pathOriginY = s_.textOriginY;
        }
        return;
    }
    parseOperands(line, operands_);
    if (readTextOperand(line, operand)) s_.previewText += operand;
    matrixBox();
    s_.previewText.clear();
}

void PreviewRun::boxLineTo(double x, double y) {
    picture_.lineTo(vb::CSng(x - s_.areaLeft), vb::CSng(s_.areaBottom - y), boxBlue);
}

void PreviewRun::showBox(const std::string& line) {
    std::string operand;
    if (readTextOperand(line, operand)) s_.previewText += operand;
    const double h = s_.textHeightFactor / 32.0 * 6;
    const double w = static_cast<double>(s_.previewText.size()) * s_.textHeightFactor / 32.0 * 5;
    const double c = s_.angleCosine, s = s_.angleSine;
    const double k = std::sin(s_.textSlant / degrees);
    const double ox = s_.areaLeft + static_cast<double>(s_.lastPointX);
    const double oy = s_.areaBottom - static_cast<double>(s_.lastPointY);
    const double ux = h * s + h * c * k, uy = -h * c + h * s * k;
    const double p1x = ox + w * c, p1y = oy + w * s;
    boxLineTo(p1x, p1y);
    boxLineTo(p1x + ux, p1y + uy);
    boxLineTo(ox + ux, oy + uy);
    boxLineTo(ox, oy);
    s_.previewText.clear();
}

void PreviewRun::matrixBox() {
    float X = -s_.textOriginX * s_.textScaleX;
    float Y = -s_.textOriginY * s_.textScaleY;
    X = (X - s_.fitOriginX) * s_.fitScale;
    Y = (Y - s_.fitOriginY) * s_.fitScale;
    s_.lastPointX = X;
    s_.lastPointY = Y;
    const double h = static_cast<double>(s_.fitScale) * s_.textHeightFactor * s_.fontSizeFactor;
    const double w = h * static_cast<double>(s_.previewText.size()) / lineSpacingWidth;
    const double c = s_.angleCosine, s = s_.angleSine;
    const double k = std::sin(-s_.textSlant / degrees);
    const double ox = s_.areaLeft + static_cast<double>(X);
    const double oy = s_.areaBottom - static_cast<double>(Y);
    const double ux = -h * s + h * c * k, uy = -h * c + h * s * k;
    picture_.dot(X, Y, boxBlue);
    const double p1x = ox + w * c, p1y = oy - w * s;
    boxLineTo(p1x, p1y);
    boxLineTo(p1x + ux, p1y + uy);
    boxLineTo(ox + ux, oy + uy);
    boxLineTo(ox, oy);
}

// ---- Transform lines

void PreviewRun::translationLine(const std::string& line) {
    parseOperands(line, operands_);
    // A line whose numbers cannot be read moves nothing, as in the import.
    if (operands_.count == operandsRefused) return;
    const Operands& o = operands_;
    s_.pathOriginX = vb::CSng(static_cast<double>(s_.pathOriginX) + s_.lastTranslateX - o.x1);
    s_.pathOriginY = vb::CSng(static_cast<double>(s_.pathOriginY) + s_.lastTranslateY - o.y1);
    s_.lastTranslateX = o.x1;
    s_.lastTranslateY = o.y1;
}

void PreviewRun::scaleTranslateLine(const std::string& line) {
    // "sx sy scale tx ty translate": the word "scale" reads as the third number; the reader takes
    // ty, the fifth, only with a blank after the word that follows it.
    parseOperands(line + " ", operands_);
    if (operands_.count == operandsRefused) return;
    const Operands& o = operands_;
    s_.baseScaleX = vb::CSng(static_cast<double>(s_.baseScaleX) * o.x1);
    s_.baseScaleY = vb::CSng(static_cast<double>(s_.baseScaleY) * o.y1);
    s_.baseOriginX = vb::CSng(static_cast<double>(s_.baseOriginX) - o.y2);
    s_.baseOriginY = vb::CSng(static_cast<double>(s_.baseOriginY) - o.x3);
    s_.pathScaleX = s_.baseScaleX;
    s_.pathScaleY = s_.baseScaleY;
    s_.pathOriginX = s_.baseOriginX;
    s_.pathOriginY = s_.baseOriginY;
}

} // namespace postscript
