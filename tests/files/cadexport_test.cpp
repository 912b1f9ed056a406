// What the DXF and DesignCAD exports share: the time they report, how they report run-time
// errors, and that a file that could not be written is never reported as written.
#include "files/cadexport.h"
#include "files/dc2writer.h"
#include "files/dxfwriter.h"

#include "shared/messages.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "shared/languagetexts.h"
#include "shared/usermessage.h"
#include "store/drawingrows.h"
#include "support/fulldisk.h"
#include "support/testenv.h"

#include "files/cadexporthelpers.h"
#include "files/drawingfileimage.h"

#include <algorithm>
#include <filesystem>

namespace {

using files::DrawingWriteResult;
using qmtest::putRows;
using store::Row;

// Each test starts with known texts in the language table, so the reports can be compared word for
// word. The checks read what the exports leave in the shown messages, the user message calls and
// the command texts.
class CadExport : public qmtest::QmTest {
  protected:
    void SetUp() override {
        QmTest::SetUp();
        setTexts();
    }
    // Every module back to its start, in the same folder, for the next case.
    static void restart() {
        // The order matters: assign empties every text, so setTexts comes last. It also gives the
        // table indexes 0 to 880, which setTexts needs because it writes by index, up to 858,
        // without growing the table.
        qmtest::resetAllModules();
        startup::languageTexts.assign(881, std::string());
        setTexts();
    }
    static void setTexts() {
        startup::languageTexts[215] = "bad name";
        startup::languageTexts[216] = "disk full";
        startup::languageTexts[217] = "export error";
        startup::languageTexts[672] = "File written ";
        startup::languageTexts[858] = "File output stopped";
    }
    // Looks in both places where a success could be told. A command text counts by its beginning,
    // a user message by its mode alone, whatever its text says.
    bool reportedAsWritten() const {
        for (const std::string& t : commands::commandTexts)
            if (t.rfind("File written ", 0) == 0) return true;
        // The export's notes; the timed note of its compaction's chaining on open figures is
        // not one of them.
        return std::any_of(startup::userMessageCalls.begin(), startup::userMessageCalls.end(),
                           [](const startup::UserMessageCall& c) { return c.mode != 0; });
    }
};

TEST_F(CadExport, TheTimeTakenIsRoundedToHundredthsUpToTwoSecondsThenToWholeSeconds) {
    const struct {
        double seconds;
        const char* text;
    } cases[] = {{1.234, "1.23 sec."}, {0.03, "0.03 sec."}, {3.6, "4 sec."}, {7.6, "8 sec."},
                 {2.5, "2 sec."},     {0.005, "0 sec."},     {-0.5, "0 sec."}};
    for (const auto& c : cases) EXPECT_EQ(files::timeTakenText(c.seconds), c.text) << c.seconds;
}

// One ExportErrors object runs through all the cases, so their order is part of the test: the
// count goes 1, 2, stays 2 for error 61, and reaches 3 with error 76, which sets ended.
TEST_F(CadExport, EachErrorIsReportedByItsKindAndTheThirdCountedOneEndsTheExport) {
    const struct {
        int error;
        const char* text;
        // The running total after this case's error, not its own share.
        int16_t counted;
    } cases[] = {{52, "bad name", 1},
                 {64, "bad name", 2},
                 {61, "disk full", 2}, // a full disk is not counted
                 {76, "export error 76  Path not found", 3}};
    files::ExportErrors errors;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        // Checked before each report, so an export ended by the first, second or uncounted error
        // fails here.
        EXPECT_FALSE(errors.ended);
        const int beeps = platform::beepCount;
        files::reportExportError(platform::RuntimeError(c.error), errors);
        EXPECT_EQ(platform::beepCount, beeps + 1);
        // Messages pile up over the cases, so the newest is the one to compare; the assertion
        // keeps back() from being called on an empty list.
        ASSERT_FALSE(platform::shownMessages.empty());
        EXPECT_EQ(platform::shownMessages.back().text, c.text);
        EXPECT_EQ(platform::shownMessages.back().title, "Quillomark");
        EXPECT_EQ(errors.counted, c.counted);
    }
    // Set by the third case and still set after the different error that follows it.
    EXPECT_TRUE(errors.diskFull);
    EXPECT_TRUE(errors.ended);
}

