// Importing real EPS files made by a drawing program: the two of Debian's Tk library (libtk8.6),
// as shipped and with CR and CR LF line ends, as new drawings. Their lineto ends and curves are
// checked against pstoedit's flattened output of the same files, and the drawing on our canvas
// against ghostscript's rendering of the file. Paths written on one line among other operators
// and comments, strings and procedures over lines and radix numbers are checked against pstoedit
// too. Every file comes in through the import command.
#include "files/opendrawing.h"
#include "import/cad/importcommand.h"
#include "import/postscript/pathimport.h"
#include "import/postscript/postscriptimport.h"
#include "platform/canvas.h"
#include "render/segmentrenderer.h"
#include "shared/drawingname.h"
#include "shared/view.h"
#include "store/segmentbuffer.h"

#include "importfixture.h"
#include "support/timelimit.h"

#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using store::Row;

const std::string tkImages = "/usr/share/tcltk/tk8.6/images/";

// The path's points in file units.
struct FilePaths {
    std::vector<Row> lineEnds;
    std::vector<std::array<Row, 3>> curves; // first control, second control, end
};

// pstoedit's flattened debug output of the file: each lineto's end and each curveto; a closepath
// away from its subpath's start ends at that start, as the import draws the closing side.
bool pstoeditPaths(const std::string& path, FilePaths& paths, std::string& why) {
    QTemporaryDir out;
    const QString dump = out.filePath("dump.ps");
    QProcess p;
    p.start("pstoedit", {"-q", "-f", "debug", QString::fromStdString(path), dump});
    if (!p.waitForFinished(qmtest::outsideProgramLimitMs) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        why = "pstoedit did not run: " + p.errorString().toStdString() + " " + p.readAllStandardError().toStdString();
        return false;
    }
    std::ifstream in(dump.toStdString());
    std::string line;
    Row start{0, 0}, current{0, 0};
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::vector<float> v;
        std::string w;
        while (words >> w) {
            if (w == "moveto" && v.size() == 2) start = current = {v[0], v[1]};
            if (w == "lineto" && v.size() == 2) paths.lineEnds.push_back(current = {v[0], v[1]});
            if (w == "curveto" && v.size() == 6)
                paths.curves.push_back({Row{v[0], v[1]}, Row{v[2], v[3]}, current = Row{v[4], v[5]}});
            if (w == "closepath" && v.empty() && (current.x != start.x || current.y != start.y))
                paths.lineEnds.push_back(current = start);
            v.push_back(std::strtof(w.c_str(), nullptr));
        }
    }
    return true;
}

struct TkFile {
    const char* name;
    size_t lineEnds, curves;
    bool unpaintedQuestion;
};
const TkFile tkFiles[] = {{"logo.eps", 212, 138, true}, {"pwrdLogo.eps", 120, 84, false}};

