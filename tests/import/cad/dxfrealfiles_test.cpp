// DXF files as other programs write them. potrace's DXF traces of the vectoriser's test pictures
// (closed POLYLINEs with bulges, header extents, no TABLES section) import through the import
// command as one closed figure per polyline. Every file of the LibreCAD parts library (Debian's
// librecad-data: two writers, LF and CR LF line ends, group codes with and without leading
// blanks, headers with and without extents, extents all zero or written inverted, some headers
// ended twice) imports under the sanitizers within a time limit, without an error message, with
// the closing message counting the entities ezdxf finds of the kinds the import leaves out; and,
// imported through the import command, the drawing holds every entity ezdxf reads of the kinds
// the import reads, each where ezdxf puts it (within 0.5 % of the drawing's diagonal), and no
// figure that is not one of them.
#include "import/cad/dxfimport.h"

#include "import/cad/dxftexts.h"
#include "platform/dialogs.h"
#include "shared/systemvariables.h"
#include "shared/usermessage.h"
#include "store/drawingrows.h"
#include "store/workarea.h"
#include "support/timelimit.h"
#include "trace/vectorhelpers.h"

#include "../../../bench/scanpicture.h"

#include <sys/resource.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace qmtest::dxf;

class DxfRealFiles : public DxfImportTest {};

size_t countLines(const std::string& text, const std::string& line) {
    size_t n = 0;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        if (l == line || l == line + "\r") ++n;
    return n;
}

TEST_F(DxfRealFiles, PotraceTracesImportAsOneClosedFigurePerPolyline) {
    if (!std::filesystem::exists(qmtest::potraceProgram)) GTEST_SKIP() << "potrace is missing (Debian package potrace)";
    if (!std::filesystem::exists(qmbench::dejaVuSans))
        GTEST_SKIP() << "DejaVu Sans is missing (Debian package fonts-dejavu-core)";
    struct Case {
        const char* what;
        QImage picture;
    };
    const Case cases[] = {
        {"a disc", qmbench::drawnPicture(120, 100, [](QPainter& p) { p.drawEllipse(QPoint(60, 50), 35, 35); })},
        {"a ring with its hole", qmbench::drawnPicture(140, 120,
                                                      [](QPainter& p) {
                                                          p.drawEllipse(QPoint(70, 60), 45, 45);
                                                          p.setBrush(Qt::white);
                                                          p.drawEllipse(QPoint(70, 60), 20, 20);
                                                      })},
        {"the vectoriser's scan of shapes and text", qmbench::shapesAndText()},
    };
    for (const Case& c : cases) {
        restart();
        const std::string pbm = dir + "/picture.pbm", dxf = dir + "/picture.dxf";
        qmtest::writePbm(c.picture, pbm);
        std::string error;
        ASSERT_TRUE(qmtest::runPotrace({"-b", "dxf", "-o", QString::fromStdString(dxf), QString::fromStdString(pbm)},
                                       error))
            << c.what << ": " << error;
        const size_t polylines = countLines(qmtest::readBytes(dxf), "POLYLINE");
        ASSERT_GE(polylines, 1u) << c.what;
        importThroughTheCommand("picture.dxf");
        const std::vector<bool> closed = figuresClosed();
        EXPECT_EQ(static_cast<size_t>(std::count(closed.begin(), closed.end(), true)), polylines) << c.what;
        EXPECT_EQ(closed.size(), polylines) << c.what;
    }
}

// LibreCAD's T part (its header ended twice and without extents, its lines reaching left of the
// start extents) comes in through the import command whole: its 24 lines and 15 arcs as segments
// of the drawing, on a plate about its own size.
TEST_F(DxfRealFiles, TheLibreCadTPartComesInWhole) {
    const std::string path = "/usr/share/librecad/library/misc/t-part.dxf";
    if (!std::filesystem::exists(path)) GTEST_SKIP() << "librecad-data is missing";
    importThroughTheCommand(path);
    int lines = 0, arcs = 0, others = 0;
    store::recountUsedRows();
    for (int32_t row = store::firstFigureRow; row < store::MAXPOINTER;) {
        const store::Row r = store::drawingRows[static_cast<size_t>(row)];
        if (r.x == 0.0f) {
            ++row;
            continue;
        }
        if (r.x == -2.0f && r.y == 2.0f) ++lines;
        else if (r.x == -3.0f && r.y == 3.0f) ++arcs;
        else if (r.x > -10.0f) ++others;
        row += r.x < 0.0f ? static_cast<int32_t>(r.y) + 1 : 1;
    }
    EXPECT_EQ(lines, 24);
    EXPECT_EQ(arcs, 15);
    EXPECT_EQ(others, 0);
    const double lengthCm = store::workAreaLength * store::unitCm, widthCm = store::workAreaWidth * store::unitCm;
    EXPECT_NEAR(lengthCm, 24.0, 1.5);
    EXPECT_NEAR(widthCm, 14.0, 1.5);
}

