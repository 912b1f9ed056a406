// A DXF file through the import command: the drawing takes the file's name but never the
// temporary file's path, the recent-files list gets the DXF file in new-drawing mode only, the
// temporary file is gone afterwards, and a file without data (or only a stale temporary file)
// ends with "no data in file". The program's own DXF export imports back to its figures.
#include "import/cad/importcommand.h"

#include "commands/savecommand.h"
#include "files/cadexporthelpers.h"
#include "files/drawingfilebuilder.h"
#include "files/drawingfileimage.h"
#include "files/dxfwriter.h"
#include "files/mergeplacement.h"
#include "files/opendrawing.h"
#include "files/recentfiles.h"
#include "import/cad/dxfimport.h"
#include "import/cad/dxftempfile.h"
#include "platform/dialogs.h"
#include "platform/runtimeerror.h"
#include "plot/outfiledialog.h"
#include "shared/drawingname.h"
#include "shared/languagetexts.h"
#include "shared/usermessage.h"
#include "store/drawingrows.h"
#include "store/rowhelpers.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Two LINEs and an ARC, in the layout of every DXF writer (right-aligned group codes).
const std::string logo = "  0\nSECTION\n  2\nENTITIES\n"
                         "  0\nLINE\n  8\n0\n 10\n10\n 20\n10\n 11\n60\n 21\n10\n"
                         "  0\nLINE\n  8\n0\n 10\n60\n 20\n10\n 11\n60\n 21\n40\n"
                         "  0\nARC\n  8\n0\n 10\n40\n 20\n40\n 40\n20\n 50\n0\n 51\n90\n"
                         "  0\nENDSEC\n  0\nEOF\n";

class DxfImportCommand : public qmtest::QmTest {
  protected:
    int16_t import(const std::string& path, bool adding = false) {
        files::selectedFilePath = path;
        cad::importTypeIndex = 6;
        files::loadMode = adding ? 2 : 1;
        files::addToDrawing = adding ? 1 : 0;
        int16_t result = 1;
        cad::importFileCommand(result);
        return result;
    }
    // The markers of the drawing's segments from row 7, as (code, count).
    static std::vector<std::pair<float, float>> segments() {
        std::vector<std::pair<float, float>> found;
        for (int32_t row = 7; row < store::MAXPOINTER;) {
            const store::Row r = store::drawingRows[row];
            if (r.x >= 0.0f) {
                ++row;
                continue;
            }
            if (r.x > -10.0f) found.emplace_back(r.x, r.y);
            row += static_cast<int32_t>(r.y) + 1;
        }
        return found;
    }
    // A fresh start with the closing message's texts and a drawing of one line (10, 10)-(20, 30)
    // for an import to be added to at its true size.
    void startWithALine() {
        startState();
        startup::languageTexts[180] = "Reading file";
        startup::languageTexts[725] = "finished";
        startup::timedNoteTenths = 0; // the compaction's note on open figures
        qmtest::putRows(7, {{-2, 2}, {10, 10}, {20, 30}});
        store::recountUsedRows();
        files::importScale = files::importOffsetX = files::importOffsetY = 0.0f;
    }
    static std::vector<std::string> recentLines() {
        std::vector<std::string> lines;
        for (const std::string& line : files::recentFileLines)
            if (!line.empty()) lines.push_back(line);
        return lines;
    }
};

TEST_F(DxfImportCommand, TheDrawingIsNamedAfterTheFileAndAQuickSaveAsksForAName) {
    writeFile("logo.dxf", logo);
    EXPECT_EQ(import("logo.dxf"), 1);
    EXPECT_EQ(files::drawingFileName, "logo.qlo");
    EXPECT_EQ(files::drawingFilePath, "");
    EXPECT_FALSE(std::filesystem::exists(dir + "/" + cad::dxfTempFileName));
    EXPECT_EQ(recentLines(), std::vector<std::string>{"logo.dxf' 6"});
    const auto found = segments();
    EXPECT_EQ(std::count(found.begin(), found.end(), std::make_pair(-2.0f, 2.0f)), 2);
    EXPECT_EQ(std::count(found.begin(), found.end(), std::make_pair(-3.0f, 3.0f)), 1);

    // The quick save does not write the temporary file's name: it asks for one.
    int16_t kind = files::quickSave;
    files::saveCommand(kind);
    EXPECT_EQ(kind, files::saveUnderName);
    EXPECT_TRUE(files::outfileform::form.visible);
    EXPECT_FALSE(std::filesystem::exists(dir + "/" + cad::dxfTempFileName));

    // Added to the drawing: the figures join it, the recent list stays.
    files::outfileform::hide();
    files::recentFileLines.fill("");
    const size_t before = segments().size();
    files::importScale = 0.0f;
    files::importOffsetX = files::importOffsetY = 0.0f;
    EXPECT_EQ(import("logo.dxf", true), 1);
    EXPECT_EQ(segments().size(), before + 3);
    EXPECT_TRUE(recentLines().empty());
    EXPECT_EQ(files::drawingFileName, "logo.qlo");
    EXPECT_FALSE(std::filesystem::exists(dir + "/" + cad::dxfTempFileName));
}