// Files imported as new drawings beside pstoedit's reading of them.
class PstoeditCompared : public qmtest::PostScriptImportTest {
  protected:
    static std::string bytesOf(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    static std::string withLineEnds(const std::string& bytes, const std::string& end) {
        std::string out;
        for (char c : bytes)
            out += c == '\n' ? end : std::string(1, c);
        return out;
    }

    // Imports the bytes as a new drawing on a canvas 1010 x 610 through the import command (as an
    // EPS file) and gives the paths as the import wrote them (before the finish fits and the
    // command links them), in file units.
    FilePaths importNew(const std::string& name, const std::string& bytes) {
        render::canvasWidth = 1010;
        render::canvasHeight = 610;
        platform::tekening.resize(1010, 610);
        files::addToDrawing = 0;
        files::importOffsetX = files::importOffsetY = 0;
        FilePaths got;
        const auto capture = [&got] {
            if (startup::userMessageCalls.back().mode != startup::messageNoYes) return; // not the closing question
            const postscript::PathImportState& s = postscript::pathImport;
            const auto file = [&s](const Row& r) {
                return Row{r.x / s.placementScale + s.placementOriginX, r.y / s.placementScale + s.placementOriginY};
            };
            for (const qmtest::PsSegment& seg : qmtest::segmentsFrom(7)) {
                if (seg.code == -2)
                    for (size_t i = 1; i < seg.points.size(); ++i)
                        got.lineEnds.push_back(file(seg.points[i]));
                if (seg.code == -3)
                    got.curves.push_back({file(seg.points[1]), file(seg.points[3]), file(seg.points[4])});
            }
        };
        // The unpainted-paths question, if asked, is answered with its first button; the closing
        // question with either.
        for (int button : {1, 2}) {
            startup::ScriptedUserAnswer a = startup::userClicks(button);
            a.meanwhile = capture;
            startup::scriptedUserAnswers.push_back(a);
        }
        files::selectedFilePath = writeFile(name, bytes);
        files::loadMode = 1;
        cad::importTypeIndex = 1;
        int16_t result = 1;
        cad::importFileCommand(result);
        return got;
    }
};

class TkEpsImport : public PstoeditCompared {
  protected:
    void SetUp() override {
        PstoeditCompared::SetUp();
        for (const TkFile& f : tkFiles)
            if (!std::filesystem::exists(tkImages + f.name))
                GTEST_SKIP() << "libtk8.6 is not installed: its EPS files " << tkImages << f.name << " are missing";
    }
};

bool near(const Row& a, const Row& b) {
    return std::fabs(a.x - b.x) <= 0.01f && std::fabs(a.y - b.y) <= 0.01f;
}

TEST_F(TkEpsImport, ThePathsArePstoeditsWithEveryLineEnd) {
    for (const TkFile& f : tkFiles) {
        FilePaths want;
        std::string why;
        if (!pstoeditPaths(tkImages + f.name, want, why)) GTEST_SKIP() << "pstoedit is needed: " << why;
        ASSERT_EQ(want.lineEnds.size(), f.lineEnds) << f.name;
        ASSERT_EQ(want.curves.size(), f.curves) << f.name;
        const std::string bytes = bytesOf(tkImages + f.name);
        for (const std::string& end : {std::string("\n"), std::string("\r"), std::string("\r\n")}) {
            restart();
            const FilePaths got = importNew(f.name, withLineEnds(bytes, end));
            const std::vector<std::string> asked = questions();
            EXPECT_EQ(std::count(asked.begin(), asked.end(), "<770>"), f.unpaintedQuestion ? 1 : 0) << f.name;
            EXPECT_EQ(std::count(asked.begin(), asked.end(), "<759>"), 0) << f.name;
            EXPECT_EQ(files::drawingFileName, std::string(f.name).substr(0, std::string(f.name).size() - 4) + ".qlo");
            ASSERT_EQ(got.lineEnds.size(), want.lineEnds.size()) << f.name << " line end " << int(end[0]);
            ASSERT_EQ(got.curves.size(), want.curves.size()) << f.name << " line end " << int(end[0]);
            int misses = 0;
            for (size_t i = 0; i < want.lineEnds.size(); ++i)
                misses += near(got.lineEnds[i], want.lineEnds[i]) ? 0 : 1;
            for (size_t i = 0; i < want.curves.size(); ++i)
                for (size_t k = 0; k < 3; ++k)
                    misses += near(got.curves[i][k], want.curves[i][k]) ? 0 : 1;
            EXPECT_EQ(misses, 0) << f.name << " line end " << int(end[0]);
        }
    }
}

// A path on one line with a comment after it, or after a dash array or a font's name on the same
// line, comes in as pstoedit reads it; so does a line in a file shorter than 100 bytes.
TEST_F(PstoeditCompared, PathLinesWithCommentsArraysAndNamesComeInAsPstoeditReadsThem) {
    const std::string fiveTriangles = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 600 200\n%%BeginProlog\n"
                                      "/m {moveto} def /l {lineto} def /h {closepath} def /S {stroke} def\n"
                                      "%%EndProlog\n%%BeginSetup\n%%EndSetup\n"
                                      "10 10 m 90 10 l 50 90 l h S\n"
                                      "110 10 m 190 10 l 150 90 l h S % a comment\n"
                                      "210 10 m 290 10 l 250 90 l h S %comment\n"
                                      "[] 0 setdash 310 10 m 390 10 l 350 90 l h S\n"
                                      "/Helvetica findfont 12 scalefont setfont 410 10 m 490 10 l 450 90 l h S\n"
                                      "showpage\n%%Trailer\n%%EOF\n";
    const std::string shortLine =
        "%!PS-Adobe-3.0\n%%BoundingBox: 0 0 600 600\n100 100 moveto\n500 500 lineto\nstroke\n";
    ASSERT_EQ(shortLine.size(), 79u);
    for (const auto& [name, bytes] : {std::pair{"triangles.eps", fiveTriangles}, std::pair{"line.ps", shortLine}}) {
        SCOPED_TRACE(name);
        FilePaths want;
        std::string why;
        if (!pstoeditPaths(writeFile(std::string("pstoedit-") + name, bytes), want, why))
            GTEST_SKIP() << "pstoedit is needed: " << why;
        ASSERT_EQ(want.lineEnds.size(), name == std::string("line.ps") ? 1u : 15u);
        restart();
        const FilePaths got = importNew(name, bytes);
        ASSERT_EQ(got.lineEnds.size(), want.lineEnds.size());
        EXPECT_TRUE(got.curves.empty());
        for (size_t i = 0; i < want.lineEnds.size(); ++i)
            EXPECT_TRUE(near(got.lineEnds[i], want.lineEnds[i]))
                << i << ": " << got.lineEnds[i].x << "," << got.lineEnds[i].y << " for " << want.lineEnds[i].x
                << "," << want.lineEnds[i].y;
        EXPECT_EQ(questions().back().find("<853>"), std::string::npos) << questions().back();
        EXPECT_EQ(questions().back().find("imported without"), std::string::npos) << questions().back();
    }
}

// A comment straight after an operator, a string that one line begins and the next ends with a
// "%" in it, and radix numbers: each triangle comes in as pstoedit reads it. A procedure whose
// body runs over lines is not run where it is defined (nor called here): pstoedit draws nothing
// of it, and the import leaves its two path lines out and counts them.
TEST_F(PstoeditCompared, CommentsAfterOperatorsStringsOverLinesRadixNumbersAndProcedureBodies) {
    const std::string bytes = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 400 100\n%%BeginProlog\n"
                              "/m {moveto} def /l {lineto} def /h {closepath} def /S {stroke} def\n"
                              "%%EndProlog\n%%BeginSetup\n%%EndSetup\n"
                              "10 10 m%from here\n90 10 l 50 90 l h S\n"
                              "(a string that\ncontinues %) pop 110 10 m 190 10 l 150 90 l h S\n"
                              "16#d2 8#12 m\n2#100100010 16#A l\n36#6Y 16#5a l h S\n"
                              "/tri {\n  310 10 m\n  390 10 l 350 90 l h S\n} def\n"
                              "showpage\n%%Trailer\n%%EOF\n";
    FilePaths want;
    std::string why;
    if (!pstoeditPaths(writeFile("pstoedit-forms.eps", bytes), want, why)) GTEST_SKIP() << "pstoedit is needed: " << why;
    const std::vector<Row> triangles = {{90, 10},  {50, 90},  {10, 10},  {190, 10}, {150, 90},
                                        {110, 10}, {290, 10}, {250, 90}, {210, 10}};
    ASSERT_EQ(want.lineEnds.size(), triangles.size());
    for (size_t i = 0; i < triangles.size(); ++i)
        ASSERT_TRUE(near(want.lineEnds[i], triangles[i])) << i;
    const FilePaths got = importNew("forms.eps", bytes);
    ASSERT_EQ(got.lineEnds.size(), want.lineEnds.size());
    for (size_t i = 0; i < want.lineEnds.size(); ++i)
        EXPECT_TRUE(near(got.lineEnds[i], want.lineEnds[i]))
            << i << ": " << got.lineEnds[i].x << "," << got.lineEnds[i].y << " for " << want.lineEnds[i].x << ","
            << want.lineEnds[i].y;
    EXPECT_NE(questions().back().find("imported without:\r\n  2 path lines that could not be read\r\n"),
              std::string::npos)
        << questions().back();
}

// The ink of a picture, cut to its box.
struct Ink {
    int width = 0, height = 0;
    std::vector<uint8_t> on;
    bool at(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height && on[size_t(y * width + x)]; }
};

template <class IsInk> Ink inkOf(int w, int h, IsInk isInk) {
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (isInk(x, y)) x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    Ink ink;
    if (x1 < 0) return ink;
    ink.width = x1 - x0 + 1;
    ink.height = y1 - y0 + 1;
    ink.on.resize(size_t(ink.width * ink.height));
    for (int y = 0; y < ink.height; ++y)
        for (int x = 0; x < ink.width; ++x)
            ink.on[size_t(y * ink.width + x)] = isInk(x + x0, y + y0) ? 1 : 0;
    return ink;
}

// The share of a's inked pixels that lie within two pixels of ink of b.
double nearShare(const Ink& a, const Ink& b) {
    long inked = 0, near = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            if (!a.at(x, y)) continue;
            ++inked;
            bool found = false;
            for (int dy = -2; dy <= 2 && !found; ++dy)
                for (int dx = -2; dx <= 2 && !found; ++dx)
                    found = b.at(x + dx, y + dy);
            near += found ? 1 : 0;
        }
    return inked ? double(near) / double(inked) : 0.0;
}