// What a plain walk over the ENTITIES section finds: the entity types the import does not know
// (each to be named once, with a beep) and whether there is a TEXT (the first one beeps).
struct EntityTypes {
    std::set<std::string> unknown;
    bool text = false;
};
EntityTypes entityTypes(const std::string& bytes) {
    static const std::set<std::string> known = {"LINE",   "ARC",    "CIRCLE", "TEXT",      "POINT",   "POLYLINE",
                                                "VERTEX", "SEQEND", "INSERT", "DIMENSION", "ENDSEC"};
    std::vector<std::string> lines;
    std::istringstream in(bytes);
    for (std::string l; std::getline(in, l);) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        lines.push_back(l);
    }
    EntityTypes t;
    bool inEntities = false, attributes = false;
    for (size_t k = 0; k + 1 < lines.size(); k += 2) {
        const std::string code = lines[k].substr(std::min(lines[k].find_first_not_of(' '), lines[k].size()));
        const std::string& value = lines[k + 1];
        if (code == "2" && value == "ENTITIES") inEntities = true;
        if (!inEntities || code != "0") {
            if (inEntities && code == "66" && value.find('1') != std::string::npos) attributes = true;
            continue;
        }
        if (value == "ENDSEC") break;
        if (value == "ATTRIB" && attributes) continue;
        if (value != "SEQEND") attributes = false;
        if (value == "TEXT") t.text = true;
        if (!known.count(value)) t.unknown.insert(value);
    }
    return t;
}

// The processor time this process has used, in seconds.
double processorSeconds() {
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// What ezdxf says one file should give (dxfexpected.py): figures as [kind, x, y, x, y, ...] in
// DXF units (kind 2 two points, 3 three points, 8 a TEXT box's first point) and the left-out
// lines of the closing message by kind.
struct Expected {
    std::string error;
    std::vector<std::vector<double>> figures;
    std::map<std::string, long> leftOut;
};

// What ezdxf says for each file; empty when ezdxf cannot run (skip says why).
std::map<std::string, Expected> ezdxfExpected(const std::vector<std::string>& paths, std::string& skip) {
    QProcess reader;
    reader.start(qmtest::python(), {QString(QM_SOURCE_ROOT) + "/tests/import/cad/dxfexpected.py"});
    std::string names;
    for (const std::string& p : paths)
        names += p + "\n";
    reader.write(names.c_str());
    reader.closeWriteChannel();
    std::map<std::string, Expected> out;
    if (!reader.waitForFinished(900000) || reader.exitStatus() != QProcess::NormalExit) {
        skip = "python3 did not run: " + reader.errorString().toStdString();
        return out;
    }
    const QByteArray said = reader.readAllStandardOutput();
    if (reader.exitCode() == 2) {
        skip = "the outside check needs python3-ezdxf: " + said.toStdString();
        return out;
    }
    for (const QByteArray& line : said.split('\n')) {
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        if (o.isEmpty()) continue;
        Expected& e = out[o["path"].toString().toStdString()];
        if (!o["error"].isNull()) e.error = o["error"].toString().toStdString();
        for (const QJsonValue& f : o["figures"].toArray()) {
            std::vector<double> figure;
            for (const QJsonValue& v : f.toArray())
                figure.push_back(v.toDouble());
            e.figures.push_back(std::move(figure));
        }
        const QJsonObject left = o["left_out"].toObject();
        for (auto it = left.begin(); it != left.end(); ++it)
            e.leftOut[it.key().toStdString()] = it.value().toInteger();
    }
    return out;
}

// The left-out lines of a closing message ("  3 LWPOLYLINE entities"), by kind.
std::map<std::string, long> leftOutIn(const std::string& closing) {
    std::map<std::string, long> out;
    const size_t at = closing.find("was imported without:\r\n");
    if (at == std::string::npos) return out;
    std::istringstream in(closing.substr(at + 24));
    for (std::string l; std::getline(in, l);) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        std::istringstream words(l);
        long n = 0;
        std::string kind;
        if (!(words >> n)) continue;
        std::getline(words >> std::ws, kind);
        out[kind] = n;
    }
    return out;
}

