// Plot files from outside and damaged ones. hp2xx's test plots all import without a crash or
// hang, and for plots made only of IN, SP, PU, PD, PA and PR our pen-down paths are hp2xx's own
// reading of them (its HPGL output, rescaled to its page) once both share one bounding box.
// Damaged files (huge and odd numbers, endless commands, binary bytes, cut files) end with a
// message or a clean import, never a crash, a hang or a row that is not a finite number.
#include "import/cad/hpglimport.h"

#include "files/mergeplacement.h"
#include "import/cad/hp2xxfiles.h"
#include "import/cad/importoverdrawing.h"
#include "shared/usermessage.h"
#include "store/drawingrows.h"
#include "support/testenv.h"
#include "support/timelimit.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <regex>
#include <string>
#include <vector>

namespace {

using qmtest::hpTestsFolder;

struct Move {
    double x1, y1, x2, y2;
};
using Moves = std::vector<Move>;

// Our pen-down moves: every pair of neighbouring points of the imported polylines.
Moves importedMoves() {
    Moves moves;
    for (int32_t row = store::firstFigureRow; row < store::MAXPOINTER;) {
        const store::Row r = store::drawingRows[row];
        if (r.x != -2.0f) {
            ++row;
            continue;
        }
        const auto n = static_cast<int32_t>(r.y);
        for (int32_t i = row + 1; i < row + n; ++i)
            moves.push_back({store::drawingRows[i].x, store::drawingRows[i].y, store::drawingRows[i + 1].x,
                             store::drawingRows[i + 1].y});
        row += n + 1;
    }
    return moves;
}

// hp2xx's HPGL output: absolute "PU x,y;" and "PD x,y;" commands with decimal coordinates. A
// pen lowered without coordinates is a dot there (a move of 0.02), a change of pen state here.
Moves hp2xxMoves(const std::string& text) {
    Moves moves;
    double x = 0, y = 0;
    static const std::regex command(R"((P[UD])\s*(-?[0-9.]+)\s*,\s*(-?[0-9.]+))");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), command); it != std::sregex_iterator(); ++it) {
        const double nx = std::stod((*it)[2]), ny = std::stod((*it)[3]);
        if ((*it)[1] == "PD" && std::hypot(nx - x, ny - y) > 0.05) moves.push_back({x, y, nx, ny});
        x = nx;
        y = ny;
    }
    return moves;
}

// The moves brought to the unit square of their bounding box; false when they have none.
bool normalise(Moves& moves, double& size) {
    if (moves.empty()) return false;
    double minX = moves[0].x1, maxX = minX, minY = moves[0].y1, maxY = minY;
    for (const Move& m : moves) {
        minX = std::min({minX, m.x1, m.x2});
        maxX = std::max({maxX, m.x1, m.x2});
        minY = std::min({minY, m.y1, m.y2});
        maxY = std::max({maxY, m.y1, m.y2});
    }
    size = std::max(maxX - minX, maxY - minY);
    if (size <= 0) return false;
    for (Move& m : moves)
        m = {(m.x1 - minX) / size, (m.y1 - minY) / size, (m.x2 - minX) / size, (m.y2 - minY) / size};
    return true;
}

// The mnemonics of a plot file, at the places where commands start.
std::vector<std::string> mnemonics(const std::string& text) {
    std::vector<std::string> found;
    static const std::regex command(R"((?:^|[;\s0-9,.\-])([A-Z][A-Z]))");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), command); it != std::sregex_iterator(); ++it)
        found.push_back((*it)[1]);
    return found;
}

class HpglFiles : public qmtest::QmTest {
  protected:
    std::vector<std::string> hp2xxTestFiles() { return qmtest::hp2xxTestFiles(dir); }
    static std::string readAll(const std::string& path) {
        QFile file(QString::fromStdString(path));
        if (!file.open(QIODevice::ReadOnly)) return {};
        return file.readAll().toStdString();
    }
};

// Imports the file as a new drawing in a copy of the test with a processor-time limit; the copy
// answers 1 when a row is not a finite number or lies past the used end's bounds.
qmtest::TimedResult importInACopy(const std::string& path) {
    return qmtest::runWithTimeLimit(10, [&](std::string& report) {
        files::addToDrawing = 0;
        cad::importHpgl(path);
        if (store::MAXPOINTER > store::MAXPUNT - 1 || store::MAXZOEK > store::MAXPUNT - 1) {
            report = "used end " + std::to_string(store::MAXPOINTER);
            return 1;
        }
        for (int32_t row = 0; row <= store::MAXPUNT; ++row)
            if (!std::isfinite(store::drawingRows[row].x) || !std::isfinite(store::drawingRows[row].y)) {
                report = "row " + std::to_string(row) + " is not finite";
                return 1;
            }
        return 0;
    });
}

