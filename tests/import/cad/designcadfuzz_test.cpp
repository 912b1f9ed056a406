// Damaged DesignCAD files: structured corruptions of a file the program's own export wrote and
// of a hand-made one with every element code, each imported in a process of its own with a
// time limit. Every import ends with its closing message and leaves whole elements of finite
// rows, a finite plate and unit.
#include "files/dc2writer.h"
#include "import/cad/designcadimport.h"

#include "files/mergeplacement.h"
#include "files/newdrawing.h"
#include "platform/files.h"
#include "shared/languagetexts.h"
#include "shared/usermessage.h"
#include "store/drawingrows.h"
#include "store/rowhelpers.h"
#include "store/segmentbuffer.h"
#include "store/workarea.h"
#include "support/testenv.h"
#include "support/timelimit.h"

#include "import/cad/importoverdrawing.h"

#include "files/cadexporthelpers.h"
#include "files/cadexportshapes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

const std::string handMade = "0 0 400 300\r\n"
                             "21 1 0 0 0 0\r\n"
                             "40 2 0\r\n"
                             " 10 8.0 1.0\r\n"
                             " 1 3 1 3\r\n"
                             "23 2\r\n"
                             "names\r\n"
                             "logo\r\n"
                             " 1 3 0 0 0 2\r\n"
                             " 10  10\r\n"
                             " 50  10\r\n"
                             " 50  40\r\n"
                             " 1 4 0 0 -1 0\r\n"
                             "60 60\r\n"
                             "70 70\r\n"
                             "80 60\r\n"
                             "90 70\r\n"
                             " 4 3 0 0 0 3\r\n"
                             "100 100\r\n"
                             "120 140\r\n"
                             "140 100\r\n"
                             "20 2\r\n"
                             "attributes\r\n"
                             "*\r\n"
                             "15 1\r\n"
                             "a\r\n"
                             "b\r\n"
                             "16 3 0 0 0 4\r\n"
                             "200 200\r\n"
                             "210 200\r\n"
                             "200 210\r\n"
                             "3 4 0 0 0 10\r\n"
                             "1 1\r\n"
                             "2 2\r\n"
                             "1 1\r\n"
                             "2 2\r\n"
                             ".\r\n"
                             "99 1\r\n"
                             "x\r\n"
                             " 1 2 0 0 0 2\r\n"
                             "300 250\r\n"
                             "390 290\r\n";

// Splits at CR LF only, so a lone CR or LF stays inside its line. A CR LF at the very end adds no
// empty line: "a\r\nb\r\n" and "a\r\nb" both give two lines, while an empty line in the middle is
// kept.
Lines splitLines(const std::string& text) {
    Lines lines;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = text.find("\r\n", at);
        // Without a further CR LF, end is npos and the length end - at is far too long, but substr
        // cuts it at the end of the text, so the last line comes out whole.
        lines.push_back(text.substr(at, end - at));
        at = end == std::string::npos ? text.size() : end + 2;
    }
    return lines;
}

// The last line gets its CR LF too, so a text from splitLines comes back the same only if it ended
// with one. Cases that must stop in the middle of a line therefore append the cut piece after
// joining.
std::string joinLines(const Lines& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    return text;
}

// The first two numbers of a line as an element header would give them (for finding heads).
bool isHead(const std::string& line, int& code) {
    // The test goes by looks alone: a point line such as "1 1" inside the code 3 element also
    // passes, with code 1, and is then handled as a head by both tests.
    std::istringstream in(line);
    double c, n;
    // A line that does not start with two numbers leaves code as the caller set it, so callers
    // give it a value first.
    if (!(in >> c >> n)) return false;
    code = static_cast<int>(c);
    // Both numbers must be whole, and the code one of the listed ones: "10 8.0 1.0" fails because
    // 10 is not listed, "40 2 0" passes.
    return c == code && n == static_cast<int>(n) && (code == 1 || code == 4 || code == 11 || code == 16 || code == 3 || code == 20 ||
                                                     code == 15 || code == 23 || code == 40);
}