// A temporary file an earlier import left behind is never loaded: an empty file or one without
// figures ends with one message, that it holds no data and nothing was imported, and the drawing
// as it was.
TEST_F(DxfImportCommand, FilesWithoutDataNeverLoadAStaleTemporaryFile) {
    qmtest::DrawingFileParts stale;
    stale.layout = qmtest::FileLayout::dxfTemporary;
    stale.name = "stale.qlo";
    stale.foreground = qmtest::outlineRows(786, 563);
    qmtest::append(stale.foreground, qmtest::polylineRows(2, 5, 6));
    for (const std::string& text : {std::string(), std::string("0\nEOF\n"), std::string("no DXF at all")}) {
        startState();
        writeFile(cad::dxfTempFileName, qmtest::buildDrawingFile(stale));
        writeFile("plan.dxf", text);
        files::drawingFileName = "mine.qlo";
        EXPECT_EQ(import("plan.dxf"), 1) << text;
        EXPECT_EQ(files::drawingFileName, "mine.qlo") << text;
        ASSERT_EQ(platform::shownMessages.size(), 1u) << text;
        EXPECT_EQ(platform::shownMessages[0].text, "plan.dxf\r\nno data in file\r\n" + startup::languageText(853)) << text;
        EXPECT_TRUE(segments().empty()) << text;
        EXPECT_FALSE(std::filesystem::exists(dir + "/" + cad::dxfTempFileName)) << text;
    }
}

// A file whose entities are all damaged brings in nothing, and says so in one message: no data,
// nothing imported, and the damaged entities left out.
TEST_F(DxfImportCommand, AFileOfDamagedEntitiesSaysNothingWasImported) {
    writeFile("garbled.dxf", "  0\nSECTION\n  2\nENTITIES\n"
                             "  0\nLINE\n  8\n0\n 10\nabc\n 20\nxyz\n 11\nq\n 21\nr\n"
                             "  0\nARC\n  8\n0\n 10\n#\n 20\n1\n 40\nx\n 50\n0\n 51\n90\n"
                             "  0\nCIRCLE\n  8\n0\n 10\n5\n 20\n\n 40\n2\n"
                             "  0\nENDSEC\n  0\nEOF\n");
    EXPECT_EQ(import("garbled.dxf"), 1);
    ASSERT_EQ(platform::shownMessages.size(), 1u);
    EXPECT_EQ(platform::shownMessages[0].text, "garbled.dxf\r\nno data in file\r\n" + startup::languageText(853) +
                                                   "\r\nLeft out:\r\n  1 damaged LINE entities\r\n"
                                                   "  1 damaged ARC entities\r\n  1 damaged CIRCLE entities\r\n");
    EXPECT_TRUE(segments().empty());
}

