// Huge numbers in the plot-file, PostScript and DesignCAD imports: 1e20, 1e30, 3.4e38 and -1e20 in
// each coordinate of a figure, in relative moves adding up beyond a Single and in each transform,
// the file imported through the import command as a new drawing, added at its true size and added
// at a width asked for. Every run ends with the reader's closing message, which counts the figure
// the drawing cannot place as too far off to place, and with no other message or error; the
// file's sound square and the line above it come in where they belong; no row or plate side lies
// beyond what the drawing holds (2^42 units); an added file leaves the drawing's line and unit as
// they were. A DesignCAD sheet that would shrink the figures to specks, or has no size, describes
// no drawing: the sheet comes from the figures, and nothing is left out.
#include "import/cad/importoverdrawing.h"

#include "platform/dialogs.h"
#include "shared/languagetexts.h"
#include "shared/usermessage.h"
#include "store/drawingrows.h"
#include "store/rowhelpers.h"
#include "store/workarea.h"
#include "support/testenv.h"
#include "support/timelimit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using store::Row;

constexpr double farthest = 4398046511104.0; // 2^42

// The value as a plot file writes numbers: in plain digits ("1e20" as 1 and twenty 0s).
std::string plainDigits(const std::string& value) {
    const size_t e = value.find('e');
    std::string digits = value.substr(0, e);
    int zeros = std::stoi(value.substr(e + 1));
    if (const size_t point = digits.find('.'); point != std::string::npos) {
        zeros -= static_cast<int>(digits.size() - point - 1);
        digits.erase(point, 1);
    }
    return digits + std::string(static_cast<size_t>(zeros), '0');
}

// Each text with "V" replaced by the value.
std::string withValue(std::string text, const std::string& value) {
    for (size_t at = text.find('V'); at != std::string::npos; at = text.find('V', at + value.size()))
        text.replace(at, 1, value);
    return text;
}

struct Reader {
    const char* name;
    int16_t type;          // the import dialog's type
    const char* caption;   // of the closing message
    std::string before;    // the square of side L from (x, y), and what the victim follows
    std::string after;     // the line of length L from (x, y + 2L)
    std::vector<std::pair<std::string, std::string>> victims; // what, and the lines holding V
    // Files whose every figure lies too far off: what, and the file holding V.
    std::vector<std::pair<std::string, std::string>> allFar = {};
    // Header lines holding V in place of the first lines of before: what, the lines, and how many
    // of before's they take the place of.
    struct Header {
        std::string what, lines;
        int replacing = 1;
    };
    std::vector<Header> headers = {};
};

