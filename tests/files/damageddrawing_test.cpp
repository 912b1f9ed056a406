// Damaged drawing files never hang the open, and a damaged drawing either opens whole, draws and
// saves, or is refused and leaves the drawing open before as it was: the benchmark drawing (cut
// to 2,000 rows, with every kind of figure and text blocks) saved once, then each header field
// and the rows of one figure of each kind set in turn to extreme values, each file opened over
// another drawing. A file that opens is drawn without a report and saved over an older file; one
// that is refused gives the one report of the open, and the drawing before keeps its rows, name
// and plate. Open and save take at most four seconds of processor time together; each pair runs
// in a copy of the test process, so a hang fails its case and the test goes on.
#include "files/drawingfile.h"
#include "files/newdrawing.h"
#include "files/opendrawing.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/littleendian.h"
#include "render/redraw.h"
#include "shared/drawingname.h"
#include "shared/usermessage.h"
#include "shared/view.h"
#include "store/drawingrows.h"
#include "store/workarea.h"
#include "support/testenv.h"
#include "support/timelimit.h"

#include "../../bench/fulldrawing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace {

// A field to damage: where it lies and how wide it is.
struct Field {
    std::string group; // "fixed header", "variable header", or a figure's marker "code/count"
    std::string name;
    size_t at;
    enum Kind { integer, long32, single, boxRow } kind; // boxRow: a Single of a box record's attribute rows
};

constexpr int limitSeconds = 4; // processor time of the open and the save

int16_t readInt16(const std::string& b, size_t at) {
    return static_cast<int16_t>(static_cast<uint8_t>(b[at]) | (static_cast<uint8_t>(b[at + 1]) << 8));
}

float readSingle(const std::string& b, size_t at) {
    platform::LittleEndianReader in(b);
    in.seek(at);
    return in.single();
}

// The values each field is set to, as far as its width holds them.
std::vector<std::pair<std::string, double>> valuesFor(Field::Kind kind) {
    const double inf = std::numeric_limits<double>::infinity();
    // Beyond 32 bits either way, the least 32-bit value, and values that read as markers.
    if (kind == Field::boxRow)
        return {{"2^31", 2147483648.0}, {"1e20", 1e20}, {"-3e9", -3e9},
                {"-2^31", -2147483648.0}, {"-1", -1.0},   {"-2", -2.0}};
    // -21: the mark of a continuation block; 128500: the rows a drawing holds.
    std::vector<std::pair<std::string, double>> v = {{"0", 0.0}, {"-1", -1.0}, {"-21", -21.0}, {"32767", 32767.0}};
    if (kind == Field::integer) return v;
    v.push_back({"128500", 128500.0});
    v.push_back({"2^31-1", 2147483647.0});
    if (kind == Field::long32) return v;
    for (const auto& e : std::vector<std::pair<std::string, double>>{
             {"1e30", 1e30}, {"3.4e38", 3.4e38}, {"-3.4e38", -3.4e38}, {"NaN", std::nan("")}, {"infinity", inf}})
        v.push_back(e);
    return v;
}

void patch(std::string& b, const Field& f, double value) {
    std::string bytes;
    switch (f.kind) {
    case Field::integer:
        platform::appendInt16(bytes, static_cast<int16_t>(value));
        break;
    case Field::long32:
        platform::appendInt32(bytes, static_cast<int32_t>(value));
        break;
    case Field::single:
    case Field::boxRow:
        platform::appendSingle(bytes, static_cast<float>(value));
        break;
    }
    b.replace(f.at, bytes.size(), bytes);
}

enum class Outcome {
    opened,        // no report, of the open or of its redraw
    refused,       // the one error report of the open, the drawing before kept
    badReport,     // another report, more than one, or a refusal that did not keep the drawing before
    escaped,       // a run-time error left the open
    saveEscaped,   // a run-time error left the save of what was opened
    saveSpoiled,   // the save was not written, or lost the older file without writing
};

