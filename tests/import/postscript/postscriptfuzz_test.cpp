// Damaged PostScript, EPS and Illustrator files: structured corruptions of a hand-made file with
// the path, transform and text-matrix lines of the dialects, and of Tk's logo (an Illustrator
// file), among them huge finite numbers. Each case goes through the import command (the reader,
// then the chaining of the figures) as a new drawing and added to one at a placement, the
// hand-made cases also added at their own size; in a process of its own with a time limit. Every
// import ends with its closing question and no error leaves the command; it leaves finite rows,
// whole segments and a finite plate; an added import keeps the drawing it was added to.
#include "import/cad/importcommand.h"

#include "files/mergeplacement.h"
#include "files/newdrawing.h"
#include "files/opendrawing.h"
#include "platform/files.h"
#include "platform/runtimeerror.h"
#include "shared/languagetexts.h"
#include "shared/usermessage.h"
#include "store/drawingrows.h"
#include "store/rowhelpers.h"
#include "store/workarea.h"
#include "support/testenv.h"
#include "support/timelimit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

const std::string handMade = "%!PS-Adobe-3.0 EPSF-3.0\n"
                             "%%Creator: hand\n"
                             "%%BoundingBox: 0 0 500 300\n"
                             "%%EndProlog\n"
                             "%%EndSetup\n"
                             "0 0 0 1 k\n"
                             "10 10 m\n"
                             "200 10 l\n"
                             "200 150 L\n"
                             "10 150 l\n"
                             "h\n"
                             "gsave\n"
                             "100 50 translate\n"
                             "30 rotate\n"
                             "2 1 scale\n"
                             "0 0 m\n"
                             "40 0 40 30 0 30 c\n"
                             "50 50 60 60 v\n"
                             "70 70 80 80 y\n"
                             "closepath\n"
                             "grestore\n"
                             "[1 0 0 1 5 5] concat\n"
                             "20 20 moveto\n"
                             "30 0 rlineto\n"
                             "0 30 rlineto\n"
                             "1 2 3 4 5 6 rcurveto\n"
                             "S\n"
                             "0 1 -1 0 50 60 @tm\n"
                             "70 80 l\n"
                             "TO\n"
                             "10 20 wTl\n"
                             "2 2 scale 3 3 translate\n"
                             "5 5 mo\n"
                             "6 6 li\n"
                             "7 8 ln\n"
                             "clp\n"
                             "1 1 2 2 3 3 cv\n"
                             "F\n";