const std::vector<Reader>& readers() {
    static const std::vector<Reader> all = {
        {"plot file", 7, "Import HPGL format",
         "IN;SP1;PA;PU0,0;PD4000,0,4000,4000,0,4000,0,0;",
         "PA;PU0,8000;PD4000,8000;PU;",
         {{"PU x", "PUV,0;PD12000,0;"},
          {"PU y", "PU8000,V;PD12000,0;"},
          {"PD x", "PU8000,0;PDV,0;"},
          {"PD y", "PU8000,0;PD12000,V;"},
          {"PR PU", "PR;PUV,0;PD4000,0;"},
          {"PR PD", "PR;PU8000,0;PDV,V;"},
          {"PR PD sum", "PR;PU8000,0;PDV,0,V,0;"},
          {"PR PU sum", "PR;PUV,0,V,0;PD4000,0;"}},
         {{"the whole drawing", "IN;SP1;PA;PU0,0;PDV,V;PU;"}}},
        {"PostScript", 1, "Import PostScript",
         "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 400 300\n%%EndProlog\n%%EndSetup\n"
         "10 10 moveto\n110 10 lineto\n110 110 lineto\n10 110 lineto\nclosepath\nstroke\n",
         "10 210 moveto\n110 210 lineto\nstroke\n",
         {{"lineto x", "200 10 moveto\nV 10 lineto\nstroke\n"},
          {"lineto y", "200 10 moveto\n200 V lineto\nstroke\n"},
          {"moveto", "V V moveto\n250 10 lineto\nstroke\n"},
          {"curveto control", "200 10 moveto\nV 10 250 50 300 10 curveto\nstroke\n"},
          {"curveto end", "200 10 m\n250 10 250 50 V V c\nS\n"},
          {"rlineto", "200 10 moveto\nV 0 rlineto\nstroke\n"},
          {"rmoveto sum", "200 10 moveto\nV V rmoveto\nV V rmoveto\n50 0 rlineto\nstroke\n"},
          {"rcurveto", "200 10 moveto\nV V rmoveto\n10 0 20 10 30 0 rcurveto\nstroke\n"},
          {"translate", "gsave\nV V translate\n200 10 moveto\n250 10 lineto\nstroke\ngrestore\n"},
          {"scale", "gsave\nV V scale\n200 10 moveto\n250 10 lineto\nstroke\ngrestore\n"},
          {"concat", "gsave\n[V 0 0 V 0 0] concat\n200 10 moveto\n250 10 lineto\nstroke\ngrestore\n"}},
         {{"the whole drawing", "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 400 300\n%%EndProlog\n%%EndSetup\n"
                                "V V moveto\nV 0 lineto\n0 V lineto\nstroke\n"},
          {"scale-translate line", "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 400 300\n%%EndProlog\n%%EndSetup\n"
                                   "V V scale 0 0 translate\n10 10 moveto\n110 10 lineto\nstroke\n"}},
         {{"BoundingBox", "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 V V\n", 2},
          {"BoundingBox origin", "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: V V 400 300\n", 2}}},
        {"DesignCAD", 4, "Import DesignCAD format",
         "0 0 400 300\r\n1 5 0 0 0 2\r\n10 10\r\n110 10\r\n110 110\r\n10 110\r\n10 10\r\n",
         "1 2 0 0 0 2\r\n10 210\r\n110 210\r\n",
         {{"line x", "1 2 0 0 0 2\r\n200 10\r\nV 10\r\n"},
          {"line y", "1 2 0 0 0 2\r\n200 10\r\n250 V\r\n"},
          {"pairs", "1 2 0 0 -1 2\r\nV 10\r\n250 10\r\n"},
          {"curve", "4 3 0 0 0 2\r\n200 10\r\nV 50\r\n300 10\r\n"},
          {"arc centre", "16 3 0 0 0 2\r\nV 10\r\n200 10\r\n300 10\r\n"},
          {"Bezier", "11 4 0 0 0 2\r\n200 10\r\n220 V\r\n280 50\r\n300 10\r\n"}},
         {{"sheet origin x", "V 0 400 300\r\n1 2 0 0 0 2\r\n10 10\r\n110 10\r\n"},
          {"sheet origin y", "0 V 400 300\r\n1 2 0 0 0 2\r\n10 10\r\n110 10\r\n"}},
         // Sheets that describe no drawing: the sheet comes from the figures.
         {{"sheet length", "0 0 V 300\r\n"}, {"sheet width", "0 0 400 V\r\n"}, {"sheet", "0 0 V V\r\n"},
          {"sheet of no length", "0 0 0 V\r\n"}, {"unit", "0 0 400 300\r\n41 1\r\nV 8\r\n"}}},
    };
    return all;
}

// The square (a closed polyline of five points, sides of one length L along x and y) and the line
// of length L along x starting 2L above the square's first corner, either way round.
bool soundFiguresInPlace() {
    std::vector<std::vector<Row>> lines;
    for (int32_t r = store::firstFigureRow; r < store::MAXPOINTER;) {
        const Row m = store::drawingRows[static_cast<size_t>(r)];
        if (!store::isMarker(m)) {
            ++r;
            continue;
        }
        const auto n = static_cast<int32_t>(m.y);
        if (m.x == -2.0f && n >= 2 && r + n <= store::MAXPUNT)
            lines.emplace_back(&store::drawingRows[static_cast<size_t>(r) + 1],
                               &store::drawingRows[static_cast<size_t>(r) + 1] + n);
        r += std::max(n, 0) + 1;
    }
    const auto near = [](double a, double b, double size) { return std::fabs(a - b) <= 1e-4 * size; };
    for (const auto& sq : lines) {
        if (sq.size() != 5) continue;
        const double L = double(sq[1].x) - sq[0].x;
        if (!(L > 0) || !near(sq[4].x, sq[0].x, L) || !near(sq[4].y, sq[0].y, L) || !near(sq[1].y, sq[0].y, L) ||
            !near(sq[2].x, sq[1].x, L) || !near(double(sq[2].y) - sq[1].y, L, L) ||
            !near(double(sq[2].x) - sq[3].x, L, L) || !near(sq[3].y, sq[2].y, L))
            continue;
        for (const auto& l : lines) {
            if (l.size() != 2) continue;
            const Row a = l[0].x < l[1].x ? l[0] : l[1], b = l[0].x < l[1].x ? l[1] : l[0];
            if (near(a.x, sq[0].x, L) && near(double(a.y) - sq[0].y, 2 * L, L) && near(double(b.x) - a.x, L, L) &&
                near(b.y, a.y, L))
                return true;
        }
    }
    return false;
}