// Whatever the import left: finite rows everywhere, segments whose points follow their marker,
// no point row outside a segment, a finite plate and unit.
std::string checkDrawing() {
    // Runs over the whole table, the last row included, and comes first because the walk below
    // turns marker counts into integers. The function returns an empty text for a sound drawing,
    // otherwise the first fault found.
    for (int32_t r = 0; r <= store::MAXPUNT; ++r) {
        const store::Row& p = store::drawingRows[static_cast<size_t>(r)];
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return "row " + std::to_string(r) + " not finite";
    }
    // Writing !(unitCm > 0) instead of unitCm <= 0 also catches a NaN, since every comparison with
    // NaN is false; isfinite then leaves only infinity to reject.
    if (!std::isfinite(store::workAreaLength) || !std::isfinite(store::workAreaWidth) || !(store::unitCm > 0) ||
        !std::isfinite(store::unitCm))
        return "plate or unit not finite";
    // Walks from marker to marker, with r advanced in the body: by one over an empty row, by a
    // whole segment after a marker. A wrong count therefore shows up either here or as a stray row
    // later in the walk.
    for (int32_t r = 1; r < store::MAXPOINTER;) {
        const store::Row& m = store::drawingRows[static_cast<size_t>(r)];
        if (!store::isMarker(m)) {
            // A row between segments counts as empty when its x is 0; its y is not looked at.
            if (m.x != 0.0f) return "row " + std::to_string(r) + " outside a segment";
            ++r;
            continue;
        }
        const auto n = static_cast<int32_t>(m.y);
        // The upper bound also keeps the search below inside the table, so it has to come before
        // it.
        if (n < 1 || r + n > store::MAXPUNT) return "marker " + std::to_string(r) + " counts " + std::to_string(n);
        // Only for markers from -10 up are the points searched for another marker, which would
        // mean the segment holds fewer points than it counts. For lower markers just the count is
        // checked.
        if (m.x >= -10.0f)
            for (int32_t i = r + 1; i <= r + n; ++i)
                if (store::isMarker(store::drawingRows[static_cast<size_t>(i)]))
                    return "segment at " + std::to_string(r) + " cut short";
        // Passes the marker and its n points: a marker in row 1 that counts 2 puts the next one in
        // row 4.
        r += n + 1;
    }
    return "";
}

class DesignCadFuzz : public qmtest::QmTest {};

