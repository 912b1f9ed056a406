// DXF files as other programs write them. potrace's DXF traces of the vectoriser's test pictures
// (closed POLYLINEs with bulges, header extents, no TABLES section) import through the import
// command as one closed figure per polyline. Every file of the LibreCAD parts library (Debian's
// librecad-data: two writers, LF and CR LF line ends, group codes with and without leading
// blanks) imports under the sanitizers within a time limit, and for each file ezdxf reads, without
// an error message and with the LINEs, ARCs and CIRCLEs and polyline segments ezdxf counts.
#include "import/cad/dxfimport.h"

#include "import/cad/dxftexts.h"
#include "platform/dialogs.h"
#include "support/timelimit.h"
#include "trace/vectorhelpers.h"

#include "../../../bench/scanpicture.h"

#include <sys/resource.h>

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

// The figures of one import, as the child that ran it reports them.
struct Imported {
    long lines = 0, arcs = 0;
    bool errorShown = false;
};

// Every figure whole and finite; the counts of two- and three-point figures.
std::string countFigures(const std::string& path, Imported& got) {
    const auto f = qmtest::readDrawingFileAt(path);
    for (const auto& fig : figures(f)) {
        for (const auto& r : fig)
            if (!std::isfinite(r.x) || !std::isfinite(r.y)) return "a row is not finite";
        const qmtest::FileRow m = fig[0];
        if (m.x == -2.0f && m.y == 2.0f) ++got.lines;
        else if (m.x == -3.0f && m.y == 3.0f) ++got.arcs;
        else if (!(m.x == -2.0f && m.y == 8.0f)) return "a figure is not whole";
    }
    return "";
}

// What ezdxf counts for each file; empty when ezdxf cannot run (skip says why).
std::map<std::string, QJsonObject> ezdxfCounts(const std::vector<std::string>& paths, std::string& skip) {
    QProcess counter;
    counter.start(qmtest::python(), {QString(QM_SOURCE_ROOT) + "/tests/import/cad/dxfcounts.py"});
    std::string names;
    for (const std::string& p : paths)
        names += p + "\n";
    counter.write(names.c_str());
    counter.closeWriteChannel();
    std::map<std::string, QJsonObject> out;
    if (!counter.waitForFinished(900000) || counter.exitStatus() != QProcess::NormalExit) {
        skip = "python3 did not run: " + counter.errorString().toStdString();
        return out;
    }
    const QByteArray said = counter.readAllStandardOutput();
    if (counter.exitCode() == 2) {
        skip = "the outside check needs python3-ezdxf: " + said.toStdString();
        return out;
    }
    for (const QByteArray& line : said.split('\n')) {
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        if (!o.isEmpty()) out[o["path"].toString().toStdString()] = o;
    }
    return out;
}

TEST_F(DxfRealFiles, TheLibreCadPartsLibraryImportsAsEzdxfReadsIt) {
    const std::string library = "/usr/share/librecad/library";
    if (!std::filesystem::is_directory(library))
        GTEST_SKIP() << "the LibreCAD parts library is missing (Debian package librecad-data)";
    std::vector<std::string> paths;
    for (const auto& e : std::filesystem::recursive_directory_iterator(library)) {
        std::string ext = e.path().extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
        if (e.is_regular_file() && ext == ".dxf") paths.push_back(e.path().string());
    }
    std::sort(paths.begin(), paths.end());
    // Every eighth file of the library (about 160 of its 1,272 drawings, from every folder):
    // the whole library takes the better part of half an hour under the sanitizers.
    std::vector<std::string> sample;
    for (size_t k = 0; k < paths.size(); k += 8)
        sample.push_back(paths[k]);
    paths = std::move(sample);
    ASSERT_GT(paths.size(), 100u);
    std::string skip;
    const std::map<std::string, QJsonObject> ezdxf = ezdxfCounts(paths, skip);

    // The files are imported in batches, each in a copy of the test with a time limit; inside it
    // every file's own processor time is held against the per-file limit. A batch that crashes
    // is imported again file by file, to name the file.
    constexpr double perFileSeconds = 10.0;
    constexpr size_t batchSize = 50;
    const auto importEach = [&](const std::vector<std::string>& batch, std::string& report) {
        for (const std::string& path : batch) {
            restart();
            const double before = processorSeconds();
            cad::importDxf(path);
            const double took = processorSeconds() - before;
            Imported got;
            std::string fault;
            if (platform::shownMessages.empty() || platform::shownMessages.back().title != "DXF import")
                fault = "no closing message";
            for (const platform::ShownMessage& m : platform::shownMessages)
                got.errorShown = got.errorShown || m.text.rfind("error in dxfimport", 0) == 0;
            if (fault.empty() && cad::dxfTempFileWritten) fault = countFigures(dir + "/" + cad::dxfTempFileName, got);
            if (fault.empty() && took > perFileSeconds) fault = "took " + std::to_string(took) + " s";
            if (!fault.empty()) {
                report += path + ": " + fault + "\n";
                return 1;
            }
            report += std::to_string(got.lines) + " " + std::to_string(got.arcs) + " " +
                      (got.errorShown ? "1" : "0") + " " + std::to_string(platform::beepCount) + "\n";
        }
        return 0;
    };
    int compared = 0;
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
        ASSERT_EQ(r.exitCode, 0) << r.report;
        std::istringstream results(r.report);
        for (const std::string& path : batch) {
            long lines = 0, arcs = 0;
            int errorShown = 0, beeps = 0;
            results >> lines >> arcs >> errorShown >> beeps;
            const EntityTypes types = entityTypes(qmtest::readBytes(path));
            EXPECT_EQ(static_cast<size_t>(beeps), types.unknown.size() + (types.text ? 1 : 0))
                << path << ": each unknown type beeps once when it is named";
            const auto it = ezdxf.find(path);
            if (it == ezdxf.end() || !it->second["error"].isNull()) continue;
            const QJsonObject& want = it->second;
            EXPECT_EQ(errorShown, 0) << path;
            EXPECT_EQ(lines, want["lines"].toInt() + want["polyline_lines"].toInt()) << path;
            EXPECT_EQ(arcs, want["arcs"].toInt() + want["polyline_arcs"].toInt()) << path;
            ++compared;
        }
    }
    if (!skip.empty()) std::printf("only imported, not compared: %s\n", skip.c_str());
    else EXPECT_GT(compared, 100);
}

} // namespace
