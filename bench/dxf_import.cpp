// Importing a generated DXF file of 100,000 entities (LINEs, ARCs and CIRCLEs in turn, with a
// HEADER and a TABLES section) into the temporary drawing file, sketched on a 1000 x 700 canvas
// as it is read. The floor is a plain pass over the same file: fread in 64 KB blocks, split into
// lines, every value line read with strtod; it is taken in the same iteration as processor time
// of the thread. ezdxf (Debian's python3-ezdxf) reading the same file is timed too, as the
// processor time of its readfile call. Ratios are counters: import_x_scan (goal at most 3) and
// import_x_ezdxf (goal at most 0.2, five times faster).
//
// Two more files of 100,000 entities in ezdxf's R12 layout (handles, layer groups) are timed to
// the loaded drawing (the import and the load of its temporary file; the chaining apart, as
// chain_ms): LINEs, ARCs, CIRCLEs and closed POLYLINEs with bulges, which stops at the drawing's
// capacity part way; and 25,000 LINEs among 75,000 POINT, MTEXT, LWPOLYLINE and HATCH entities,
// read whole.
#include "benchprogram.h"
#include "files/mergeplacement.h"
#include "files/opendrawing.h"
#include "import/cad/dxfimport.h"
#include "import/cad/dxftempfile.h"
#include "platform/numberformat.h"
#include "pointedit/figurechaining.h"
#include "store/drawingrows.h"

#include "threadtime.h"
#include "smallrun.h"
#include "ratiogoal.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