std::string leftOutAsText(const std::map<std::string, long>& m) {
    std::string t;
    for (const auto& [kind, n] : m)
        t += " " + std::to_string(n) + " " + kind + ";";
    return t.empty() ? " nothing" : t;
}

using Point = std::pair<double, double>;

// The point at share t of the arc through three points, as the drawing draws it: from the first
// through the middle point to the last one, or, where the first and the last are one point bit
// for bit, the whole circle whose diameter runs from the first to the middle point. Points in a
// line give the chord.
Point arcPointAt(const std::vector<Point>& p, double t) {
    constexpr double pi = 3.14159265358979323846;
    const Point a = p[0], b = p[1], c = p[2];
    if (a == c) {
        const double cx = (a.first + b.first) / 2, cy = (a.second + b.second) / 2;
        const double r = std::hypot(a.first - cx, a.second - cy), a0 = std::atan2(a.second - cy, a.first - cx);
        return {cx + r * std::cos(a0 + 2 * pi * t), cy + r * std::sin(a0 + 2 * pi * t)};
    }
    // The centre from the first point, which keeps the arithmetic small.
    const double bx = b.first - a.first, by = b.second - a.second, ex = c.first - a.first, ey = c.second - a.second;
    const double d = 2 * (bx * ey - by * ex);
    const double bb = bx * bx + by * by, ee = ex * ex + ey * ey;
    if (d == 0 || !std::isfinite((ey * bb - by * ee) / d))
        return {a.first + t * (c.first - a.first), a.second + t * (c.second - a.second)};
    const double ux = (ey * bb - by * ee) / d, uy = (bx * ee - ex * bb) / d;
    const double r = std::hypot(ux, uy);
    const auto angle = [&](double x, double y) { return std::atan2(y - uy, x - ux); };
    const auto turn = [&](double from, double to) { // anticlockwise, in (0, 2 pi]
        double s = std::fmod(to - from, 2 * pi);
        return s <= 0 ? s + 2 * pi : s;
    };
    const double a0 = angle(0, 0);
    const double toEnd = turn(a0, angle(ex, ey));
    const double sweep = turn(a0, angle(bx, by)) < toEnd ? toEnd : toEnd - 2 * pi;
    return {a.first + ux + r * std::cos(a0 + t * sweep), a.second + uy + r * std::sin(a0 + t * sweep)};
}