TEST_F(HpglFiles, Hp2xxReadsOurPlotsAsWeDo) {
    const QString hp2xx = QStandardPaths::findExecutable("hp2xx");
    if (hp2xx.isEmpty()) GTEST_SKIP() << "hp2xx is not installed (Debian package hp2xx)";
    std::vector<std::string> files;
    if (QDir(hpTestsFolder).exists()) files = hp2xxTestFiles();
    // Our own: relative moves, pens, a path of 300 moves, blanks and line ends.
    std::string own = "IN;SP1;PU100,100;PD;PR";
    for (int i = 0; i < 300; ++i)
        own += (i ? "," : "") + std::to_string(40 + i % 7) + "," + std::to_string(i % 2 ? 35 : -20);
    own += ";PA;PU0,0;SP2;PD 4000,0, 4000,3000,\r\n0,3000,0,0;PU;PR;PU500,500;PD1000,0,0,1000,-1000,0;";
    files.push_back(writeFile("own.plt", own));

    int compared = 0;
    for (const std::string& path : files) {
        const std::string text = readAll(path);
        const qmtest::TimedResult run = importInACopy(path);
        EXPECT_TRUE(run.finished && run.exitCode == 0) << path << ": " << run.report << " (" << run.cpuSeconds << " s)";
        const std::vector<std::string> used = mnemonics(text);
        const bool plain = !used.empty() && std::all_of(used.begin(), used.end(), [](const std::string& m) {
            return m == "IN" || m == "SP" || m == "PU" || m == "PD" || m == "PA" || m == "PR";
        });
        if (!plain) continue;

        QProcess p;
        p.setWorkingDirectory(QString::fromStdString(dir));
        p.start(hp2xx, {"-q", "-m", "hpgl", "-f", "hp2xx.out", QString::fromStdString(path)});
        ASSERT_TRUE(p.waitForFinished(qmtest::outsideProgramLimitMs)) << path;
        Moves theirs = hp2xxMoves(readAll(dir + "/hp2xx.out"));
        startState();
        files::addToDrawing = 0;
        cad::importHpgl(path);
        Moves ours = importedMoves();
        double ourSize = 0, theirSize = 0;
        ASSERT_TRUE(normalise(ours, ourSize)) << path;
        ASSERT_TRUE(normalise(theirs, theirSize)) << path;
        ASSERT_EQ(ours.size(), theirs.size()) << path;
        for (size_t i = 0; i < ours.size(); ++i) {
            const Move& a = ours[i];
            const Move& b = theirs[i];
            const double off = std::max({std::fabs(a.x1 - b.x1), std::fabs(a.y1 - b.y1), std::fabs(a.x2 - b.x2),
                                         std::fabs(a.y2 - b.y2)});
            ASSERT_LE(off, 0.001) << path << " move " << i;
        }
        ++compared;
    }
    EXPECT_GE(compared, 1);
}

// hp2xx's iw.hp sets the plot size, window and scaling one command to a line without ";", then
// draws a rectangle with "PDPA5200 -3800" and the like: the rectangle is imported, and the
// closing message names the scaling as left out.
TEST_F(HpglFiles, APlotOfOneCommandALineWithoutSemicolonsDraws) {
    const std::string iw = std::string(hpTestsFolder) + "/iw.hp";
    if (!QFile::exists(QString::fromStdString(iw))) GTEST_SKIP() << "hp2xx's test plots are not installed";
    files::addToDrawing = 0;
    cad::importHpgl(iw);
    const Moves moves = importedMoves();
    ASSERT_GE(moves.size(), 4u);
    // From (-5200, -3800) round to itself: 260 by 190 drawing units (40 plotter units each),
    // wherever the plate's fit has put it.
    const double corners[5][2] = {{0, 0}, {260, 0}, {260, 190}, {0, 190}, {0, 0}};
    const double x0 = moves[0].x1, y0 = moves[0].y1;
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(moves[i].x1 - x0, corners[i][0], 1e-3) << i;
        EXPECT_NEAR(moves[i].y1 - y0, corners[i][1], 1e-3) << i;
        EXPECT_NEAR(moves[i].x2 - x0, corners[i + 1][0], 1e-3) << i;
        EXPECT_NEAR(moves[i].y2 - y0, corners[i + 1][1], 1e-3) << i;
    }
    std::string closing;
    for (const startup::UserMessageCall& c : startup::userMessageCalls)
        if (c.caption == "Import HPGL format") closing = c.text;
    EXPECT_NE(closing.find("1 SC commands (scaling, not applied)"), std::string::npos) << closing;
}

