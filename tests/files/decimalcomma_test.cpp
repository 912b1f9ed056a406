// The demo drawing written on a desktop with a decimal comma (LC_NUMERIC de_DE.UTF-8, as Qt's
// application object sets it from such a desktop's LANG): the DXF and DesignCAD exports and a
// save are byte for byte the files the C locale writes, and the saved file reopens row for row.
#include "files/dc2writer.h"
#include "files/drawingfile.h"
#include "files/dxfwriter.h"
#include "files/newdrawing.h"
#include "files/opendrawing.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "startup/mainwindowload.h"
#include "store/drawingrows.h"
#include "support/decimalcomma.h"
#include "support/testenv.h"

#include <functional>
#include <string>
#include <vector>

namespace {

class DecimalComma : public qmtest::QmTest {
  protected:
    void SetUp() override {
        QmTest::SetUp();
        copyShippedTextsAndMenus();
        commands::loadMainWindow();
        platform::fixClock({2026, 3, 5, 14, 7, 9});
    }
    static void reopen(const std::string& path) {
        store::newDrawing(0);
        files::loadMode = 1;
        files::getfile(path);
    }
    // The demo drawing opened afresh, written by write as folder/demo.ext (the drawing file holds
    // its name); the file's bytes.
    std::string written(const std::string& folder, const std::string& ext,
                        const std::function<void(const std::string&)>& write) {
        reopen(std::string(QM_SOURCE_ROOT) + "/data/demo.qlo");
        platform::makeFolder(dir + "/" + folder);
        const std::string path = dir + "/" + folder + "/demo" + ext;
        write(path);
        return platform::readWholeFile(path);
    }
};

TEST_F(DecimalComma, ExportsAndASaveOfTheDemoDrawingAreTheCLocalesBytes) {
    using files::DrawingWriteResult;
    const struct {
        const char* ext;
        std::function<void(const std::string&)> write;
    } writers[] = {
        {".dxf", [](const std::string& p) { ASSERT_EQ(files::writeDxf(p), DrawingWriteResult::written); }},
        {".dc2", [](const std::string& p) { ASSERT_EQ(files::writeDc2(p), DrawingWriteResult::written); }},
        {".qlo", [](const std::string& p) {
             std::string path = p;
             ASSERT_EQ(files::writeDrawingFile(path), DrawingWriteResult::written);
         }},
    };
    std::vector<std::string> inC;
    for (const auto& w : writers) inC.push_back(written("c", w.ext, w.write));
    // Decimal numbers in the texts the locale would have changed.
    EXPECT_NE(inC[0].find(".5"), std::string::npos);

    std::vector<store::Row> reopened;
    {
        qmtest::DecimalComma comma;
        if (!comma.active()) GTEST_SKIP() << qmtest::DecimalComma::missing;
        for (size_t k = 0; k < std::size(writers); ++k) {
            SCOPED_TRACE(writers[k].ext);
            EXPECT_EQ(written("comma", writers[k].ext, writers[k].write), inC[k]);
        }
        reopen(dir + "/comma/demo.qlo");
        reopened.assign(store::drawingRows.begin(), store::drawingRows.begin() + store::MAXPOINTER + 1);
    }
    // The save reopens as the C locale's save reopens.
    reopen(dir + "/c/demo.qlo");
    ASSERT_EQ(store::MAXPOINTER + 1, static_cast<int32_t>(reopened.size()));
    for (size_t r = 0; r < reopened.size(); ++r) {
        EXPECT_EQ(store::drawingRows[r].x, reopened[r].x) << r;
        EXPECT_EQ(store::drawingRows[r].y, reopened[r].y) << r;
    }
}

} // namespace
