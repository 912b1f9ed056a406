// Figure box records through File > Open, the redraw and File > Save: a record in the overlay
// before a figure, with a polyline there reaching far up, and a record before an open figure,
// which the save's chaining leaves as it is.
#include "files/drawingfile.h"
#include "files/drawingfilebuilder.h"
#include "files/drawingfileimage.h"
#include "files/opendrawing.h"
#include "platform/dialogs.h"
#include "render/redraw.h"
#include "shared/drawingname.h"
#include "shared/usermessage.h"
#include "shared/view.h"
#include "store/drawingrows.h"
#include "support/testenv.h"

#include <string>
#include <vector>

namespace {

using store::Row;

class BoxRecordFile : public qmtest::QmTest {
  protected:
    void SetUp() override {
        qmtest::QmTest::SetUp();
        startup::timedNoteTenths = 0; // the save's note on open figures closes at once
    }
    void open(const std::string& path) {
        files::loadMode = 1;
        files::selectedFilePath = path;
        files::getfile(path);
    }
    // Drawn in the wire-frame, colour and normal views, then saved as name: the saved file.
    qmtest::DrawingFileImage drawAndSave(const std::string& name) {
        for (const int16_t view : {1, 10, 0}) {
            render::viewMode = view;
            render::redrawCanvas();
        }
        std::string path = name;
        EXPECT_EQ(files::writeDrawingFile(path), files::DrawingWriteResult::written);
        return qmtest::readDrawingFileAt(dir + "/" + name);
    }
    static void expectNoMessage(const std::string& when) {
        for (const platform::ShownMessage& m : platform::shownMessages)
            ADD_FAILURE() << when << ": " << m.text;
        platform::shownMessages.clear();
    }
};

// Row `at` (1-based) of a file's table holds `expected`.
::testing::AssertionResult fileRowIs(const std::vector<qmtest::FileRow>& table, size_t at,
                                     const Row& expected) {
    if (at < 1 || at > table.size()) return ::testing::AssertionFailure() << "no row " << at;
    const qmtest::FileRow& r = table[at - 1];
    if (r.x == expected.x && r.y == expected.y) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "row " << at << " (" << r.x << ", " << r.y << "), expected ("
                                         << expected.x << ", " << expected.y << ")";
}

// An overlay whose polyline reaches far up and whose filled box record stands before a closed
// figure draws like the same figures in the drawing: the redraw read the overlay's record from the
// drawing's rows, where the plate's outline, grown to the far point, overflowed its 32-bit values.
TEST_F(BoxRecordFile, AnOverlayWithAFarPolylineAndAFilledBoxOpensDrawsAndSaves) {
    const std::vector<Row> box = {{-30, 4}, {10, 10}, {50, 50}, {1, 255}, {1, 5}};
    const std::vector<Row> square = {{-2, 5}, {10, 10}, {50, 10}, {50, 50}, {10, 50}, {10, 10}};
    for (const float far : {1e9f, 1e10f, 1e11f, 4.3e12f, 1e15f}) {
        SCOPED_TRACE(far);
        startState();
        startup::timedNoteTenths = 0;
        qmtest::DrawingFileParts s;
        s.foreground = qmtest::outlineRows(786, 563);
        qmtest::append(s.foreground, {{-2, 3}, {10, 10}, {20, 20}, {30, 10}});
        s.overlay = {{-2, 2}, {10, 10}, {20, far}};
        qmtest::append(s.overlay, box);
        qmtest::append(s.overlay, square);
        open(writeFile("far.qlo", qmtest::buildDrawingFile(s)));
        expectNoMessage("open");
        EXPECT_EQ(files::drawingFileName, "far.qlo");
        const qmtest::DrawingFileImage saved = drawAndSave("saved.qlo");
        expectNoMessage("redraw and save");
        // The record keeps its fill and attributes, before its figure.
        for (const size_t k : {0, 3, 4}) EXPECT_TRUE(fileRowIs(saved.overlay, 4 + k, box[k]));
        EXPECT_TRUE(fileRowIs(saved.overlay, 9, square[0]));
    }
}

// A box record before an open figure, a polyline or a smooth curve that the save's chaining
// leaves as it is, stays before it through saves and opens with the attributes it carries; the
// save takes its fill, as for every open figure. (The chaining cleared it, and with it the
// attributes, as for a figure it joins to others.)
TEST_F(BoxRecordFile, ARecordBeforeAnOpenFigureKeepsItsAttributesThroughSaves) {
    const struct {
        const char* what;
        std::vector<Row> figure;
    } figures[] = {
        {"polyline", {{-2, 3}, {100, 100}, {140, 130}, {180, 100}}},
        {"smooth curve", {{-1, 4}, {100, 100}, {120, 130}, {160, 120}, {180, 100}}},
        {"polyline in two parts", {{-2, 2}, {100, 100}, {140, 130}, {-2, 2}, {140, 130}, {180, 100}}},
    };
    for (const auto& f : figures) {
        for (const float fill : {-1.0f, 255.0f}) {
            SCOPED_TRACE(std::string(f.what) + (fill < 0 ? ", no fill" : ", filled"));
            startState();
            startup::timedNoteTenths = 0;
            const auto length = static_cast<float>(f.figure.size() - 1);
            qmtest::DrawingFileParts s;
            s.foreground = qmtest::outlineRows(786, 563);
            // A closed triangle, then the record and the figure.
            qmtest::append(s.foreground, {{-2, 4}, {10, 10}, {50, 10}, {30, 40}, {10, 10}});
            qmtest::append(s.foreground, {{-30, 4}, {100, 100}, {180, 130}, {7, fill}, {9, length}});
            qmtest::append(s.foreground, f.figure);
            std::string path = writeFile("open.qlo", qmtest::buildDrawingFile(s));
            for (const std::string next : {"first.qlo", "second.qlo"}) {
                open(path);
                expectNoMessage("open of " + path);
                const qmtest::DrawingFileImage saved = drawAndSave(next);
                expectNoMessage("save as " + next);
                // Rows 12 to 16 hold the record, row 17 the marker of its figure.
                EXPECT_TRUE(fileRowIs(saved.foreground, 12, {-30, 4})) << next;
                EXPECT_TRUE(fileRowIs(saved.foreground, 15, {7, -1})) << next;
                EXPECT_TRUE(fileRowIs(saved.foreground, 16, {9, length})) << next;
                EXPECT_TRUE(fileRowIs(saved.foreground, 17, f.figure[0])) << next;
                path = dir + "/" + next;
            }
        }
    }
}

} // namespace