// Structured damage to real plots and our own: each file imports in a copy under the time limit
// and leaves only finite rows.
TEST_F(HpglFiles, DamagedFilesEndWithAMessageOrACleanImport) {
    std::vector<std::string> bases = {"IN;SP1;PU0,0;PD4000,0,4000,4000,0,4000,0,0;PU;LBTEXT IN LABEL\x03;PR;PD100,100;"};
    const std::string colors = std::string(hpTestsFolder) + "/colors.hp";
    if (QFile::exists(QString::fromStdString(colors))) bases.push_back(readAll(colors));

    std::vector<std::pair<std::string, std::string>> damaged; // name, bytes
    for (size_t b = 0; b < bases.size(); ++b) {
        const std::string& base = bases[b];
        const std::string tag = "base" + std::to_string(b) + " ";
        const size_t number = base.find("4000") != std::string::npos ? base.find("4000") : base.find("100");
        for (const char* value : {"1e39", "-0", "nan", "NaN,inf", "-", "--5", "1e-400", ".", "1.2.3,4.5.6", "9e99999"}) {
            std::string s = base;
            s.replace(number, 3, value);
            damaged.push_back({tag + value, s});
        }
        std::string digits = base;
        digits.replace(number, 3, std::string(400, '7'));
        damaged.push_back({tag + "400 digits", digits});
        for (size_t cut = 1; cut < base.size(); cut += std::max<size_t>(1, base.size() / 40))
            damaged.push_back({tag + "cut at " + std::to_string(cut), base.substr(0, cut)});
        std::string binary = base;
        for (size_t i = 0; i < binary.size(); i += 7)
            binary[i] = static_cast<char>((i * 37 + 11) & 0xFF);
        damaged.push_back({tag + "binary bytes", binary});
    }
    std::string many = "PU0,0;PD";
    for (int i = 0; i < 100000; ++i)
        many += std::to_string(i % 4000) + "," + std::to_string((i * 13) % 4000) + ",";
    damaged.push_back({"100000 pairs in one command", many + ";"});
    damaged.push_back({"100000 pairs, no end", many});
    damaged.push_back({"only separators", std::string(5000, ',') + std::string(3000, ';') + std::string(2000, ' ')});
    damaged.push_back({"a label without end", "PU0,0;PD40,0;LB" + std::string(200000, 'A')});
    damaged.push_back({"a label cut inside", "PU0,0;PD40,0;LBLEFT OF"});
    damaged.push_back({"a number cut inside", "PU0,0;PD40,0,12"});
    damaged.push_back({"all bytes", [] {
                           std::string s;
                           for (int i = 0; i < 256 * 8; ++i)
                               s.push_back(static_cast<char>(i));
                           return s;
                       }()});

    for (const auto& [name, bytes] : damaged) {
        const qmtest::TimedResult run = importInACopy(writeFile("damaged.plt", bytes));
        EXPECT_TRUE(run.finished && run.exitCode == 0)
            << name << ": " << run.report << " (exit " << run.exitCode << ", " << run.cpuSeconds << " s)";
    }
}

// Huge finite numbers in every coordinate place of a plot, imported through the import command
// as a new drawing and added to a drawing: each import ends with its closing message, raises
// nothing out of the command, leaves finite rows and, added, keeps the drawing's line.
TEST_F(HpglFiles, HugeNumbersEndInAReportAndKeepTheDrawing) {
    const std::string base = "IN;SP1;PU100,100;PD4000,100,4000,4000;PR;PD100,200;PA;PU;PD 300 400 500 600;";
    std::vector<std::pair<std::string, std::string>> cases; // name, bytes
    const char* const huge[] = {"99999999999999999999",
                                "-99999999999999999999",
                                "1e20",
                                "-1e38",
                                "3.4e38",
                                "340282346638528859811704183484516925440"};
    for (const char* value : huge)
        for (const char* place : {"100", "4000", "200", "300", "600"})
            for (size_t at = base.find(place); at != std::string::npos; at = base.find(place, at + 1)) {
                std::string s = base;
                s.replace(at, std::string(place).size(), value);
                cases.push_back({std::string(value) + " for the " + place + " at " + std::to_string(at), s});
            }
    cases.push_back({"far pen moves only", "PU99999999999999999999,1;PU1e38,1e20;"});
    cases.push_back({"a far square", "PU1e20,1e20;PD1.00001e20,1e20,1.00001e20,1.00001e20,1e20,1e20;"});
    for (const auto& [name, bytes] : cases) {
        const std::string path = writeFile("huge.plt", bytes);
        for (const bool adding : {false, true}) {
            const qmtest::TimedResult run = qmtest::runWithTimeLimit(10, [&](std::string& report) {
                report = qmtest::importOverADrawing(path, 7, adding, "Import HPGL format");
                return report.empty() ? 0 : 1;
            });
            EXPECT_TRUE(run.finished && run.exitCode == 0)
                << name << (adding ? " added" : "") << ": " << run.report << " (exit " << run.exitCode << ")";
        }
    }
}

} // namespace