// Compares the drawing's figures with what ezdxf expects, both ways: every figure ezdxf expects
// has one of the drawing's figures of its kind on it, each point within the tolerance (a line or
// an arc may run either way, as the chaining turns it; a TEXT's box starts or, turned, ends at
// its insertion point) and an arc's or a circle's course between them as well, as the drawing
// draws it through its three points, and every figure of the drawing is one of them. tolerance is a share of
// the drawing's diagonal (the box of the expected points), and no less than the precision of a
// Single at the drawing's size. "" when so, else what is wrong.
std::string compareFigures(const Expected& want, const std::vector<DrawingFigure>& got, double share) {
    struct Figure {
        int kind = 0;
        const DrawingFigure* drawn = nullptr;
        bool used = false;
    };
    std::vector<Figure> imported;
    for (const DrawingFigure& f : got) {
        const store::Row m = f.marker;
        const int kind = m.x == -2.0f && m.y == 8.0f ? 8 : m.x == -3.0f && m.y == 3.0f ? 3 : m.x == -2.0f && m.y == 2.0f ? 2 : 0;
        imported.push_back({kind, &f, false});
    }
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300, largest = 1.0;
    for (const auto& f : want.figures)
        for (size_t k = 1; k + 1 < f.size(); k += 2) {
            minX = std::min(minX, f[k]), maxX = std::max(maxX, f[k]);
            minY = std::min(minY, f[k + 1]), maxY = std::max(maxY, f[k + 1]);
            largest = std::max({largest, std::fabs(f[k]), std::fabs(f[k + 1])});
        }
    const double tolerance = std::max(share * std::hypot(maxX - minX, maxY - minY), 1e-6 * largest);
    // The drawing's figures by the x of either end, to find the candidates of each.
    std::vector<std::pair<double, size_t>> byX;
    for (size_t i = 0; i < imported.size(); ++i) {
        const auto& points = imported[i].drawn->points;
        if (points.empty()) continue;
        byX.emplace_back(points.front().first, i);
        byX.emplace_back(points.back().first, i);
    }
    std::sort(byX.begin(), byX.end());
    // How far the drawn figure lies from the expected one, run forward or turned round.
    const auto distance = [](const std::vector<double>& f, const std::vector<Point>& points) {
        const auto at = [&](size_t k, bool turned) { return points[turned ? points.size() - 1 - k : k]; };
        std::vector<Point> wanted;
        for (size_t k = 1; k + 1 < f.size(); k += 2)
            wanted.emplace_back(f[k], f[k + 1]);
        double best = 1e300;
        for (const bool turned : {false, true}) {
            double d = 0.0;
            const size_t compared = f[0] == 8.0 ? 1 : points.size();
            for (size_t k = 0; k < compared; ++k)
                d = std::max(d, std::hypot(at(k, turned).first - f[2 * k + 1], at(k, turned).second - f[2 * k + 2]));
            if (f[0] == 3.0)
                for (const double t : {0.25, 0.75}) {
                    const Point drawn = arcPointAt(points, turned ? 1 - t : t), course = arcPointAt(wanted, t);
                    d = std::max(d, std::hypot(drawn.first - course.first, drawn.second - course.second));
                }
            best = std::min(best, d);
        }
        return best;
    };
    size_t lost = 0;
    std::string firstLost;
    for (const auto& f : want.figures) {
        const int kind = static_cast<int>(f[0]);
        // The nearest unused candidate (concentric circles lie within the tolerance of each other).
        Figure* best = nullptr;
        double bestDistance = tolerance;
        for (auto it = std::lower_bound(byX.begin(), byX.end(), std::make_pair(f[1] - tolerance, size_t{0}));
             it != byX.end() && it->first <= f[1] + tolerance; ++it) {
            Figure& c = imported[it->second];
            if (c.used || c.kind != kind || (kind != 8 && c.drawn->points.size() * 2 != f.size() - 1)) continue;
            const double d = distance(f, c.drawn->points);
            if (d <= bestDistance) best = &c, bestDistance = d;
        }
        if (best) best->used = true;
        if (!best && lost++ == 0) {
            char where[96];
            std::snprintf(where, sizeof where, "kind %d from (%g, %g)", kind, f[1], f[2]);
            firstLost = where;
        }
    }
    size_t extra = 0;
    std::string firstExtra;
    for (const Figure& f : imported) {
        if (f.used || extra++ > 0) continue;
        char where[128];
        std::snprintf(where, sizeof where, "(%g, %g) marker (%g, %g)", f.drawn->points.empty() ? 0.0 : f.drawn->points[0].first,
                      f.drawn->points.empty() ? 0.0 : f.drawn->points[0].second, f.drawn->marker.x, f.drawn->marker.y);
        firstExtra = where;
    }
    if (lost == 0 && extra == 0) return "";
    return std::to_string(lost) + " of " + std::to_string(want.figures.size()) + " figures lost or misplaced" +
           (lost ? " (first: " + firstLost + ")" : "") + ", " + std::to_string(extra) + " figures more" +
           (extra ? " (first: " + firstExtra + ")" : "");
}