namespace {

const int entityCount = qmbench::sized(100000, 2000);

std::string dxfFile() {
    std::mt19937 random(91);
    std::uniform_real_distribution<double> at(0.0, 1000.0), size(1.0, 50.0), angle(0.0, 360.0);
    std::string f = "  0\nSECTION\n  2\nHEADER\n  9\n$EXTMIN\n 10\n0.0\n 20\n0.0\n 30\n0.0\n"
                    "  9\n$EXTMAX\n 10\n1050.0\n 20\n1050.0\n 30\n0.0\n  0\nENDSEC\n"
                    "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n  0\nENDTAB\n  0\nENDSEC\n"
                    "  0\nSECTION\n  2\nENTITIES\n";
    char e[256];
    for (int k = 0; k < entityCount; ++k) {
        const double x = at(random), y = at(random);
        switch (k % 3) {
        case 0:
            std::snprintf(e, sizeof e, "  0\nLINE\n  8\n0\n 10\n%.6f\n 20\n%.6f\n 30\n0.0\n 11\n%.6f\n 21\n%.6f\n 31\n0.0\n",
                          x, y, x + size(random), y + size(random));
            break;
        case 1:
            std::snprintf(e, sizeof e, "  0\nARC\n  8\n0\n 10\n%.6f\n 20\n%.6f\n 30\n0.0\n 40\n%.6f\n 50\n%.6f\n 51\n%.6f\n",
                          x, y, size(random), angle(random), angle(random));
            break;
        default:
            std::snprintf(e, sizeof e, "  0\nCIRCLE\n  8\n0\n 10\n%.6f\n 20\n%.6f\n 30\n0.0\n 40\n%.6f\n", x, y,
                          size(random));
            break;
        }
        f += e;
    }
    f += "  0\nENDSEC\n  0\nEOF\n";
    return f;
}

// ezdxf's R12 layout: right-aligned group codes, a handle and the layer after each name.
struct R12Writer {
    std::string out;
    int handle = 0x30;
    void entity(const char* name) {
        char e[64];
        std::snprintf(e, sizeof e, "  0\n%s\n  5\n%X\n  8\n0\n", name, handle++);
        out += e;
    }
    // An entity of a later DXF version, with the subclass markers ezdxf needs to read it.
    void entity(const char* name, const char* subclass) {
        char e[128];
        std::snprintf(e, sizeof e, "  0\n%s\n  5\n%X\n100\nAcDbEntity\n  8\n0\n100\n%s\n", name, handle++, subclass);
        out += e;
    }
    void group(int code, double v) {
        char e[64];
        std::snprintf(e, sizeof e, "%3d\n%.6f\n", code, v);
        out += e;
    }
    void group(int code, const char* v) {
        char e[128];
        std::snprintf(e, sizeof e, "%3d\n%s\n", code, v);
        out += e;
    }
};

std::string r12Start() {
    return "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1009\n  9\n$EXTMIN\n 10\n0.0\n 20\n0.0\n 30\n0.0\n"
           "  9\n$EXTMAX\n 10\n1050.0\n 20\n1050.0\n 30\n0.0\n  0\nENDSEC\n"
           "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n 70\n1\n  0\nENDTAB\n  0\nENDSEC\n"
           "  0\nSECTION\n  2\nENTITIES\n";
}

// LINE, ARC, CIRCLE and a closed POLYLINE of four bulged vertices in turn.
std::string polylineFile() {
    std::mt19937 random(92);
    std::uniform_real_distribution<double> at(0.0, 1000.0), size(1.0, 50.0), angle(0.0, 360.0), bulge(-1.0, 1.0);
    R12Writer w;
    w.out = r12Start();
    for (int k = 0, turn = 0; k < entityCount; ++turn) {
        const double x = at(random), y = at(random);
        switch (turn % 4) {
        case 0:
            w.entity("LINE");
            w.group(10, x), w.group(20, y), w.group(30, 0.0);
            w.group(11, x + size(random)), w.group(21, y + size(random)), w.group(31, 0.0);
            ++k;
            break;
        case 1:
            w.entity("ARC");
            w.group(10, x), w.group(20, y), w.group(30, 0.0), w.group(40, size(random));
            w.group(50, angle(random)), w.group(51, angle(random));
            ++k;
            break;
        case 2:
            w.entity("CIRCLE");
            w.group(10, x), w.group(20, y), w.group(30, 0.0), w.group(40, size(random));
            ++k;
            break;
        default:
            w.entity("POLYLINE");
            w.group(66, "1"), w.group(10, 0.0), w.group(20, 0.0), w.group(30, 0.0), w.group(70, "1");
            for (int v = 0; v < 4; ++v) {
                w.entity("VERTEX");
                w.group(10, x + (v == 1 || v == 2 ? 20.0 : 0.0)), w.group(20, y + (v >= 2 ? 20.0 : 0.0));
                w.group(30, 0.0), w.group(42, bulge(random));
            }
            w.entity("SEQEND");
            k += 6;
            break;
        }
    }
    return w.out + "  0\nENDSEC\n  0\nEOF\n";
}

// One LINE among three POINT, MTEXT, LWPOLYLINE and HATCH entities.
std::string unknownEntitiesFile() {
    std::mt19937 random(93);
    std::uniform_real_distribution<double> at(0.0, 1000.0), size(1.0, 50.0);
    R12Writer w;
    w.out = r12Start();
    for (int k = 0; k < entityCount; ++k) {
        const double x = at(random), y = at(random);
        switch (k % 4 == 0 ? 0 : 1 + (k / 4 + k) % 4) {
        case 0:
            w.entity("LINE");
            w.group(10, x), w.group(20, y), w.group(30, 0.0);
            w.group(11, x + size(random)), w.group(21, y + size(random)), w.group(31, 0.0);
            break;
        case 1:
            w.entity("POINT");
            w.group(10, x), w.group(20, y), w.group(30, 0.0);
            break;
        case 2:
            w.entity("MTEXT", "AcDbMText");
            w.group(10, x), w.group(20, y), w.group(30, 0.0), w.group(40, 2.5), w.group(41, 40.0);
            w.group(71, "1"), w.group(1, "Sign\\Pshop");
            break;
        case 3:
            w.entity("LWPOLYLINE", "AcDbPolyline");
            w.group(90, "4"), w.group(70, "1");
            for (int v = 0; v < 4; ++v)
                w.group(10, x + (v == 1 || v == 2 ? 20.0 : 0.0)), w.group(20, y + (v >= 2 ? 20.0 : 0.0));
            break;
        default:
            w.entity("HATCH", "AcDbHatch");
            w.group(10, 0.0), w.group(20, 0.0), w.group(30, 0.0), w.group(2, "SOLID"), w.group(70, "1");
            w.group(71, "0"), w.group(91, "1"), w.group(92, "2"), w.group(72, "0"), w.group(73, "1");
            w.group(93, "4");
            for (int v = 0; v < 4; ++v)
                w.group(10, x + (v == 1 || v == 2 ? 20.0 : 0.0)), w.group(20, y + (v >= 2 ? 20.0 : 0.0));
            w.group(97, "0"), w.group(75, "0"), w.group(76, "1"), w.group(98, "0");
            break;
        }
    }
    return w.out + "  0\nENDSEC\n  0\nEOF\n";
}

// The floor: the file read with fread in 64 KB blocks, split into lines, and every second line
// (the values) read with strtod.
double scanPlainly(const std::string& path) {
    std::FILE* in = std::fopen(path.c_str(), "rb");
    std::string block(64 * 1024, '\0');
    std::string line;
    double sum = 0.0;
    long lines = 0;
    for (size_t got; (got = std::fread(block.data(), 1, block.size(), in)) > 0;) {
        for (size_t k = 0; k < got; ++k) {
            const char c = block[k];
            if (c != '\n' && c != '\r') {
                line += c;
                continue;
            }
            if (c == '\n') {
                if (++lines % 2 == 0) sum += std::strtod(line.c_str(), nullptr);
                line.clear();
            }
        }
    }
    std::fclose(in);
    benchmark::DoNotOptimize(sum);
    return sum;
}

// ezdxf's readfile on the file: its processor time in seconds, or a negative value when it did
// not run.
double ezdxfSeconds(const std::string& path) {
    const std::string command = "/usr/bin/python3 -c \"import sys, time, ezdxf; t = time.process_time(); "
                                "ezdxf.readfile(sys.argv[1]); print(time.process_time() - t)\" " +
                                path + " 2>/dev/null";
    std::FILE* p = popen(command.c_str(), "r");
    if (!p) return -1.0;
    char out[64] = {};
    const bool read = std::fgets(out, sizeof out, p) != nullptr;
    const int status = pclose(p);
    return read && status == 0 ? std::atof(out) : -1.0;
}

// The generated file written where the import reads it.
void writeGenerated(benchmark::State& state, const std::string& path, const std::string& bytes) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
    state.counters["MB"] = static_cast<double>(bytes.size()) / (1024.0 * 1024.0);
}