TEST_F(DesignCadFuzz, DamagedFilesEndWithAMessageAndWholeFiniteElements) {
    // The segments must be in the drawing before the export below, as they are what gives the
    // written file its elements to damage.
    qmtest::layEverySegmentKind();
    ASSERT_EQ(files::writeDc2(dir + "/written.dc2"), files::DrawingWriteResult::written);
    const std::string written = platform::readWholeFile(dir + "/written.dc2");

    struct Case {
        std::string what;
        std::string bytes;
        // False imports the file as a new drawing; true adds it to a drawing that already holds a
        // line.
        bool adding = false;
    };
    std::vector<Case> cases;
    for (const auto& [name, base] : {std::pair<std::string, std::string>{"written", written}, {"hand-made", handMade}}) {
        const Lines lines = splitLines(base);
        // The sheet.
        for (const char* sheet : {"0 0 0 0", "0 0 -400 300", "0 0 1e39 300", "0 0 nan nan", "1e38 1e38 1 1", "5"})
            for (const bool adding : {false, true}) {
                Lines l = lines;
                l[0] = sheet;
                cases.push_back({name + " sheet " + sheet + (adding ? " added" : ""), joinLines(l), adding});
            }
        // Every element head: a bad count, a bad first point, the file cut after the head and
        // inside its first point line (the kinds of count and point taken in turn).
        const Lines counts = {"0", "201", "1000000000", "-7", "1e39"};
        // The 400 digits are beyond even a double, 1e39 only beyond a Single, and -1e38 still fits
        // one, so the conversion meets different kinds of trouble.
        const Lines points = {std::string(400, '9') + " 1", "1e39 1e39", "inf nan", "-1e38 1"};
        // Picks the faults in turn: the sixth head, with heads at 5, gets count 5 % 5 = 0, "0",
        // and point 5 % 4 = 1, "1e39 1e39".
        int heads = 0;
        for (size_t i = 1; i < lines.size(); ++i) {
            int code = 0;
            if (!isHead(lines[i], code)) continue;
            const std::string at = name + " line " + std::to_string(i + 1);
            Lines l = lines;
            // Only the count is exchanged; rest keeps its leading blank and the fields after it.
            // With the count "-7", " 1 3 0 0 0 2" becomes "1 -7 0 0 0 2".
            std::istringstream head(lines[i]);
            std::string c, n, rest;
            head >> c >> n;
            std::getline(head, rest);
            const std::string& count = counts[static_cast<size_t>(heads) % counts.size()];
            l[i] = c + " " + count + rest;
            cases.push_back({at + " count " + count, joinLines(l)});
            if (i + 1 < lines.size()) {
                // Starts again from the undamaged lines, so that a case holds one fault and its
                // name says which.
                l = lines;
                const std::string& point = points[static_cast<size_t>(heads) % points.size()];
                l[i + 1] = point;
                cases.push_back({at + " point " + point.substr(0, 8), joinLines(l)});
            }
            const std::string upToHead = joinLines(Lines(lines.begin(), lines.begin() + static_cast<long>(i + 1)));
            cases.push_back({at + " cut after the head", upToHead});
            // Half of the next line, with no line end after it: " 10  10" has 7 characters, so 3
            // remain, " 10".
            if (i + 1 < lines.size())
                cases.push_back({at + " cut inside the next line", upToHead + lines[i + 1].substr(0, lines[i + 1].size() / 2)});
            ++heads;
        }
        // Binary bytes over a stretch of the file, and a line of a megabyte.
        std::mt19937 random(7);
        // The generator has a fixed seed and starts afresh for each base, so the same file gets
        // the same damage on every run and a failing case can be repeated.
        for (int k = 0; k < 4; ++k) {
            std::string bytes = base;
            const size_t at = random() % bytes.size();
            for (size_t j = at; j < std::min(bytes.size(), at + 64); ++j) bytes[j] = static_cast<char>(random());
            cases.push_back({name + " binary at " + std::to_string(at), bytes});
        }
        Lines l = lines;
        // Goes in as the fourth line, behind the sheet, and is far over the 64 KiB at which the
        // reader gives up on a line; the import still has to close with its message.
        l.insert(l.begin() + 3, std::string(1 << 20, '1'));
        cases.push_back({name + " a line of 1 MB", joinLines(l)});
    }
    // The arc, Bezier and marker-text elements at their edges.
    const std::string sheet = "0 0 400 300\r\n";
    // The arc goes before a marker-text element to give it a preceding element, and the plain line
    // below comes after the element under test, so the import has something to go on with.
    const std::string arc = "16 3\r\n100 100\r\n110 100\r\n100 110\r\n";
    const std::string line = " 1 2 0 0 0 2\r\n120 120\r\n150 130\r\n";
    // Gives n point lines in a zigzag, x rising by 1 and y changing between 100 and 103: points(3)
    // is "100 100", "101 103", "102 100".
    const auto points = [](int n) {
        std::string t;
        for (int i = 0; i < n; ++i) t += std::to_string(100 + i) + " " + std::to_string(100 + 3 * (i % 2)) + "\r\n";
        return t;
    };
    // The "." or "!" line belongs to the code 3 element before it. The pairs place that element
    // first in the file, last with and without a line end, without its text, and twice in a row.
    const std::vector<std::pair<std::string, std::string>> edges = {
        {"arc centred on its start", "16 3\r\n100 100\r\n100 100\r\n150 120\r\n" + line},
        {"arc of three equal points", "16 3\r\n100 100\r\n100 100\r\n100 100\r\n" + line},
        {"arc at 1e30", "16 3\r\n1e30 1e30\r\n1e30 0\r\n0 1e30\r\n" + line},
        {"arc reaching 1e30", "16 3\r\n100 100\r\n1e30 100\r\n100 110\r\n" + line},
        {"Bezier at 1e30", "11 4\r\n1e30 1\r\n1 1e30\r\n1 1\r\n1e30 1e30\r\n" + line},
        {". first", "3 4\r\n" + points(4) + ".\r\n" + line},
        {"! first", "3 4\r\n" + points(4) + "!\r\n" + line},
        {". at the end", arc + "3 4\r\n" + points(4) + "."},
        {"! at the end", arc + "3 4\r\n" + points(4) + "!\r\n"},
        {"without its text", arc + "3 4\r\n" + points(4)},
        {". twice", arc + "3 4\r\n" + points(4) + ".\r\n3 4\r\n" + points(4) + ".\r\n" + line},
        {"! twice", arc + "3 4\r\n" + points(4) + "!\r\n3 4\r\n" + points(4) + "!\r\n 4 3\r\n" + points(3)},
        {". then !", arc + "3 2\r\n" + points(2) + ".\r\n3 3\r\n" + points(3) + "!\r\n" + line},
    };
    for (const auto& [what, elements] : edges) {
        cases.push_back({what, sheet + elements});
        cases.push_back({what + " added", sheet + elements, true});
    }
    // The element reader takes counts from 2 to 200, so these are one refused count, both limits
    // and one between. A count of 0 has no point lines, and the text follows its head directly.
    for (const int n : {0, 2, 5, 200}) {
        const std::string count = std::to_string(n);
        cases.push_back({"Bezier of " + count, sheet + line + "11 " + count + "\r\n" + points(n) + line});
        for (const char* text : {".", "!", "a, text"}) {
            cases.push_back({std::string("marker text ") + text + " of " + count,
                             sheet + arc + "3 " + count + "\r\n" + points(n) + text + "\r\n" + line});
            cases.push_back({std::string("marker text ") + text + " of " + count + " added",
                             sheet + arc + "3 " + count + "\r\n" + points(n) + text + "\r\n" + line, true});
        }
    }
    cases.push_back({"code 20 without a star", "0 0 400 300\r\n1 2\r\n1 1\r\n2 2\r\n20 3\r\na\r\nb\r\nc\r\n"});
    cases.push_back({"code 20 first, without a star", "0 0 400 300\r\n20 3\r\na\r\nb\r\nc\r\n"});
    // The bytes are random from the first on, so not even the sheet line is readable.
    std::string noise(4096, '\0');
    std::mt19937 random(11);
    for (char& c : noise) c = static_cast<char>(random());
    cases.push_back({"noise", noise});

    // The cases in batches, each batch in a process of its own with a few seconds a file; a
    // batch that does not end is run again case by case to name the case.
    const auto run = [&](size_t first, size_t last) {
        // Allows 3 seconds a case, 30 for a batch of ten. The first fault ends the batch with its
        // name in report and exit code 1, so the cases after it are not run.
        return qmtest::runWithTimeLimit(static_cast<int>(3 * (last - first)), [&](std::string& report) {
            for (size_t i = first; i < last; ++i) {
                const Case& c = cases[i];
                const std::string path = writeFile("case.dc2", c.bytes);
                // The cases of a batch share one process and its global state, so each sets
                // everything up again; what an earlier file left behind would otherwise be blamed
                // on a later one.
                startState();
                store::newDrawing(0);
                if (c.adding) {
                    // The rows are put straight into the table, so the used rows have to be
                    // counted again before the import adds to them. The scale and offsets also
                    // have to be set by then.
                    qmtest::putRows(7, {{-2, 2}, {5, 6}, {15, 6}});
                    store::recountUsedRows();
                    files::addToDrawing = 1;
                    files::importScale = 300;
                    files::importOffsetX = files::importOffsetY = -10;
                }
                cad::importDesignCad(path);
                // Exactly one closing message is wanted: none means the import stopped without
                // reporting, two that it reported twice. The drawing is checked only when this
                // holds.
                int closing = 0;
                for (const startup::UserMessageCall& m : startup::userMessageCalls)
                    closing += m.caption == "Import DesignCAD format";
                const std::string fault = closing == 1 ? checkDrawing() : std::to_string(closing) + " closing messages";
                if (!fault.empty()) {
                    report = c.what + ": " + fault;
                    return 1;
                }
            }
            return 0;
        });
    };
    qmtest::runInTimedBatches(cases.size(), run, [&](size_t i) { return cases[i].what; });
    // Guards against a search that finds no heads: the cases that do not depend on heads number 91
    // (24 sheets, 10 of bytes and long lines, 26 edges, 28 by count, 3 single), so more than 100
    // proves that heads were damaged too.
    EXPECT_GT(cases.size(), 100u);
}