// Entities the drawing cannot hold (a circle of radius 5 at 1e20 is one point as Singles, lines
// reaching 3.4e38, a polyline vertex at 1e20, an arc of radius 1 at 1e12) are left out and counted
// in the closing message, as a new drawing and added to one: no other box but "no data in file"
// where nothing is left, which then says so and keeps the drawing, no run-time error leaves the
// command, and the drawing added to keeps its line; what can be placed beside them comes in.
TEST_F(DxfImportCommand, EntitiesThatCannotBePlacedAreLeftOutAndCounted) {
    const auto entity = [](const std::string& name, const std::string& groups) {
        return "  0\n" + name + "\n  8\n0\n" + groups;
    };
    const std::string line = entity("LINE", " 10\n1\n 20\n1\n 11\n9\n 21\n5\n");
    const std::string polyline = entity("POLYLINE", " 66\n1\n 70\n1\n") + entity("VERTEX", " 10\n0\n 20\n0\n 42\n0.5\n") +
                                 entity("VERTEX", " 10\n1e20\n 20\n5\n") + entity("VERTEX", " 10\n10\n 20\n5\n") +
                                 entity("SEQEND", "");
    struct Case {
        const char* what;
        std::string body;
        std::string leftOut;
        size_t figures;
    };
    const Case cases[] = {
        {"a circle of radius 5 at 1e20", entity("CIRCLE", " 10\n1e20\n 20\n1e20\n 40\n5\n"),
         "  1 CIRCLE entities too far off to place\r\n", 0},
        {"a circle at 1e30 beside a line", entity("CIRCLE", " 10\n1e30\n 20\n0\n 40\n5\n") + line,
         "  1 CIRCLE entities too far off to place\r\n", 1},
        {"two lines to 3.4e38", entity("LINE", " 10\n0\n 20\n0\n 11\n3.4e38\n 21\n3.4e38\n") +
                                    entity("LINE", " 10\n5\n 20\n0\n 11\n3.4e38\n 21\n3.4e38\n") + line,
         "  2 LINE entities too far off to place\r\n", 1},
        {"a polyline vertex at 1e20", polyline, "  2 POLYLINE segments too far off to place\r\n", 1},
        {"an arc of radius 1 at 1e12", entity("ARC", " 10\n1e12\n 20\n0\n 40\n1\n 50\n0\n 51\n90\n") + line,
         "  1 ARC entities too far off to place\r\n", 1},
    };
    for (const Case& c : cases) {
        for (const bool adding : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (adding ? ", added" : ", new"));
            startWithALine();
            writeFile("huge.dxf", "  0\nSECTION\n  2\nENTITIES\n" + c.body + "  0\nENDSEC\n  0\nEOF\n");
            try {
                EXPECT_EQ(import("huge.dxf", adding), 1);
            } catch (const platform::RuntimeError& e) {
                ADD_FAILURE() << "error " << e.number() << " left the import command";
            }
            ASSERT_EQ(platform::shownMessages.size(), 1u);
            EXPECT_EQ(platform::shownMessages[0].text,
                      c.figures == 0 ? "huge.dxf\r\nno data in file\r\n" + startup::languageText(853) + "\r\nLeft out:\r\n" + c.leftOut
                                     : "Reading file huge.dxf finished\r\nwas imported without:\r\n" + c.leftOut);
            const auto found = segments();
            // Where nothing came in, the drawing stays as it was, new or added.
            EXPECT_EQ(found.size(), c.figures + (adding || c.figures == 0 ? 1 : 0));
            if (adding || c.figures == 0) {
                // The line, wherever the plate's fit moved the drawing, keeps its shape.
                bool kept = false;
                for (int32_t r = 7; r + 2 < store::MAXPOINTER && !kept; ++r) {
                    const store::Row m = store::drawingRows[r], a = store::drawingRows[r + 1], b = store::drawingRows[r + 2];
                    kept = m.x == -2.0f && m.y == 2.0f && b.x - a.x == 10.0f && b.y - a.y == 20.0f;
                }
                EXPECT_TRUE(kept);
            }
        }
    }
}

// Header extents from (0, 0) to far beyond a file's one line (10, 10)-(60, 40) describe no
// drawing: a new drawing fitted to such a sheet would shrink the line to a point or to nothing.
// The line comes in at its true length of 58.3 mm, as a new drawing and added to one, and the
// closing message says the import finished.
TEST_F(DxfImportCommand, HeaderExtentsFarBeyondTheFiguresDescribeNoDrawing) {
    for (const char* extent : {"1e6", "1e9", "1e12", "1e20", "1e30", "3.4e38"}) {
        for (const bool adding : {false, true}) {
            SCOPED_TRACE(std::string(extent) + (adding ? ", added" : ", new"));
            startWithALine();
            writeFile("far.dxf", "  0\nSECTION\n  2\nHEADER\n  9\n$EXTMIN\n 10\n0\n 20\n0\n  9\n$EXTMAX\n 10\n" +
                                     std::string(extent) + "\n 20\n" + extent +
                                     "\n  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n"
                                     "  0\nLINE\n  8\n0\n 10\n10\n 20\n10\n 11\n60\n 21\n40\n  0\nENDSEC\n  0\nEOF\n");
            EXPECT_EQ(import("far.dxf", adding), 1);
            ASSERT_EQ(platform::shownMessages.size(), 1u) << platform::shownMessages.back().text;
            EXPECT_EQ(platform::shownMessages[0].text, "Reading file far.dxf finished");
            EXPECT_EQ(segments().size(), adding ? 2u : 1u);
            // The imported line: the last segment in the rows.
            double lengthCm = 0.0;
            for (int32_t r = 7; r + 2 < store::MAXPOINTER; ++r)
                if (store::drawingRows[r].x == -2.0f && store::drawingRows[r].y == 2.0f) {
                    const store::Row a = store::drawingRows[r + 1], b = store::drawingRows[r + 2];
                    const double cm = std::hypot(b.x - a.x, b.y - a.y) * store::unitCm;
                    if (std::fabs(cm - 5.831) < std::fabs(lengthCm - 5.831)) lengthCm = cm;
                }
            EXPECT_NEAR(lengthCm, 5.831, 0.001);
        }
    }
}