bool accepted(Outcome o) {
    return o == Outcome::opened || o == Outcome::refused;
}

const std::string olderFile = "the drawing saved before";

// The save of whatever the open left, over an older file: it is written, or ends with its one
// report and the older file whole.
Outcome saveOutcome(const std::string& path, std::string& report) {
    platform::shownMessages.clear();
    std::string to = path;
    files::DrawingWriteResult result{};
    try {
        result = files::writeDrawingFile(to);
    } catch (const platform::RuntimeError& e) {
        report += "error " + std::to_string(e.number()) + " escaped the save";
        return Outcome::saveEscaped;
    }
    int reports = 0;
    for (const platform::ShownMessage& m : platform::shownMessages) {
        report += m.text.substr(0, m.text.find('\r')) + " | ";
        reports += m.text.find(" in writeDrawingFile ") != std::string::npos;
    }
    const bool olderKept = platform::readWholeFile(path) == olderFile;
    switch (result) {
    case files::DrawingWriteResult::written:
        if (reports == 0 && !olderKept) return Outcome::opened;
        break;
    case files::DrawingWriteResult::failed:
        break; // a drawing that was opened, or kept, is one the save writes
    case files::DrawingWriteResult::nothingToWrite:
        if (reports == 0 && olderKept) return Outcome::opened;
        break;
    }
    report += "the save (result " + std::to_string(static_cast<int>(result)) + ") " +
              (olderKept ? "kept" : "replaced") + " the older file";
    return Outcome::saveSpoiled;
}

// The drawing open before each damaged file: a polyline on a plate of its own, named.
struct DrawingBefore {
    std::vector<store::Row> rows;
    int32_t used = 0;
    float plateLength = 0.0f, plateWidth = 0.0f;

    void lay() {
        store::newDrawing(0);
        store::workAreaLength = 1234;
        store::workAreaWidth = 567;
        const std::vector<store::Row> polyline = {{-2, 3}, {10, 10}, {500, 20}, {30, 300}};
        std::copy(polyline.begin(), polyline.end(), store::drawingRows.begin() + 7);
        store::recountUsedRows();
        files::drawingFileName = "before.qlo";
        used = store::MAXPOINTER;
        rows.assign(store::drawingRows.begin(), store::drawingRows.begin() + used + 1);
        plateLength = store::workAreaLength;
        plateWidth = store::workAreaWidth;
    }
    bool kept() const {
        return store::MAXPOINTER == used && files::drawingFileName == "before.qlo" &&
               store::workAreaLength == plateLength && store::workAreaWidth == plateWidth &&
               std::equal(rows.begin(), rows.end(), store::drawingRows.begin(),
                          [](const store::Row& a, const store::Row& b) { return a.x == b.x && a.y == b.y; });
    }
};

// What the open showed, and the messages in report: every message counts, the redraw's reports
// of what it could not draw too.
Outcome outcomeOf(const DrawingBefore& before, std::string& report) {
    int refusals = 0;
    for (const platform::ShownMessage& m : platform::shownMessages) {
        report += m.text.substr(0, m.text.find('\r')) + " | ";
        // The file exists and was read: a damaged one is told as damaged, never as a run-time
        // error of the open.
        refusals += m.text.find(files::notADrawingFile) != std::string::npos ||
                    m.text.find(files::damagedDrawingFile) != std::string::npos;
    }
    const size_t shown = platform::shownMessages.size();
    // A text block naming no text line is left out with a note, and the rest opens.
    const bool leftOutNote = shown == 1 && platform::shownMessages[0].text.find(" left out") != std::string::npos;
    if (shown == 0 || leftOutNote) return Outcome::opened;
    if (shown == 1 && refusals == 1) {
        if (before.kept()) return Outcome::refused;
        report += "the drawing before was not kept";
    }
    return Outcome::badReport;
}

class DamagedDrawing : public qmtest::QmTest {
  protected:
    // The benchmark drawing as the program saves it.
    std::string saved() {
        store::newDrawing(0);
        layFullDrawing(2000);
        std::string path = "bench.qlo";
        EXPECT_EQ(files::writeDrawingFile(path), files::DrawingWriteResult::written);
        return platform::readWholeFile(path);
    }