Lines splitLines(const std::string& text) {
    Lines lines;
    for (size_t at = 0; at < text.size();) {
        const size_t end = text.find('\n', at);
        lines.push_back(text.substr(at, end - at));
        at = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

std::string joinLines(const Lines& lines) {
    std::string text;
    for (const std::string& l : lines)
        text += l + "\n";
    return text;
}

// Every number of the line replaced by the value.
std::string numbersReplaced(const std::string& line, const std::string& value) {
    std::string out;
    for (size_t at = 0; at < line.size();) {
        const char c = line[at];
        const bool starts = (c >= '0' && c <= '9') || ((c == '-' || c == '.') && at + 1 < line.size() &&
                                                       line[at + 1] >= '0' && line[at + 1] <= '9');
        if (!starts || (at > 0 && line[at - 1] != ' ' && line[at - 1] != '[')) {
            out += c;
            ++at;
            continue;
        }
        size_t end = at + 1;
        while (end < line.size() && line[end] != ' ' && line[end] != ']')
            ++end;
        out += value;
        at = end;
    }
    return out;
}

std::string checkDrawing() {
    for (int32_t r = 0; r <= store::MAXPUNT; ++r) {
        const store::Row& p = store::drawingRows[static_cast<size_t>(r)];
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return "row " + std::to_string(r) + " not finite";
    }
    if (!std::isfinite(store::workAreaLength) || !std::isfinite(store::workAreaWidth) ||
        !(store::unitCm > 0) || !std::isfinite(store::unitCm))
        return "plate or unit not finite";
    for (int32_t r = 1; r < store::MAXPOINTER;) {
        const store::Row& m = store::drawingRows[static_cast<size_t>(r)];
        if (!store::isMarker(m)) {
            ++r;
            continue;
        }
        const auto n = static_cast<int32_t>(m.y);
        if (n < 1 || r + n > store::MAXPUNT)
            return "marker " + std::to_string(r) + " counts " + std::to_string(n);
        r += n + 1;
    }
    return "";
}

class PostScriptFuzz : public qmtest::QmTest {};

TEST_F(PostScriptFuzz, DamagedFilesEndWithTheClosingQuestionAndKeepTheDrawing) {
    struct Case {
        std::string what;
        std::string bytes;
        bool trueSizeToo = true; // also added at the file's own size (scale and offsets 0)
    };
    std::vector<Case> cases;
    std::vector<std::pair<std::string, std::string>> bases = {{"hand-made", handMade}};
    const std::string logo = "/usr/share/tcltk/tk8.6/images/logo.eps";
    if (std::filesystem::exists(logo)) bases.emplace_back("logo", platform::readWholeFile(logo));
    const Lines huge = {"1e30",  "-3.4e38", "3.4e38", "1e300", "99999999999999999999",
                        "-1e20", "1e-40",   "nan"};
    for (const auto& [name, base] : bases) {
        const Lines lines = splitLines(base);
        // Every line of the drawing with huge numbers (the kinds in turn), cut in half, and the
        // file cut after it; in the logo every 23rd line.
        const size_t step = name == "logo" ? 23 : 1;
        const size_t from = name == "logo" ? 1577 : 5;
        for (size_t i = from, k = 0; i < lines.size(); i += step, ++k) {
            const std::string at = name + " line " + std::to_string(i + 1);
            Lines l = lines;
            const std::string& value = huge[k % huge.size()];
            l[i] = numbersReplaced(lines[i], value);
            const bool small = name != "logo";
            if (l[i] != lines[i]) cases.push_back({at + " numbers " + value, joinLines(l), small});
            l[i] = lines[i].substr(0, lines[i].size() / 2);
            cases.push_back({at + " cut in half", joinLines(l), small});
            cases.push_back({at + " file ends after it",
                             joinLines(Lines(lines.begin(), lines.begin() + long(i + 1))), small});
        }
        // Binary bytes over a stretch of the file, and a line of a megabyte.
        std::mt19937 random(5);
        for (int k = 0; k < (name == "logo" ? 2 : 4); ++k) {
            std::string bytes = base;
            const size_t at = random() % bytes.size();
            for (size_t j = at; j < std::min(bytes.size(), at + 64); ++j)
                bytes[j] = static_cast<char>(random());
            cases.push_back({name + " binary at " + std::to_string(at), bytes, name != "logo"});
        }
        Lines l = lines;
        l.insert(l.begin() + 6, std::string(1 << 20, '1'));
        cases.push_back({name + " a line of 1 MB", joinLines(l), name != "logo"});
    }
    // Far-off paths alone: the whole drawing far off, and one far point beside near ones.
    for (const std::string& value : huge) {
        const std::string head = "%!PS-Adobe-3.0 EPSF-3.0\n%%EndSetup\n" + std::string(100, '%') + "\n";
        cases.push_back({"far path " + value, head + "0 0 m\n5 5 l\n" + value + " " + value + " l\n"});
        cases.push_back({"far curve " + value, head + "0 0 m\n1 1 " + value + " 0 9 9 c\n"});
        cases.push_back({"far drawing " + value,
                         head + value + " " + value + " m\n" + value + " 0 l\n0 " + value + " l\n"});
    }

    const auto run = [&](size_t first, size_t last) {
        return qmtest::runWithTimeLimit(static_cast<int>(6 * (last - first)), [&](std::string& report) {
            for (size_t i = first; i < last; ++i)
                for (const int adding : {0, 1, 2}) {
                    const Case& c = cases[i];
                    if (adding == 2 && !c.trueSizeToo) continue;
                    const std::string path = writeFile("case.eps", c.bytes);
                    startState();
                    store::newDrawing(0);
                    const double unitBefore = store::unitCm;
                    if (adding > 0) {
                        qmtest::putRows(7, {{-2, 2}, {5, 6}, {15, 6}});
                        store::recountUsedRows();
                        files::importScale = adding == 1 ? 300.0f : 0.0f;
                        files::importOffsetX = files::importOffsetY = adding == 1 ? -10.0f : 0.0f;
                    }
                    files::addToDrawing = adding > 0 ? 1 : 0;
                    files::loadMode = adding > 0 ? 2 : 1;
                    files::selectedFilePath = path;
                    cad::importTypeIndex = 1; // EPS
                    const std::string how =
                        adding == 0 ? ": " : adding == 1 ? " added: " : " added at its size: ";
                    try {
                        int16_t result = 1;
                        cad::importFileCommand(result);
                    } catch (const platform::RuntimeError& e) {
                        report = c.what + how + "error " + std::to_string(e.number()) + " left the import";
                        return 1;
                    }
                    int closing = 0;
                    for (const startup::UserMessageCall& m : startup::userMessageCalls)
                        closing += m.caption == "Import PostScript" && m.mode == startup::messageNoYes;
                    std::string fault =
                        closing == 1 ? checkDrawing() : std::to_string(closing) + " closing questions";
                    // The figure the import was added to, 10 units long (a drawing grown far off is
                    // rescaled: its length is compared in centimetres).
                    if (adding > 0 && fault.empty()) {
                        const store::Row m = store::drawingRows[7], a = store::drawingRows[8],
                                         b = store::drawingRows[9];
                        const double length = (double(b.x) - a.x) * store::unitCm;
                        if (m.x != -2 || m.y != 2 || a.y != b.y ||
                            std::fabs(length - 10 * unitBefore) > 1e-4 * 10 * unitBefore)
                            fault = "the figure added to changed";
                    }
                    if (!fault.empty()) {
                        report = c.what + how + fault;
                        return 1;
                    }
                }
            return 0;
        });
    };
    qmtest::runInTimedBatches(cases.size(), run, [&](size_t i) { return cases[i].what; });
    EXPECT_GT(cases.size(), 100u);
}

} // namespace