// Every row up to the used end and the plate within what the drawing holds.
std::string rowsBeyondTheDrawing() {
    const auto held = [](double v) { return std::isfinite(v) && std::fabs(v) <= farthest; };
    for (int32_t r = 1; r <= store::MAXPOINTER && r <= store::MAXPUNT; ++r) {
        const Row p = store::drawingRows[static_cast<size_t>(r)];
        if (!held(p.x) || !held(p.y))
            return " row " + std::to_string(r) + " holds (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ");";
    }
    if (!held(store::workAreaLength) || !held(store::workAreaWidth)) return " the plate lies beyond the drawing;";
    return "";
}

class HugeNumbers : public qmtest::QmTest {};

TEST_F(HugeNumbers, EveryReaderLeavesOutWhatItCannotPlaceAndKeepsTheRest) {
    struct Case {
        std::string what, file, name, caption;
        int16_t type;
        int adding; // 0 new, 1 added at its true size, 2 added at a width asked for
        bool allFar = false;
        bool farFigure = true; // false: nothing is too far off to place
    };
    std::vector<Case> cases;
    for (const Reader& reader : readers())
        for (const char* value : {"1e20", "1e30", "3.4e38", "-1e20"})
            for (const int adding : {0, 1, 2}) {
                const char* how = adding == 0 ? ", new" : adding == 1 ? ", added" : ", added at a width";
                const char* name = reader.type == 7 ? "huge.plt" : reader.type == 1 ? "huge.eps" : "huge.dc2";
                const std::string v = reader.type == 7 ? plainDigits(value) : value;
                const auto add = [&](const std::string& victim, const std::string& file, bool allFar,
                                     bool farFigure = true) {
                    cases.push_back({std::string(reader.name) + " " + victim + " " + value + how, file, name,
                                     reader.caption, reader.type, adding, allFar, farFigure});
                };
                for (const auto& [victim, lines] : reader.victims)
                    add(victim, reader.before + withValue(lines, v) + reader.after, false);
                for (const auto& [victim, file] : reader.allFar)
                    add(victim, withValue(file, v), true);
                for (const auto& [victim, header, replacing] : reader.headers) {
                    size_t from = 0;
                    for (int line = 0; line < replacing; ++line) from = reader.before.find('\n', from) + 1;
                    add(victim, withValue(header, v) + reader.before.substr(from) + reader.after, false, false);
                }
            }
    qmtest::runInTimedBatches(
        cases.size(),
        [&](size_t first, size_t last) {
            return qmtest::runWithTimeLimit(static_cast<int>(20 * (last - first)), [&](std::string& report) {
                for (size_t i = first; i < last; ++i) {
                    const Case& c = cases[i];
                    startState();
                    startup::timedNoteTenths = 0;
                    startup::languageTexts[602] = "Some figures are still open";
                    std::string fault = qmtest::importOverADrawing(writeFile(c.name, c.file), c.type, c.adding > 0,
                                                                   c.caption, c.adding == 2 ? 300.0f : 0.0f);
                    // The closing message counts the far figure (and only where there is one); no other
                    // message shows.
                    for (const startup::UserMessageCall& m : startup::userMessageCalls)
                        if (m.text != startup::languageTexts[602] &&
                            (m.caption != c.caption ||
                             (m.text.find("too far off to place") != std::string::npos) != c.farFigure))
                            fault += " " + m.caption + " \"" + m.text + "\";";
                    for (const platform::ShownMessage& m : platform::shownMessages)
                        fault += " box \"" + m.text + "\";";
                    fault += rowsBeyondTheDrawing();
                    if (!c.allFar && !soundFiguresInPlace()) fault += " the square and the line above it are not in place;";
                    if (c.adding && store::unitCm != store::newDrawingUnitCm) fault += " the drawing's unit changed;";
                    if (!fault.empty()) report += c.what + ": " + fault + "\n";
                }
                return report.empty() ? 0 : 1;
            });
        },
        [&](size_t i) { return cases[i].what; });
}

} // namespace