    // The fields of the fixed and the variable header, found from the file's own counts.
    static std::vector<Field> headerFields(const std::string& b) {
        const std::string fixed = "fixed header", variable = "variable header";
        const size_t pointCountAt = 52 + static_cast<size_t>(readSingle(b, 40));
        const size_t versionAt = pointCountAt + 2 + 12 * static_cast<size_t>(readInt16(b, pointCountAt)) + 40;
        const size_t textCountAt = versionAt + 4 + 64 + 16;
        const size_t bitmapAt = textCountAt + 2 + 64;
        const size_t recordAt = bitmapAt + 16;
        const size_t afterText = recordAt + 41 + static_cast<uint16_t>(readInt16(b, recordAt + 39));
        return {{fixed, "unit ratio", 20, Field::single},
                {fixed, "work-area length", 24, Field::single},
                {fixed, "work-area width", 28, Field::single},
                {fixed, "row count", 32, Field::integer},
                {fixed, "search end", 34, Field::integer},
                {fixed, "row count copy", 36, Field::integer},
                {fixed, "overlay row count", 38, Field::integer},
                {fixed, "comment length", 40, Field::single},
                {fixed, "block flag", 44, Field::single},
                {fixed, "data start", 48, Field::single},
                {variable, "point count", pointCountAt, Field::integer},
                {variable, "version", versionAt, Field::long32},
                {variable, "first counter", versionAt + 4 + 64, Field::long32},
                {variable, "text-line count", textCountAt, Field::integer},
                {variable, "bitmap scale", bitmapAt, Field::single},
                {variable, "bitmap x", bitmapAt + 4, Field::single},
                {variable, "bitmap y", bitmapAt + 8, Field::single},
                {variable, "bitmap rotation", bitmapAt + 12, Field::single},
                {variable, "text weight", recordAt + 34, Field::integer},
                {variable, "text length", recordAt + 39, Field::integer},
                {variable, "text origin x", afterText, Field::single},
                {variable, "text box x1", afterText + 40, Field::single},
                {variable, "text height", afterText + 57, Field::single},
                {variable, "text rotation", afterText + 73, Field::single}};
    }

    // The marker, the first point and a middle point of the first figure of each kind; of the
    // first figure box record also each value of its attribute rows (a group of their own).
    static std::vector<Field> rowFields(const std::string& b) {
        const size_t rowsAt = static_cast<size_t>(readSingle(b, 48)) - 1;
        const int rows = readInt16(b, 32);
        std::map<std::string, size_t> firstOf;
        for (int k = 0; k < rows; ++k) {
            const size_t at = rowsAt + 8 * static_cast<size_t>(k);
            const float code = readSingle(b, at), count = readSingle(b, at + 4);
            if (code >= 0.0f) continue;
            const std::string kind = std::to_string(static_cast<int>(code)) + "/" + std::to_string(static_cast<int>(count));
            firstOf.emplace(kind, at);
            k += static_cast<int>(count);
        }
        std::vector<Field> f;
        for (const auto& [kind, at] : firstOf) {
            const size_t count = static_cast<size_t>(readSingle(b, at + 4));
            f.push_back({kind, "marker code", at, Field::single});
            f.push_back({kind, "marker count", at + 4, Field::single});
            f.push_back({kind, "first x", at + 8, Field::single});
            f.push_back({kind, "middle y", at + 8 * (1 + count / 2) + 4, Field::single});
            if (kind == "-30/4") {
                const std::string rows = "box record rows";
                f.push_back({rows, "attribute A", at + 24, Field::boxRow});
                f.push_back({rows, "fill colour", at + 28, Field::boxRow});
                f.push_back({rows, "attribute B", at + 32, Field::boxRow});
                f.push_back({rows, "length", at + 36, Field::boxRow});
            }
        }
        return f;
    }

