// Figures too far off the canvas for its pixels (huge numbers a file holds): the import command
// ends with its report and keeps the drawing it added to; selecting all on a plate grown to
// them works; moving them to the overlay draws them there as the redraw does.
#include "import/cad/importcommand.h"

#include "edit/selectioncommand.h"
#include "files/mergeplacement.h"
#include "files/newdrawing.h"
#include "files/opendrawing.h"
#include "import/cad/importtypes.h"
#include "import/cad/readercalls.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/runtimeerror.h"
#include "render/bitmapoverlay.h"
#include "render/fittedview.h"
#include "render/redraw.h"
#include "render/selectionframe.h"
#include "render/selectiontotals.h"
#include "shared/languagetexts.h"
#include "shared/selection.h"
#include "shared/usermessage.h"
#include "shared/view.h"
#include "store/drawingrows.h"
#include "store/rowhelpers.h"
#include "store/workarea.h"
#include "support/testenv.h"
#include "files/drawingfilebuilder.h"
#include "platform/files.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using store::Row;

const std::string dxfEntity(const std::string& entity) {
    return "0\nSECTION\n2\nENTITIES\n0\n" + entity + "0\nENDSEC\n0\nEOF\n";
}

class FarOffFigures : public qmtest::QmTest {
  protected:
    void SetUp() override {
        qmtest::QmTest::SetUp();
        startState();
    }
    void import(const std::string& name, const std::string& bytes, int16_t type, bool adding) {
        files::selectedFilePath = writeFile(name, bytes);
        cad::importTypeIndex = type;
        files::loadMode = adding ? 2 : 1;
        files::addToDrawing = adding ? 1 : 0;
        int16_t result = 1;
        cad::importFileCommand(result);
    }
    // A drawing of one line from a to b, then the file imported at its true size, as a new
    // drawing or added; a run-time error that leaves the import fails the test.
    void importAtTrueSizeOverALine(const Row& a, const Row& b, const std::string& name, const std::string& bytes,
                                   int16_t type, bool adding) {
        qmtest::putRows(7, {{-2, 2}, a, b});
        store::recountUsedRows();
        files::importScale = 0.0f;
        files::importOffsetX = files::importOffsetY = 0.0f;
        try {
            import(name, bytes, type, adding);
        } catch (const platform::RuntimeError& e) {
            ADD_FAILURE() << "error " << e.number() << " left the import";
        }
    }
    // Whether a line of two points that lie dx apart in x is in the drawing: where the import
    // moves the drawing to make room, the line moves with it.
    static bool holdsLineAlong(float dx) {
        for (int32_t row = store::firstFigureRow; row + 2 < store::MAXPOINTER; ++row) {
            const Row m = store::drawingRows[static_cast<size_t>(row)];
            const Row a = store::drawingRows[static_cast<size_t>(row) + 1],
                      b = store::drawingRows[static_cast<size_t>(row) + 2];
            if (m.x == -2.0f && m.y == 2.0f && std::fabs(std::fabs(b.x - a.x) - dx) < 0.01f) return true;
        }
        return false;
    }
};

// Each file imports a figure beyond a pixel's reach: the import ends with its reader's report
// (with a far-off figure to chain), the drawing imported into keeps its line, and no run-time
// error leaves the command.
TEST_F(FarOffFigures, AnImportEndsWithItsReportAndKeepsTheDrawing) {
    const struct {
        const char* name;
        std::string bytes;
        int16_t type;
        bool dxf;
    } cases[] = {
        {"arc.dxf", dxfEntity("ARC\n8\n0\n10\n0\n20\n0\n40\n1e10\n50\n0\n51\n90\n"), 6, true},
        {"circle.dxf", dxfEntity("CIRCLE\n8\n0\n10\n65536\n20\n0\n40\n1e10\n"), 6, true},
        {"far.plt", "PU0,0;PD160000000000000,0;", 7, false},
    };
    for (const auto& c : cases) {
        for (const bool adding : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (adding ? " added" : " new"));
            startState();
            importAtTrueSizeOverALine({10, 10}, {20, 20}, c.name, c.bytes, c.type, adding);
            const std::vector<std::string> calls = qmtest::importReaderCalls();
            const std::string reader = c.dxf ? "importDxf(" + files::selectedFilePath + ")" : "importHpgl";
            EXPECT_EQ(calls, std::vector<std::string>{reader});
            if (adding) {
                EXPECT_TRUE(holdsLineAlong(10.0f)) << "the drawing imported into keeps its line";
            }
        }
    }
}