// Huge finite numbers in the sheet and in every point line of the hand-made file, imported
// through the import command as a new drawing and added to a drawing: each import ends with its
// closing message, raises nothing out of the command, leaves finite rows and, added, keeps the
// drawing's line.
TEST_F(DesignCadFuzz, HugeNumbersEndInAReportAndKeepTheDrawing) {
    const Lines lines = splitLines(handMade);
    // All of these still fit a Single, whose limit is about 3.4028e38, so reading accepts them and
    // any overflow can only arise in the arithmetic afterwards.
    const Lines huge = {"99999999999999999999 1", "1e20 1e20", "-1e38 -1e38", "3.4e38 1",
                        "1 -99999999999999999999"};
    std::vector<std::pair<std::string, std::string>> cases; // name, bytes
    for (const char* sheet :
         {"0 0 1e20 1e20", "-1e20 -1e20 400 300", "0 0 3.4e38 3.4e38", "99999999999999999999 0 400 300"}) {
        Lines l = lines;
        l[0] = sheet;
        cases.push_back({std::string("sheet ") + sheet, joinLines(l)});
    }
    // Counts replaced lines, not lines of the file, so the five kinds follow each other without
    // gaps and the sixth replaced line gets the first kind again.
    int k = 0;
    for (size_t i = 1; i < lines.size(); ++i) {
        // The parse goes by looks as well, so the head "99 1", whose code isHead does not list, is
        // replaced like a point line.
        std::istringstream in(lines[i]);
        double x, y;
        std::string more;
        int code = 0;
        // A point line: two numbers and nothing else, not an element head.
        if (isHead(lines[i], code) || !(in >> x >> y) || (in >> more)) continue;
        Lines l = lines;
        l[i] = huge[static_cast<size_t>(k++) % huge.size()];
        cases.push_back({"line " + std::to_string(i + 1) + " " + l[i], joinLines(l)});
    }
    const std::string line = " 1 2 0 0 0 2\r\n120 120\r\n150 130\r\n";
    // The second and third points lie 1e15 from the first. At 1e20 neighbouring Singles are about
    // 8.8e12 apart, so the radius is only some 114 steps long and squares of the coordinates leave
    // the Single range.
    cases.push_back(
        {"far arc", "0 0 400 300\r\n16 3\r\n1e20 1e20\r\n1.00001e20 1e20\r\n1e20 1.00001e20\r\n" + line});
    cases.push_back(
        {"far Bezier", "0 0 400 300\r\n11 4\r\n1e20 1\r\n1 1e20\r\n-1e20 1\r\n1e20 -1e20\r\n" + line});
    cases.push_back(
        {"far curve", "0 0 400 300\r\n4 3\r\n99999999999999999999 1\r\n1 1\r\n1 99999999999999999999\r\n"});
    // The 4 sheets, 18 lines taken as points and 3 far shapes make 25, so this fails if the search
    // for point lines stops finding them.
    EXPECT_GT(cases.size(), 20u);
    for (const auto& [name, bytes] : cases) {
        const std::string path = writeFile("huge.dc2", bytes);
        for (const bool adding : {false, true}) {
            // Each import has a process and 10 seconds of its own, so neither a hang nor a crash
            // stops the remaining cases, and no state passes from one to the next.
            const qmtest::TimedResult run = qmtest::runWithTimeLimit(10, [&](std::string& report) {
                report = qmtest::importOverADrawing(path, 4, adding, "Import DesignCAD format");
                return report.empty() ? 0 : 1;
            });
            // Both parts are needed: finished tells whether the import ended within its time, the
            // exit code whether it ended without a report.
            EXPECT_TRUE(run.finished && run.exitCode == 0)
                << name << (adding ? " added" : "") << ": " << run.report << " (exit " << run.exitCode << ")";
        }
    }
}

} // namespace