    // Opens each damaged file in a copy of this process, and saves what it opened over an older
    // file.
    void openEach(const std::string& good, const std::vector<Field>& fields) {
        for (const Field& f : fields) {
            for (const auto& [text, value] : valuesFor(f.kind)) {
                std::string bytes = good;
                patch(bytes, f, value);
                const std::string path = writeFile("damaged.qlo", bytes);
                const std::string savePath = writeFile("saved.qlo", olderFile);
                const qmtest::TimedResult r = qmtest::runWithTimeLimit(limitSeconds, [&](std::string& report) {
                    DrawingBefore before;
                    before.lay();
                    platform::shownMessages.clear();
                    files::loadMode = 1;
                    files::selectedFilePath = path;
                    try {
                        files::getfile(path);
                    } catch (const platform::RuntimeError& e) {
                        report = "error " + std::to_string(e.number()) + " escaped the open";
                        return static_cast<int>(Outcome::escaped);
                    }
                    // Drawn once more, in the wire-frame view with its point marks.
                    render::viewMode = 1;
                    render::redrawCanvas();
                    const Outcome opening = outcomeOf(before, report);
                    if (!accepted(opening)) return static_cast<int>(opening);
                    // The note on open figures closes at once: its wait is no part of the check.
                    startup::timedNoteTenths = 0;
                    const Outcome saving = saveOutcome(savePath, report);
                    return static_cast<int>(saving == Outcome::opened ? opening : saving);
                });
                const std::string what = f.group + ", " + f.name + " = " + text;
                EXPECT_TRUE(r.finished) << what << ": still opening or saving after " << limitSeconds << " s" << r.report;
                if (!r.finished) continue;
                const auto outcome = static_cast<Outcome>(r.exitCode);
                EXPECT_TRUE(accepted(outcome)) << what << ": " << r.report;
                slowest = std::max(slowest, r.cpuSeconds);
            }
        }
    }

    double slowest = 0.0;
};

// One test per group of fields, so that the groups run side by side.
class DamagedDrawingGroup : public DamagedDrawing, public ::testing::WithParamInterface<std::pair<const char*, const char*>> {};

TEST_P(DamagedDrawingGroup, EachFileOpensOrIsRefusedInTime) {
    const std::string good = saved();
    std::vector<Field> fields = headerFields(good);
    const std::vector<Field> rows = rowFields(good);
    fields.insert(fields.end(), rows.begin(), rows.end());
    // The fields are where the test thinks they are.
    std::map<std::string, size_t> at;
    for (const Field& f : fields)
        at[f.name] = f.at;
    ASSERT_EQ(readSingle(good, at["work-area length"]), store::workAreaLength);
    ASSERT_EQ(readSingle(good, at["bitmap scale"]), 1.0f);
    ASSERT_EQ(readInt16(good, at["text length"]), 11); // "Text line 1"
    ASSERT_EQ(readSingle(good, at["text height"]), 10.0f);

    std::vector<Field> group;
    for (const Field& f : fields)
        if (f.group == GetParam().second) group.push_back(f);
    ASSERT_GE(group.size(), 4u);
    openEach(good, group);
    std::printf("slowest open and save %.2f s of processor time\n", slowest);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, DamagedDrawingGroup,
    ::testing::Values(std::pair{"FixedHeader", "fixed header"}, std::pair{"VariableHeader", "variable header"},
                      std::pair{"Outline", "-2/5"}, std::pair{"Polyline", "-2/20"},
                      std::pair{"SmoothCurve", "-1/10"}, std::pair{"Arc", "-3/3"},
                      std::pair{"FourPointArc", "-3/4"}, std::pair{"Bezier", "-3/5"},
                      std::pair{"MultiArc", "-4/6"}, std::pair{"TextBlock", "-20/5"},
                      std::pair{"BoxRecord", "-30/4"}, std::pair{"BoxRecordRows", "box record rows"}),
    [](const auto& info) { return std::string(info.param.first); });

} // namespace