TEST_F(TkEpsImport, OurCanvasDrawsWhatGhostscriptRenders) {
    QTemporaryDir out;
    const QString png = out.filePath("gs.png");
    QProcess gs;
    gs.start("gs", {"-q", "-dSAFER", "-dNOPAUSE", "-dBATCH", "-sDEVICE=pnggray", "-r144", "-dEPSCrop",
                    "-sOutputFile=" + png, "-c",
                    "/fill {gsave 0 setgray 0 setlinewidth stroke grestore newpath} def /eofill {fill} def", "-f",
                    QString::fromStdString(tkImages + "logo.eps")});
    if (!gs.waitForFinished(qmtest::outsideProgramLimitMs) || gs.exitCode() != 0) GTEST_SKIP() << "ghostscript is needed: gs did not run";
    const QImage rendered(png);
    ASSERT_FALSE(rendered.isNull());
    const Ink theirs = inkOf(rendered.width(), rendered.height(),
                             [&](int x, int y) { return qGray(rendered.pixel(x, y)) < 128; });

    importNew("logo.eps", bytesOf(tkImages + "logo.eps"));
    // Two pixels a point, in the normal view, every segment as the renderer draws it.
    platform::tekening.resize(600, 600);
    platform::tekening.clear();
    render::viewMode = 0;
    render::zoom = static_cast<float>(2.0 * store::unitCm / 0.035277);
    render::offX = 20;
    render::offY = 580;
    for (int32_t row = 7; row < store::MAXPOINTER;) {
        const Row r = store::drawingRows[static_cast<size_t>(row)];
        if (!(r.x < 0)) {
            ++row;
            continue;
        }
        store::curRow = row;
        store::loadCurrentSegment();
        int16_t code = store::curType;
        render::drawBufferedSegment(code);
        row += static_cast<int32_t>(r.y) + 1;
    }
    const Ink ours = inkOf(600, 600, [](int x, int y) { return (platform::tekening.getPixel(x, y) & 0xFFFFFF) != 0xFFFFFF; });
    ASSERT_GT(ours.width, 0);
    EXPECT_NEAR(ours.width, theirs.width, 4);
    EXPECT_NEAR(ours.height, theirs.height, 4);
    EXPECT_GE(nearShare(ours, theirs), 0.97);
    EXPECT_GE(nearShare(theirs, ours), 0.97);
}

} // namespace