using Writer = DrawingWriteResult (*)(const std::string&);
const struct {
    const char* name;
    Writer write;
    const char* extension;
} writers[] = {{"DXF", files::writeDxf, ".dxf"}, {"DesignCAD", files::writeDc2, ".dc2"}};

TEST_F(CadExport, ADrawingOfOnlyItsOutlineWritesNoFileAndShowsNothing) {
    for (const auto& w : writers) {
        SCOPED_TRACE(w.name);
        // SetUp runs once per test, not once per writer; without this the second export would be
        // checked against the first one's messages.
        restart();
        qmtest::layOutline();
        store::recountUsedRows();
        EXPECT_EQ(w.write(std::string("empty") + w.extension), DrawingWriteResult::nothingToWrite);
        EXPECT_TRUE(platform::listFolder(dir, "*").empty());
        EXPECT_TRUE(commands::commandTexts.empty());
        EXPECT_TRUE(platform::shownMessages.empty());
        EXPECT_TRUE(startup::userMessageCalls.empty());
    }
}

TEST_F(CadExport, AFileThatCannotBeWrittenIsReportedAndTheOlderFileStays) {
    const struct {
        const char* what;
        // The 300 letters of the first case exceed the 255 bytes that common file systems allow
        // for one name.
        std::string name; // in the test's folder
        const char* report;
    } cases[] = {
        {"a name too long for the file system", std::string(300, 'n'), "bad name"},
        {"a folder that does not exist", "nowhere/sign", "export error 76  Path not found"},
    };
    for (const auto& w : writers) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(w.name) + ": " + c.what);
            restart();
            // A figure besides the outline is needed, or the export would end with nothingToWrite
            // before it tried the name.
            qmtest::layFrame();
            EXPECT_EQ(w.write(c.name + w.extension), DrawingWriteResult::failed);
            ASSERT_FALSE(platform::shownMessages.empty());
            EXPECT_EQ(platform::shownMessages.front().text, c.report);
            EXPECT_FALSE(reportedAsWritten());
            EXPECT_TRUE(platform::listFolder(dir, "*").empty());
        }
    }
}

TEST_F(CadExport, OnAFullDiskTheOlderFilesStayAndNothingIsReportedAsWritten) {
    for (const auto& w : writers) {
        SCOPED_TRACE(w.name);
        restart();
        // Adding 1 skips the extension's dot, giving full-dxf and full-dc2, a folder for each
        // writer.
        const std::string folder = std::string("full-") + (w.extension + 1);
        // The older files are written after the disk is set up and before it is filled, so that
        // they lie on it whole when the export runs out of room.
        qmtest::FullDisk disk(dir + "/" + folder);
        const std::string path = folder + "/sign" + w.extension;
        writeFile(path, "exported before");
        writeFile(folder + "/sign.lin", "overlay exported before");
        if (!disk.fill()) GTEST_SKIP() << "this machine can neither mount a small file system nor limit file sizes";
        // About 10,000 points: more text than the disk holds.
        qmtest::layOutline();
        // Each polyline takes 101 rows, a marker and 100 points. Starting at row 7, after the
        // outline, the last marker lands on row 9905: 99 polylines, 9,900 points.
        for (int32_t r = 7; r < 10000; r += 101) {
            store::drawingRows[static_cast<size_t>(r)] = Row{-2, 100};
            for (int i = 1; i <= 100; ++i)
                store::drawingRows[static_cast<size_t>(r + i)] = Row{static_cast<float>(10 + i), 10.5f + r % 500};
        }
        store::recountUsedRows();
        putRows(store::overlayRows, 1, {{-2, 2}, {20, 10}, {30, 10}, {-2, 2}, {40, 10}, {50, 10}});
        store::recountOverlayRows();

        const DrawingWriteResult result = w.write(path);
        // Released only once the export has met the full disk; the checks below read the folder
        // afterwards.
        disk.release();

        EXPECT_EQ(result, DrawingWriteResult::failed);
        EXPECT_FALSE(reportedAsWritten());
        EXPECT_EQ(qmtest::readBytes(dir + "/" + path), "exported before");
        // The two are the older drawing file and sign.lin.
        EXPECT_EQ(platform::listFolder(dir + "/" + folder, "*").size(), 2u); // no temporary file is left
        // Where only file sizes are limited, the number and wording of the messages are left
        // unchecked.
        if (disk.mounted()) {
            // A full disk ends the export at once: the overlay file is not touched either.
            ASSERT_EQ(platform::shownMessages.size(), 1u);
            EXPECT_EQ(platform::shownMessages[0].text, "disk full");
            EXPECT_EQ(qmtest::readBytes(dir + "/" + folder + "/sign.lin"), "overlay exported before");
        }
    }
}