// The times of all iterations, in seconds, and the rows of the last import.
struct Times {
    double import, scan, ezdxf;
    bool ezdxfRan;
    int32_t rows;
};

void reportTimes(benchmark::State& state, const Times& t) {
    const auto n = static_cast<double>(state.iterations());
    state.counters["rows"] = t.rows;
    state.counters["import_ms"] = t.import / n * 1e3;
    state.counters["scan_ms"] = t.scan / n * 1e3;
    qmbench::ratioWithGoal(state, "import_x_scan", t.import / t.scan, 3);
    if (t.ezdxfRan) {
        state.counters["ezdxf_ms"] = t.ezdxf / n * 1e3;
        qmbench::ratioWithGoal(state, "import_x_ezdxf", t.import / t.ezdxf, 0.2);
    } else {
        state.SetLabel("ezdxf did not run (Debian package python3-ezdxf)");
    }
}

void BM_DxfImport(benchmark::State& state) {
    const std::string path = "generated.dxf";
    writeGenerated(state, path, dxfFile());
    double import = 0, scan = 0, ezdxf = 0;
    bool ezdxfRan = true;
    int32_t rows = 0;
    for (auto _ : state) {
        startBenchProgram(1000, 700);
        files::addToDrawing = 0;
        // Room in the temporary file for every entity: the drawing's capacity would stop the
        // import at about 42,000 LINEs.
        store::MAXPUNT = 1000000;
        import += timed([&] { cad::importDxf(path); });
        rows = cad::dxfTempRowCount();
        scan += timed([&] { scanPlainly(path); });
        const double e = ezdxfSeconds(path);
        ezdxfRan = ezdxfRan && e > 0;
        ezdxf += e;
    }
    reportTimes(state, {import, scan, ezdxf, ezdxfRan, rows});
}
BENCHMARK(BM_DxfImport)->Unit(benchmark::kMillisecond)->Iterations(qmbench::iterations(3));

// A file to the loaded drawing at the drawing's own capacity: the import and the load of the
// temporary file, then the chaining apart.
void importToDrawing(benchmark::State& state, const std::string& bytes) {
    const std::string path = "generated.dxf";
    writeGenerated(state, path, bytes);
    double import = 0, chain = 0, scan = 0, ezdxf = 0;
    bool ezdxfRan = true;
    int32_t rows = 0;
    for (auto _ : state) {
        // The drawing's own capacity (the first benchmark widens it).
        store::resetDrawingRows();
        store::createRowTables();
        startBenchProgram(1000, 700);
        files::addToDrawing = 0;
        import += timed([&] {
            cad::importDxf(path);
            files::getfile(cad::dxfTempFileName);
        });
        rows = store::MAXPOINTER;
        chain += timed([&] { pointedit::chainAllFigures(1); });
        scan += timed([&] { scanPlainly(path); });
        const double e = ezdxfSeconds(path);
        ezdxfRan = ezdxfRan && e > 0;
        ezdxf += e;
    }
    state.counters["chain_ms"] = chain / static_cast<double>(state.iterations()) * 1e3;
    reportTimes(state, {import, scan, ezdxf, ezdxfRan, rows});
}

void BM_DxfImportPolylines(benchmark::State& state) {
    importToDrawing(state, polylineFile());
}
BENCHMARK(BM_DxfImportPolylines)->Unit(benchmark::kMillisecond)->Iterations(qmbench::iterations(3));

void BM_DxfImportAmongUnknownEntities(benchmark::State& state) {
    importToDrawing(state, unknownEntitiesFile());
}
BENCHMARK(BM_DxfImportAmongUnknownEntities)->Unit(benchmark::kMillisecond)->Iterations(qmbench::iterations(3));

} // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    platform::keepCNumberFormat();
    return runBenchmarksInFolder(argc, argv, "qm-bench-dxf");
}