// A LibreCAD drawing whose header extents are all zero, as LibreCAD writes them, comes in through
// the import command exact: each of its four entities, the first one too, where ezdxf puts it,
// to the precision of a Single; and the closing message says it finished, leaving nothing out.
TEST_F(DxfRealFiles, ALibreCadDrawingWithExtentsAllZeroComesInExact) {
    const std::string path = "/usr/share/librecad/library/elektro/electric_appliances/elk29.dxf";
    if (!std::filesystem::exists(path)) GTEST_SKIP() << "librecad-data is missing";
    std::string skip;
    const std::map<std::string, Expected> ezdxf = ezdxfExpected({path}, skip);
    if (!skip.empty()) GTEST_SKIP() << skip;
    ASSERT_EQ(ezdxf.at(path).figures.size(), 4u);
    startup::timedNoteTenths = 0; // the compaction's note on open figures
    importThroughTheCommand(path);
    EXPECT_EQ(compareFigures(ezdxf.at(path), drawingFiguresInDxfUnits(), 1e-5), "");
    EXPECT_EQ(closingMessage(), "Reading file " + path + " finished");
}

const std::string library = "/usr/share/librecad/library";

// Circles of LibreCAD parts whose leftmost point is where an ARC ends (the NOR and XNOR gates) or
// a LINE starts (ed70's machine) come in through the import command round, with every other
// figure where ezdxf puts it, to the precision of a Single; the closing message says it finished.
TEST_F(DxfRealFiles, CirclesJoinedToTheirNeighboursComeInRound) {
    const std::vector<std::string> paths = {library + "/elektro/electronics-iso/Logic-NOR.dxf",
                                            library + "/elektro/electronics-iso/Logic-XNOR.dxf",
                                            library + "/power_station/ed70.dxf"};
    for (const std::string& path : paths)
        if (!std::filesystem::exists(path)) GTEST_SKIP() << "librecad-data is missing";
    std::string skip;
    const std::map<std::string, Expected> ezdxf = ezdxfExpected(paths, skip);
    if (!skip.empty()) GTEST_SKIP() << skip;
    for (const std::string& path : paths) {
        restart();
        startup::timedNoteTenths = 0; // the compaction's note on open figures
        importThroughTheCommand(path);
        EXPECT_EQ(compareFigures(ezdxf.at(path), drawingFiguresInDxfUnits(), 1e-5), "") << path;
        EXPECT_EQ(closingMessage(), "Reading file " + path + " finished");
    }
}