// ---- The DesignCAD export's errors and its overlay file

TEST_F(CadExport, AnErrorBeforeTheOverlayFileLeavesItEmpty) {
    qmtest::layFrame();
    // Two overlay polylines, so an empty sign.lin cannot come from an empty overlay.
    putRows(store::overlayRows, 1, {{-2, 2}, {20, 10}, {30, 10}, {-2, 2}, {40, 10}, {50, 10}});
    store::recountOverlayRows();
    std::filesystem::create_directory(dir + "/sign.dc2"); // the drawing's file cannot take that name

    EXPECT_EQ(files::writeDc2("sign.dc2"), DrawingWriteResult::failed);
    ASSERT_EQ(platform::shownMessages.size(), 1u);
    EXPECT_EQ(platform::shownMessages[0].text.rfind("export error", 0), 0u);
    EXPECT_EQ(qmtest::readBytes(dir + "/sign.lin"), "");
    EXPECT_FALSE(reportedAsWritten());
}

TEST_F(CadExport, TheThirdErrorEndsTheDesignCadExport) {
    qmtest::layFrame();
    // Three overlay segments longer than any segment can be: each one an error.
    for (int32_t at : {1, 500, 1000}) {
        // The blocks cover rows 1 to 401, 500 to 900 and 1000 to 1400, so none overwrites another
        // and each gives its own error.
        store::overlayRows[static_cast<size_t>(at)] = Row{-2, 400};
        for (int i = 1; i <= 400; ++i) store::overlayRows[static_cast<size_t>(at + i)] = Row{10, 10};
    }
    store::recountOverlayRows();
    writeFile("sign.lin", "overlay exported before");

    EXPECT_EQ(files::writeDc2(dir + "/sign.dc2"), DrawingWriteResult::failed);
    ASSERT_EQ(platform::shownMessages.size(), 3u); // three error boxes; the closing note is the dialog's
    for (int k = 0; k < 3; ++k) EXPECT_EQ(platform::shownMessages[k].text, "export error 9  Subscript out of range");
    // The closing note goes through the user messages, so it is counted apart from the three error
    // boxes.
    ASSERT_EQ(startup::userMessageCalls.size(), 1u);
    EXPECT_EQ(startup::userMessageCalls[0].text, "File output stopped\r\n" + dir + "/sign.dc2");
    EXPECT_EQ(std::count(commands::commandTexts.begin(), commands::commandTexts.end(), "File output stopped"), 1);
    // Unlike the failure before the overlay file, which leaves sign.lin empty, errors in the
    // overlay's own segments keep the older one.
    EXPECT_EQ(qmtest::readBytes(dir + "/sign.lin"), "overlay exported before");
}

} // namespace
