// Damaged DXF files, made by structured corruptions of files ezdxf and potrace wrote and of the
// program's own DXF export: odd group codes, values no Single holds, sections repeated, out of
// order or unended, a file cut inside each entity, a line of a megabyte, stray binary bytes, and
// damaged polylines (no SEQEND, bulges of 1e30 or "nan", zero chords, a polyline inside an
// INSERT's attributes, a SEQEND alone, a million vertices). Each is
// imported in a copy of the test with a time limit (under the sanitizers every index and every
// conversion is checked): the import ends with its message, and the temporary file holds whole
// figures of finite rows only.
#include "import/cad/dxfimport.h"

#include "files/cadexporthelpers.h"
#include "files/drawingfileimage.h"
#include "files/dxfwriter.h"
#include "import/cad/dxftempfile.h"
#include "import/cad/importcommand.h"
#include "files/mergeplacement.h"
#include "files/opendrawing.h"
#include "platform/runtimeerror.h"
#include "shared/usermessage.h"
#include "store/rowhelpers.h"
#include "platform/dialogs.h"
#include "shared/languagetexts.h"
#include "store/drawingrows.h"
#include "support/testenv.h"
#include "support/timelimit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

class DxfFuzz : public qmtest::QmTest {};

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (char c : text) {
        if (c == '\n') {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

std::string joinLines(const std::vector<std::string>& lines, size_t count = std::string::npos) {
    std::string out;
    for (size_t k = 0; k < lines.size() && k < count; ++k)
        out += lines[k] + "\r\n";
    return out;
}

// The line index of each value after a group-code line whose code is code.
std::vector<size_t> valuesOf(const std::vector<std::string>& lines, int code) {
    std::vector<size_t> at;
    for (size_t k = 0; k + 1 < lines.size(); k += 2) {
        const std::string& c = lines[k];
        const size_t s = c.find_first_not_of(' ');
        if (s != std::string::npos && c.substr(s) == std::to_string(code)) at.push_back(k + 1);
    }
    return at;
}

// The lines from the group 0 before "SECTION" whose name is name up to and including its ENDSEC.
std::pair<size_t, size_t> sectionSpan(const std::vector<std::string>& lines, const std::string& name) {
    for (size_t k = 1; k + 2 < lines.size(); ++k)
        if (lines[k] == "SECTION" && lines[k + 2] == name)
            for (size_t e = k; e < lines.size(); ++e)
                if (lines[e] == "ENDSEC") return {k - 1, e + 1};
    return {0, 0};
}

std::vector<std::pair<std::string, std::string>> corruptionsOf(const std::string& base, const std::string& text) {
    const std::vector<std::string> lines = splitLines(text);
    std::vector<std::pair<std::string, std::string>> out;
    const auto add = [&](const std::string& what, const std::vector<std::string>& changed) {
        out.emplace_back(base + ": " + what, joinLines(changed));
    };
    const auto [entFrom, entTo] = sectionSpan(lines, "ENTITIES");
    const auto [headFrom, headTo] = sectionSpan(lines, "HEADER");
    const std::vector<size_t> xs = valuesOf(lines, 10);

    for (const char* code : {"99999", "-5"})
        for (size_t k : {entFrom + 4, entFrom + 6, entTo - 4}) {
            auto c = lines;
            c.at(k) = code;
            add(std::string("group code ") + code + " at line " + std::to_string(k), c);
        }
    for (const std::string& value : {std::string("1e39"), std::string("nan"), std::string(400, '7')})
        for (size_t n = 0; n < xs.size(); n += std::max<size_t>(1, xs.size() / 6)) {
            auto c = lines;
            c[xs[n]] = value;
            add("value " + value.substr(0, 10) + " at line " + std::to_string(xs[n]), c);
        }
    {
        auto c = lines;
        c.insert(c.begin() + static_cast<long>(entTo), lines.begin() + static_cast<long>(entFrom),
                 lines.begin() + static_cast<long>(entTo));
        add("the ENTITIES section twice", c);
    }
    if (headTo > headFrom) {
        std::vector<std::string> c(lines.begin() + static_cast<long>(entFrom), lines.begin() + static_cast<long>(entTo));
        c.insert(c.end(), lines.begin(), lines.begin() + static_cast<long>(entFrom));
        c.insert(c.end(), lines.begin() + static_cast<long>(entTo), lines.end());
        add("ENTITIES before HEADER", c);
    }
    {
        std::vector<std::string> c;
        for (const std::string& l : lines)
            if (l != "ENDSEC" && l != "EOF") c.push_back(l);
        add("no ENDSEC and no EOF", c);
    }
    for (size_t k = entFrom + 3; k < entTo; ++k)
        if (lines[k - 1].find_first_not_of(' ') != std::string::npos && lines[k - 1].substr(lines[k - 1].find_first_not_of(' ')) == "0")
            for (size_t cut : {k + 1, k + 6}) {
                if (cut < entTo) out.emplace_back(base + ": cut at line " + std::to_string(cut) + " in " + lines[k],
                                                  joinLines(lines, cut));
            }
    {
        auto c = lines;
        c.at(xs.at(xs.size() / 2)) = std::string(1 << 20, '5');
        add("a line of a megabyte", c);
    }
    std::mt19937 random(91);
    const std::string whole = joinLines(lines);
    for (int round = 0; round < 4; ++round) {
        std::string c = whole;
        for (int k = 0; k < 12; ++k)
            c[random() % c.size()] = static_cast<char>(random() & 0xFF);
        out.emplace_back(base + ": binary bytes, round " + std::to_string(round), c);
    }
    return out;
}

// The entity that starts at line k (its name) runs to the line before the next group 0.
size_t entityEnd(const std::vector<std::string>& lines, size_t k) {
    size_t e = k + 1;
    while (e + 1 < lines.size() && lines[e].find_first_not_of(' ') != std::string::npos &&
           lines[e].substr(lines[e].find_first_not_of(' ')) != "0")
        e += 2;
    return e;
}

// Damaged polylines of a file that has some: no SEQEND up to the end of the file, bulges no
// arc can take, all vertices on one point, a polyline inside an INSERT's attributes, a SEQEND
// and vertices without their POLYLINE.
std::vector<std::pair<std::string, std::string>> polylineCorruptionsOf(const std::string& base,
                                                                       const std::string& text) {
    const std::vector<std::string> lines = splitLines(text);
    std::vector<std::pair<std::string, std::string>> out;
    const auto add = [&](const std::string& what, const std::vector<std::string>& changed) {
        out.emplace_back(base + ": " + what, joinLines(changed));
    };
    size_t firstPolyline = 0;
    for (size_t k = 1; k < lines.size() && !firstPolyline; ++k)
        if (lines[k] == "POLYLINE") firstPolyline = k;
    if (!firstPolyline) return out;
    size_t firstSeqend = firstPolyline;
    while (firstSeqend < lines.size() && lines[firstSeqend] != "SEQEND")
        ++firstSeqend;
    {
        std::vector<std::string> c(lines.begin(), lines.begin() + static_cast<long>(firstSeqend - 1));
        add("a POLYLINE without SEQEND up to the end of the file", c);
        std::vector<std::string> d;
        for (size_t k = 0; k < lines.size(); ++k) {
            if (lines[k] == "SEQEND") {
                d.pop_back();
                k = entityEnd(lines, k) - 1;
                continue;
            }
            d.push_back(lines[k]);
        }
        add("no SEQEND at all", d);
    }
    for (const char* bulge : {"1e30", "-1e30", "nan", "1e39", "-0"}) {
        auto c = lines;
        for (size_t k : valuesOf(lines, 42))
            c[k] = bulge;
        add(std::string("every bulge ") + bulge, c);
    }
    {
        auto c = lines;
        for (int code : {10, 20})
            for (size_t k : valuesOf(lines, code))
                c[k] = "5";
        add("every point the same", c);
    }
    {
        auto c = lines;
        std::vector<std::string> nested = {"  0", "INSERT", "  8", "0", " 66", "1", "  2", "BADGE",
                                           " 10", "1", " 20", "1", "  0", "ATTRIB", "  8", "0", "  1", "x"};
        nested.insert(nested.end(), lines.begin() + static_cast<long>(firstPolyline - 1),
                      lines.begin() + static_cast<long>(entityEnd(lines, firstSeqend)));
        nested.insert(nested.end(), {"  0", "SEQEND", "  8", "0"});
        c.insert(c.begin() + static_cast<long>(firstPolyline - 1), nested.begin(), nested.end());
        add("a POLYLINE inside an INSERT's attributes", c);
    }
    {
        auto c = lines;
        c.erase(c.begin() + static_cast<long>(firstPolyline - 1),
                c.begin() + static_cast<long>(entityEnd(lines, firstPolyline)));
        const std::vector<std::string> seqend = {"  0", "SEQEND", "  8", "0"};
        c.insert(c.begin() + static_cast<long>(firstPolyline - 1), seqend.begin(), seqend.end());
        add("a SEQEND and vertices without their POLYLINE", c);
    }
    return out;
}

// A POLYLINE of a million vertices with bulges: the row capacity stops it part way.
std::string millionVertices() {
    std::string out = "  0\nSECTION\n  2\nENTITIES\n  0\nPOLYLINE\n  8\n0\n 66\n1\n 70\n1\n";
    out.reserve(50u << 20);
    char v[96];
    for (int k = 0; k < 1000000; ++k) {
        std::snprintf(v, sizeof v, "  0\nVERTEX\n  8\n0\n 10\n%d.5\n 20\n%d\n 42\n0.%d\n", k % 1000, k / 1000, k % 9);
        out += v;
    }
    return out + "  0\nSEQEND\n  8\n0\n  0\nENDSEC\n  0\nEOF\n";
}

// Every figure whole (a polyline of 2 or 8 points or an arc of 3) and every row finite.
std::string checkTemporaryFile(const std::string& path) {
    const auto f = qmtest::readDrawingFileAt(path);
    std::vector<qmtest::FileRow> rows = f.foreground;
    for (const auto& b : f.blocks)
        rows.insert(rows.end(), b.rows.begin(), b.rows.end());
    for (size_t k = 0; k < rows.size(); ++k)
        if (!std::isfinite(rows[k].x) || !std::isfinite(rows[k].y)) return "row " + std::to_string(k + 1) + " is not finite";
    for (size_t k = 7; k < rows.size();) {
        const qmtest::FileRow m = rows[k];
        const bool whole = (m.x == -2.0f && (m.y == 2.0f || m.y == 8.0f)) || (m.x == -3.0f && m.y == 3.0f);
        if (!whole || k + static_cast<size_t>(m.y) >= rows.size())
            return "row " + std::to_string(k + 1) + " is no whole figure: " + std::to_string(m.x) + ", " + std::to_string(m.y);
        k += static_cast<size_t>(m.y) + 1;
    }
    return "";
}

TEST_F(DxfFuzz, DamagedFilesEndWithTheirMessageAndWholeFigures) {
    std::vector<std::pair<std::string, std::string>> bases;
    for (const char* name : {"ezdxf-r12.dxf", "ezdxf-r2000.dxf"})
        bases.emplace_back(name, qmtest::readBytes(std::string(QM_FIXTURE_DIR) + "/dxf/" + name));
    // The polyline files only with their polyline corruptions.
    std::vector<std::pair<std::string, std::string>> extra;
    for (const char* name : {"ezdxf-r12-polylines.dxf", "potrace-disc.dxf"})
        for (auto& c : polylineCorruptionsOf(name, qmtest::readBytes(std::string(QM_FIXTURE_DIR) + "/dxf/" + name)))
            extra.push_back(std::move(c));
    extra.emplace_back("a million vertices", millionVertices());
    startup::languageTexts[672] = "File written ";
    int32_t r = qmtest::layFrame();
    qmtest::lay(r, {{-3, 3}, {60, 30}, {50, 40}, {40, 30}});
    store::recountUsedRows();
    ASSERT_EQ(files::writeDxf("export.dxf"), files::DrawingWriteResult::written);
    bases.emplace_back("the export", qmtest::readBytes(dir + "/export.dxf"));

    int files = 0;
    for (const auto& [base, text] : bases) {
        auto cases = corruptionsOf(base, text);
        if (base == bases.front().first) cases.insert(cases.end(), extra.begin(), extra.end());
        for (const auto& [what, bytes] : cases) {
            ++files;
            writeFile("damaged.dxf", bytes);
            const qmtest::TimedResult result = qmtest::runWithTimeLimit(5, [&](std::string& report) {
                cad::importDxf("damaged.dxf");
                const std::string closing = startup::languageText(180) + " damaged.dxf";
                if (platform::shownMessages.empty() || platform::shownMessages.back().text.rfind(closing, 0) != 0) {
                    report = "no closing message";
                    return 1;
                }
                if (cad::dxfTempFileWritten) report = checkTemporaryFile(dir + "/" + cad::dxfTempFileName);
                return report.empty() ? 0 : 1;
            });
            EXPECT_TRUE(result.finished) << what;
            EXPECT_EQ(result.exitCode, 0) << what << ": " << result.report;
        }
    }
    EXPECT_GT(files, 50);
}

// The groups of the entities named kind (the first one, or every one) set to value: the line
// indexes of the values of those codes.
std::vector<size_t> groupValuesIn(const std::vector<std::string>& lines, const std::string& kind,
                                  std::initializer_list<int> codes, bool everyOne) {
    std::vector<size_t> at;
    for (size_t k = 1; k < lines.size(); ++k) {
        if (lines[k] != kind || lines[k - 1].find_first_not_of(' ') == std::string::npos ||
            lines[k - 1].substr(lines[k - 1].find_first_not_of(' ')) != "0")
            continue;
        const size_t end = entityEnd(lines, k);
        for (size_t g = k + 1; g + 1 < end; g += 2) {
            const size_t s = lines[g].find_first_not_of(' ');
            for (const int code : codes)
                if (s != std::string::npos && lines[g].substr(s) == std::to_string(code)) at.push_back(g + 1);
        }
        if (!everyOne) break;
    }
    return at;
}

// Huge finite numbers in the points of CIRCLE, ARC, LINE and POLYLINE entities, each file
// imported through the import command as a new drawing and added to a drawing of one line: every
// run ends with the import's closing message and no other box but "no data in file", no run-time
// error leaves the command, and an added file leaves the drawing's line as it was.
TEST_F(DxfFuzz, HugeNumbersEndInTheReportThroughTheImportCommand) {
    struct Case {
        std::string what;
        std::string bytes;
        bool adding;
    };
    std::vector<Case> cases;
    for (const char* base : {"ezdxf-r12.dxf", "ezdxf-r12-polylines.dxf"}) {
        const std::vector<std::string> lines = splitLines(qmtest::readBytes(std::string(QM_FIXTURE_DIR) + "/dxf/" + base));
        for (const char* value : {"1e20", "1e30", "3.4e38", "-1e20"}) {
            const auto add = [&](const std::string& what, const std::vector<size_t>& at) {
                if (at.empty()) return;
                auto c = lines;
                for (const size_t k : at) c[k] = value;
                for (const bool adding : {false, true})
                    cases.push_back({std::string(base) + ": " + what + " " + value + (adding ? ", added" : ", new"),
                                     joinLines(c), adding});
            };
            for (const char* kind : {"CIRCLE", "ARC", "LINE", "VERTEX"}) {
                add(std::string("the first ") + kind + "'s x and y", groupValuesIn(lines, kind, {10, 20}, false));
                add(std::string("every ") + kind + "'s x", groupValuesIn(lines, kind, {10}, true));
            }
            add("every LINE's end", groupValuesIn(lines, "LINE", {11, 21}, true));
        }
    }
    ASSERT_GT(cases.size(), 60u);
    startup::languageTexts[180] = "Reading file";
    qmtest::runInTimedBatches(
        cases.size(),
        [&](size_t first, size_t last) {
            return qmtest::runWithTimeLimit(static_cast<int>(10 * (last - first)), [&](std::string& report) {
                for (size_t i = first; i < last; ++i) {
                    const Case& c = cases[i];
                    startState();
                    startup::languageTexts[180] = "Reading file";
                    startup::timedNoteTenths = 0;
                    qmtest::putRows(7, {{-2, 2}, {10, 10}, {20, 20}});
                    store::recountUsedRows();
                    writeFile("huge.dxf", c.bytes);
                    files::selectedFilePath = "huge.dxf";
                    cad::importTypeIndex = 6;
                    files::loadMode = c.adding ? 2 : 1;
                    files::addToDrawing = c.adding ? 1 : 0;
                    files::importScale = files::importOffsetX = files::importOffsetY = 0.0f;
                    std::string fault;
                    try {
                        int16_t result = 1;
                        cad::importFileCommand(result);
                    } catch (const platform::RuntimeError& e) {
                        fault += " error " + std::to_string(e.number()) + " left the import command;";
                    }
                    bool closed = false;
                    for (const platform::ShownMessage& m : platform::shownMessages) {
                        if (m.title == "DXF import" && m.text.rfind("Reading file huge.dxf", 0) == 0) closed = true;
                        else if (m.text != "no data in file") fault += " \"" + m.text + "\";";
                    }
                    if (!closed) fault += " no closing message;";
                    if (c.adding) {
                        bool kept = false;
                        store::recountUsedRows();
                        for (int32_t r = store::firstFigureRow; r + 2 < store::MAXPOINTER && !kept; ++r) {
                            const store::Row m = store::drawingRows[static_cast<size_t>(r)];
                            const store::Row a = store::drawingRows[static_cast<size_t>(r) + 1];
                            const store::Row b = store::drawingRows[static_cast<size_t>(r) + 2];
                            kept = m.x == -2.0f && m.y == 2.0f && b.x - a.x == 10.0f && b.y - a.y == 10.0f;
                        }
                        if (!kept) fault += " the drawing's line is gone or bent;";
                    }
                    if (!fault.empty()) report += c.what + ":" + fault + "\n";
                }
                return report.empty() ? 0 : 1;
            });
        },
        [&](size_t i) { return cases[i].what; });
}

} // namespace