std::vector<std::string> libraryFiles() {
    std::vector<std::string> paths;
    if (!std::filesystem::is_directory(library)) return paths;
    for (const auto& e : std::filesystem::recursive_directory_iterator(library)) {
        std::string ext = e.path().extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
        if (e.is_regular_file() && ext == ".dxf") paths.push_back(e.path().string());
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

// Every file of the LibreCAD parts library, in eight shards that ctest can run side by side.
constexpr size_t libraryShards = 8;
class DxfLibreCadLibrary : public DxfImportTest, public ::testing::WithParamInterface<size_t> {};

TEST_P(DxfLibreCadLibrary, EveryFileImportsAsEzdxfReadsIt) {
    const std::vector<std::string> all = libraryFiles();
    if (all.empty()) GTEST_SKIP() << "the LibreCAD parts library is missing (Debian package librecad-data)";
    ASSERT_GT(all.size(), 1000u);
    std::vector<std::string> paths;
    for (size_t k = GetParam(); k < all.size(); k += libraryShards)
        paths.push_back(all[k]);
    std::string skip;
    const std::map<std::string, Expected> ezdxf = ezdxfExpected(paths, skip);

    // The files are imported in batches, each in a copy of the test with a time limit; inside it
    // every file's own processor time is held against the per-file limit, and the file is
    // compared with what ezdxf says. A batch that crashes is imported again file by file, to
    // name the file.
    constexpr double perFileSeconds = 10.0;
    constexpr size_t batchSize = 40;
    const auto importEach = [&](const std::vector<std::string>& batch, std::string& report) {
        int faults = 0;
        for (const std::string& path : batch) {
            restart();
            startup::releaseMode = 0; // no closing pause for the eye
            const double before = processorSeconds();
            cad::importDxf(path);
            const double took = processorSeconds() - before;
            std::string fault, closing;
            if (platform::shownMessages.empty() || platform::shownMessages.back().title != "DXF import")
                fault = "no closing message";
            else
                closing = platform::shownMessages.back().text;
            for (const platform::ShownMessage& m : platform::shownMessages)
                if (m.text.rfind("error in dxfimport", 0) == 0) fault += " " + m.text;
            if (closing.find("ended early") != std::string::npos) fault += " ended early";
            std::vector<std::vector<qmtest::FileRow>> got;
            if (cad::dxfTempFileWritten) got = figures(qmtest::readDrawingFileAt(dir + "/" + cad::dxfTempFileName));
            bool whole = true, onSheet = true;
            for (const auto& fig : got) {
                const qmtest::FileRow m = fig[0];
                whole = whole && ((m.x == -2.0f && (m.y == 2.0f || m.y == 8.0f)) || (m.x == -3.0f && m.y == 3.0f));
                for (size_t k = 1; k < fig.size(); ++k)
                    onSheet = onSheet && fig[k].x > 0.0f && fig[k].y > 0.0f && std::isfinite(fig[k].x) &&
                              std::isfinite(fig[k].y);
            }
            if (!whole) fault += " a figure is not whole";
            if (!onSheet) fault += " a point off the sheet (a row of x 0 or below reads back as no point)";
            if (took > perFileSeconds) fault += " took " + std::to_string(took) + " s";
            const EntityTypes types = entityTypes(qmtest::readBytes(path));
            if (platform::beepCount != static_cast<int>(types.unknown.size() + (types.text ? 1 : 0)))
                fault += " beeps other than once for each unknown type";
            const auto it = ezdxf.find(path);
            const bool compared = it != ezdxf.end() && it->second.error.empty();
            if (compared) {
                const std::map<std::string, long> leftOut = leftOutIn(closing);
                if (leftOut != it->second.leftOut)
                    fault += " left out" + leftOutAsText(leftOut) + " where ezdxf has" + leftOutAsText(it->second.leftOut);
            }
            // Then through the import command, as the user imports it: the drawing it makes is
            // compared with what ezdxf reads, both ways.
            restart();
            startup::releaseMode = 0;
            startup::timedNoteTenths = 0; // the compaction's note on open figures
            importThroughTheCommand(path);
            for (const platform::ShownMessage& m : platform::shownMessages)
                if (m.title != "DXF import" && m.text != "no data in file") fault += " message \"" + m.text + "\"";
            if (compared)
                if (const std::string differs = compareFigures(it->second, drawingFiguresInDxfUnits(), 0.005);
                    !differs.empty())
                    fault += " " + differs;
            if (!fault.empty() && ++faults <= 20) report += path + ":" + (fault[0] == ' ' ? "" : " ") + fault + "\n";
        }
        return faults == 0 ? 0 : 1;
    };
    size_t compared = 0;
    for (size_t from = 0; from < paths.size(); from += batchSize) {
        const std::vector<std::string> batch(paths.begin() + static_cast<long>(from),
                                             paths.begin() + static_cast<long>(std::min(from + batchSize, paths.size())));
        qmtest::TimedResult r = qmtest::runWithTimeLimit(
            static_cast<int>(perFileSeconds * batch.size()), [&](std::string& report) { return importEach(batch, report); });
        if (!r.finished)
            for (const std::string& path : batch) {
                const qmtest::TimedResult one = qmtest::runWithTimeLimit(
                    static_cast<int>(perFileSeconds), [&](std::string& report) { return importEach({path}, report); });
                ASSERT_TRUE(one.finished) << path << ": " << one.report;
            }
        ASSERT_TRUE(r.finished) << batch.front() << " ...: " << r.report;
        EXPECT_EQ(r.exitCode, 0) << r.report;
        for (const std::string& path : batch) {
            const auto it = ezdxf.find(path);
            if (it != ezdxf.end() && it->second.error.empty()) ++compared;
            else if (it != ezdxf.end()) std::printf("ezdxf cannot read %s: %s\n", path.c_str(), it->second.error.c_str());
        }
    }
    if (!skip.empty()) std::printf("only imported, not compared: %s\n", skip.c_str());
    else EXPECT_EQ(compared, paths.size());
}

INSTANTIATE_TEST_SUITE_P(Shards, DxfLibreCadLibrary, ::testing::Range<size_t>(0, libraryShards));

} // namespace