// A temporary file that cannot be written (here a folder stands in its place) is reported once,
// in the words of the file's creation, and the import ends there: no second try, no closing
// message, no "no data in file"; the drawing the import was added to stays as it was.
TEST_F(DxfImportCommand, ATemporaryFileThatCannotBeWrittenIsReportedOnce) {
    writeFile("logo.dxf", logo);
    std::filesystem::create_directory(dir + "/" + cad::dxfTempFileName);
    for (const bool adding : {false, true}) {
        SCOPED_TRACE(adding ? "added" : "new drawing");
        startState();
        int32_t r = qmtest::layFrame();
        qmtest::lay(r, {{-2, 2}, {10, 10}, {20, 20}});
        store::recountUsedRows();
        const std::vector<store::Row> before(store::drawingRows.begin(), store::drawingRows.begin() + 40);
        files::importScale = 0.0f;
        files::importOffsetX = files::importOffsetY = 0.0f;
        EXPECT_EQ(import("logo.dxf", adding), 1);
        ASSERT_EQ(platform::shownMessages.size(), 1u) << platform::shownMessages.back().text;
        EXPECT_EQ(platform::shownMessages[0].text, " error:75");
        EXPECT_EQ(platform::beepCount, 2);
        EXPECT_TRUE(std::filesystem::is_directory(dir + "/" + cad::dxfTempFileName));
        if (adding) {
            for (size_t k = 0; k < before.size(); ++k) {
                EXPECT_EQ(store::drawingRows[k].x, before[k].x) << k;
                EXPECT_EQ(store::drawingRows[k].y, before[k].y) << k;
            }
        }
        EXPECT_TRUE(recentLines().empty());
    }
}

// The program's own DXF export reads back as the same LINE and ARC figures.
TEST_F(DxfImportCommand, TheProgramsOwnExportImportsBackToItsFigures) {
    startup::languageTexts[672] = "File written ";
    int32_t r = qmtest::layFrame(); // the plate outline and a rectangle
    r = qmtest::lay(r, {{-3, 3}, {60, 30}, {50, 40}, {40, 30}}); // a half circle, counter-clockwise
    store::recountUsedRows();
    ASSERT_EQ(files::writeDxf("back.dxf"), files::DrawingWriteResult::written);

    cad::importDxf("back.dxf");
    const auto f = qmtest::readDrawingFileAt(dir + "/" + cad::dxfTempFileName);
    // Without a TABLES section the origin is (0, 0): the figures lie where the drawing's did.
    std::vector<std::vector<qmtest::FileRow>> figs;
    for (size_t k = 7; k < f.foreground.size(); k += static_cast<size_t>(f.foreground[k].y) + 1)
        figs.emplace_back(f.foreground.begin() + static_cast<long>(k),
                          f.foreground.begin() + static_cast<long>(k + static_cast<size_t>(f.foreground[k].y) + 1));
    const float w = 104, h = 54; // the outline layFrame lays
    const std::vector<std::vector<std::pair<float, float>>> want = {
        {{0.1f, 0.1f}, {w, 0.1f}}, {{w, 0.1f}, {w, h}}, {{w, h}, {0.1f, h}}, {{0.1f, h}, {0.1f, 0.1f}}, // outline
        {{2, 2}, {102, 2}},        {{102, 2}, {102, 52}}, {{102, 52}, {2, 52}}, {{2, 52}, {2, 2}},     // rectangle
        {{60, 30}, {50, 40}, {40, 30}},                                                               // the arc
    };
    ASSERT_EQ(figs.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        ASSERT_EQ(figs[i].size(), want[i].size() + 1) << i;
        EXPECT_EQ(figs[i][0].x, want[i].size() == 2 ? -2.0f : -3.0f) << i;
        for (size_t k = 0; k < want[i].size(); ++k) {
            EXPECT_NEAR(figs[i][k + 1].x, want[i][k].first, 1e-3) << i << " " << k;
            EXPECT_NEAR(figs[i][k + 1].y, want[i][k].second, 1e-3) << i << " " << k;
        }
    }
}

} // namespace