// A file reaching far below and left of the drawing it is added to, at its true size: the
// drawing is not moved so far that its points fold together; its line keeps its points exactly
// (a DXF import ends with the plate fitted tightly, which moves the drawing by whole units here).
TEST_F(FarOffFigures, AnImportReachingFarBelowKeepsTheDrawingsPoints) {
    const struct {
        const char* name;
        std::string bytes;
        int16_t type;
        bool movesWhole;
    } cases[] = {
        {"far.plt", "PU0,0;PD-160000000000000,-160000000000000;", 7, false},
        {"far.eps", "%!PS-Adobe-3.0 EPSF-3.0\n%%EndSetup\n0 0 m\n5 5 l\n-1e12 -1e12 l\nS\n", 1, false},
        {"circle.dxf", dxfEntity("CIRCLE\n8\n0\n10\n0\n20\n0\n40\n1e10\n"), 6, true},
        {"far.dc2", "0 0 400 300\r\n1 2 0 0 0 2\r\n-1e12 -1e12\r\n5 5\r\n", 4, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startState();
        store::newDrawing(0);
        importAtTrueSizeOverALine({10, 10}, {10, 20}, c.name, c.bytes, c.type, true);
        bool kept = false;
        for (int32_t row = store::firstFigureRow; row + 1 <= store::MAXPUNT && !kept; ++row) {
            const Row a = store::drawingRows[static_cast<size_t>(row)];
            const Row b = store::drawingRows[static_cast<size_t>(row) + 1];
            kept = a.x == b.x && std::fabs(std::fabs(b.y - a.y) * store::unitCm - 1.0) < 1e-6 &&
                   (c.movesWhole || (a.x == 10.0f && std::min(a.y, b.y) == 10.0f));
        }
        EXPECT_TRUE(kept) << "the line from (10, 10) to (10, 20) is kept";
    }
}

// A PostScript file added at its true size beside the drawing's line: its line reaching far below
// and left is left out and counted, as the other readers leave theirs out, and the rest lands at
// the placement's corner (20, 20) at its true size; the drawing keeps its line, unit and plate.
TEST_F(FarOffFigures, AnAddedPostScriptFileLeavesOutItsFarLineAndPlacesTheRest) {
    store::newDrawing(0);
    const float unit = store::unitCm, length = store::workAreaLength, width = store::workAreaWidth;
    qmtest::putRows(7, {{-2, 2}, {10, 10}, {10, 20}});
    store::recountUsedRows();
    files::importScale = 0.0f;
    files::importOffsetX = files::importOffsetY = -20.0f;
    startup::languageTexts[870] = "lines too far below or left of the drawing";
    import("near.eps", "%!PS-Adobe-3.0 EPSF-3.0\n%%EndSetup\n100 50 m\n0 0 l\nS\n0 0 m\n-1e12 -1e12 l\nS\n", 1, true);
    EXPECT_EQ(store::unitCm, unit);
    EXPECT_EQ(store::workAreaLength, length);
    EXPECT_EQ(store::workAreaWidth, width);
    const float s = static_cast<float>(double(0.35277f) / unit / 10);
    std::vector<std::vector<Row>> lines;
    for (int32_t row = store::firstFigureRow; row < store::MAXPOINTER; ++row) {
        const Row m = store::drawingRows[static_cast<size_t>(row)];
        if (m.x != -2.0f) continue;
        const auto n = static_cast<size_t>(m.y);
        lines.emplace_back(store::drawingRows.begin() + row + 1, store::drawingRows.begin() + row + 1 + long(n));
        row += static_cast<int32_t>(n);
    }
    ASSERT_EQ(lines.size(), 2u);
    ASSERT_EQ(lines[0].size(), 2u);
    EXPECT_TRUE(lines[0][0].x == 10 && lines[0][0].y == 10 && lines[0][1].x == 10 && lines[0][1].y == 20);
    ASSERT_EQ(lines[1].size(), 2u);
    EXPECT_NEAR(lines[1][0].x, 100 * s + 20, 1e-3f);
    EXPECT_NEAR(lines[1][0].y, 50 * s + 20, 1e-3f);
    EXPECT_TRUE(lines[1][1].x == 20 && lines[1][1].y == 20);
    std::string closing;
    for (const startup::UserMessageCall& m : startup::userMessageCalls)
        if (m.caption == "Import PostScript" && m.mode == startup::messageNoYes) closing = m.text;
    EXPECT_NE(closing.find("was imported without:\r\n  1 lines too far below or left of the drawing\r\n"),
              std::string::npos)
        << closing;
}

// A circle reaching far below and left of the sheet, added at a placement: it lands on the
// sheet whole, where the placement puts it beside the drawing's line, and the line keeps its
// length (the import's tight fit of the plate moves both alike).
TEST_F(FarOffFigures, AFarReachingCircleAddedLandsBesideTheDrawingsLine) {
    for (const char* x : {"0", "65536"}) {
        SCOPED_TRACE(std::string("centre x ") + x);
        startState();
        qmtest::putRows(7, {{-2, 2}, {5, 6}, {15, 6}});
        store::recountUsedRows();
        files::importScale = 300.0f;
        files::importOffsetX = files::importOffsetY = -10.0f;
        try {
            const std::string circle = std::string("CIRCLE\n8\n0\n10\n") + x + "\n20\n0\n40\n1e10\n";
            import("circle.dxf", dxfEntity(circle), 6, true);
        } catch (const platform::RuntimeError& e) {
            ADD_FAILURE() << "error " << e.number() << " left the import";
        }
        const Row* line = nullptr;
        const Row* circle = nullptr;
        for (int32_t r = store::firstFigureRow; r + 3 < store::MAXPOINTER; ++r) {
            const Row& m = store::drawingRows[static_cast<size_t>(r)];
            if (m.x == -2.0f && m.y == 2.0f && !line) line = &m + 1;
            if (m.x == -3.0f && m.y == 3.0f && !circle) circle = &m + 1;
        }
        ASSERT_TRUE(line && circle);
        EXPECT_NEAR(line[1].x - line[0].x, 10.0f, 1e-3f);
        EXPECT_EQ(line[1].y, line[0].y);
        // The placement's corner (10, 10) takes the circle's leftmost point: 5 right of the
        // line's start and 4 above it.
        EXPECT_NEAR(circle[0].x - line[0].x, 5.0f, 1e-3f);
        EXPECT_NEAR(circle[0].y - line[0].y, 4.0f, 1e-3f);
        EXPECT_EQ(circle[2].x, circle[0].x);
        EXPECT_EQ(circle[2].y, circle[0].y);
    }
}

// Lines an added file loses for reaching too far below or left of the drawing (its corner placed
// 300,000 units left of the plate) are counted in the import's closing message, in the words of
// the language texts whichever reader read it, and nowhere else; the drawing keeps its line.
TEST_F(FarOffFigures, LinesLeftOutForLyingFarOffAreCountedInTheClosingMessage) {
    qmtest::DrawingFileParts drawing;
    drawing.foreground = qmtest::outlineRows(100, 100);
    qmtest::append(drawing.foreground, qmtest::polylineRows(2, 5, 6));
    qmtest::append(drawing.foreground, qmtest::polylineRows(3, 20, 30));
    const std::string far = "Linien zu weit unter oder links der Zeichnung";
    const std::string eps = "%!PS-Adobe-3.0 EPSF-3.0\n%%EndSetup\n" + std::string(100, '%') + "\n";
    const struct {
        const char* name;
        std::string bytes;
        int16_t type;
        const char* title;
        std::string said; // after the file as the user knows it
    } cases[] = {
        {"two.dxf", dxfEntity("LINE\n8\n0\n10\n5\n20\n6\n11\n6\n21\n6\n0\nLINE\n8\n0\n10\n20\n20\n30\n11\n22\n21\n30\n"), 6,
         "DXF import", " finished\r\nwas imported without:\r\n  2 " + far + "\r\n"},
        {"two.qlo", qmtest::buildDrawingFile(drawing), 0, "Quillomark", "\r\nwas added without:\r\n  2 " + far + "\r\n"},
        // The readers with closing messages of their own: the count is one of its lines.
        {"two.plt", "PU200,240;PD240,240;PU800,1200;PD880,1200;", 7, "Import HPGL format", ""},
        {"two.eps", eps + "5 6 m\n6 6 l\nS\n20 30 m\n22 30 l\nS\n", 1, "Import PostScript", ""},
        {"two.dc2", "0 0 400 300\r\n1 2 0 0 0 2\r\n5 6\r\n6 6\r\n1 2 0 0 0 2\r\n20 30\r\n22 30\r\n", 4,
         "Import DesignCAD format", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startState();
        startup::languageTexts[180] = "Reading file";
        startup::languageTexts[725] = "finished";
        startup::languageTexts[870] = far;
        startup::languageTexts[871] = "was added without:";
        startup::timedNoteTenths = 0; // the compaction's note on open figures
        qmtest::putRows(7, {{-2, 2}, {10, 10}, {10, 20}});
        store::recountUsedRows();
        files::importScale = 0.0f;
        files::importOffsetX = 300000.0f;
        files::importOffsetY = 0.0f;
        try {
            import(c.name, c.bytes, c.type, true);
        } catch (const platform::RuntimeError& e) {
            ADD_FAILURE() << "error " << e.number() << " left the import";
        }
        const std::string shown = platform::shownPath(files::selectedFilePath);
        const std::string want = (c.type == 6 ? "Reading file " : "") + shown + c.said;
        std::vector<std::pair<std::string, std::string>> said; // title and text of every message
        for (const platform::ShownMessage& m : platform::shownMessages) said.emplace_back(m.title, m.text);
        for (const startup::UserMessageCall& m : startup::userMessageCalls) said.emplace_back(m.caption, m.text);
        int told = 0;
        for (const auto& [title, text] : said) {
            if (title == c.title && (c.said.empty() ? text.find("\r\n  2 " + far + "\r\n") != std::string::npos
                                                    : text == want))
                ++told;
            EXPECT_EQ(text.find("line(s)"), std::string::npos) << text;
            EXPECT_EQ(text.find("lines too far below"), std::string::npos) << text;
        }
        EXPECT_EQ(told, 1) << (said.empty() ? "no message" : said.back().second);
        bool kept = false;
        for (int32_t row = store::firstFigureRow; row + 2 < store::MAXPOINTER && !kept; ++row) {
            const Row m = store::drawingRows[static_cast<size_t>(row)];
            const Row a = store::drawingRows[static_cast<size_t>(row) + 1];
            const Row b = store::drawingRows[static_cast<size_t>(row) + 2];
            kept = m.x == -2.0f && m.y == 2.0f && a.x == b.x && b.y - a.y == 10.0f;
        }
        EXPECT_TRUE(kept) << "the line from (10, 10) to (10, 20) is kept";
    }
}

// On a plate grown to a far-off point, select all selects the far-off figure and its frame
// comes and goes without an error.
TEST_F(FarOffFigures, SelectAllOnAPlateGrownFarOffSelectsTheFigure) {
    try {
        import("far.plt", "PU0,0;PD160000000000000,0;", 7, false);
    } catch (const platform::RuntimeError& e) {
        ADD_FAILURE() << "error " << e.number() << " left the import";
    }
    ASSERT_GT(store::workAreaLength, 1e12f);
    int16_t code = 211;
    try {
        edit::runSelectionCommand(code);
    } catch (const platform::RuntimeError& e) {
        ADD_FAILURE() << "error " << e.number() << " left select all";
    }
    EXPECT_EQ(edit::aantalfiguren, 1);
    EXPECT_EQ(edit::selektet, 1);
}

// A far-off figure moved to the overlay is drawn there in the overlay's colour as far as it
// shows, exactly as the same figure ending within reach.
TEST_F(FarOffFigures, MovingAFarOffFigureToTheOverlayDrawsWhatShowsOfIt) {
    const auto picture = [this](const std::string& file) {
        startState();
        try {
            import("line.plt", file, 7, false);
        } catch (const platform::RuntimeError& e) {
            ADD_FAILURE() << file << ": error " << e.number() << " left the import";
        }
        qmtest::showFarSegmentStart();
        platform::tekening.clear();
        edit::selectionList[0] = {7, 9};
        edit::aantalfiguren = 1;
        edit::selektet = 1;
        edit::recomputeSelectionTotals();
        edit::updateSelectionFrameAndLabels();
        edit::drawSelectionFrame(0); // shown, as a selection's frame is; the move takes it away
        platform::shownMessages.clear();
        try {
            render::overlayLayerCommand(4);
        } catch (const platform::RuntimeError& e) {
            ADD_FAILURE() << file << ": error " << e.number() << " left the move";
        }
        EXPECT_EQ(store::overlayRows[1].x, -2.0f) << file;
        for (const platform::ShownMessage& m : platform::shownMessages)
            ADD_FAILURE() << file << ": " << m.text;
        return platform::tekening.image().copy();
    };
    const QImage far = picture("PU0,0;PD160000000000000,1;");
    const QImage near = picture("PU0,0;PD40000000,1;");
    EXPECT_TRUE(far == near);
    EXPECT_NE(far.pixel(100, 196), qRgb(255, 255, 255)) << "the segment shows";
}

} // namespace
