// What the DXF import's tests share: DXF texts built from groups, and a fixture that imports a
// text as a new drawing and reads back the temporary drawing file's figures and the closing
// message.
#pragma once

#include "files/drawingfileimage.h"
#include "files/mergeplacement.h"
#include "files/opendrawing.h"
#include "import/cad/dxfentities.h"
#include "import/cad/dxfimport.h"
#include "import/cad/dxftempfile.h"
#include "import/cad/importcommand.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "render/bitmapoverlay.h"
#include "shared/drawingname.h"
#include "shared/languagetexts.h"
#include "shared/view.h"
#include "store/drawingrows.h"
#include "store/finders.h"
#include "store/segmentbuffer.h"
#include "support/testenv.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace qmtest::dxf {

// A DXF text from groups (code, value), each written as a right-aligned code line and a value
// line.
struct Group {
    int code;
    std::string value;
};
inline std::string groups(const std::vector<Group>& gs) {
    std::string out;
    for (const Group& g : gs) {
        char code[16];
        std::snprintf(code, sizeof code, "%3d", g.code);
        out += std::string(code) + "\n" + g.value + "\n";
    }
    return out;
}
inline std::string num(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.10g", v);
    return buf;
}
inline std::string section(const std::string& name, const std::string& body) {
    return groups({{0, "SECTION"}, {2, name}}) + body + groups({{0, "ENDSEC"}});
}
inline std::string entities(const std::string& body) {
    return section("ENTITIES", body) + groups({{0, "EOF"}});
}
inline std::string header(double x1, double y1, double x2, double y2) {
    return section("HEADER", groups({{9, "$EXTMIN"}, {10, num(x1)}, {20, num(y1)}, {30, "0"},
                                     {9, "$EXTMAX"}, {10, num(x2)}, {20, num(y2)}, {30, "0"}}));
}
inline std::string tables() {
    return section("TABLES", groups({{0, "TABLE"}, {2, "LAYER"}, {0, "ENDTAB"}}));
}
inline std::string line(double x1, double y1, double x2, double y2) {
    return groups({{0, "LINE"}, {8, "0"}, {10, num(x1)}, {20, num(y1)}, {30, "0"}, {11, num(x2)}, {21, num(y2)},
                   {31, "0"}});
}

inline bool near(float a, double b) {
    return std::fabs(a - b) <= 1e-3 * std::max(1.0, std::fabs(b));
}

// The figures of a temporary drawing file after its reserved rows: each marker with its points.
inline std::vector<std::vector<FileRow>> figures(const DrawingFileImage& f) {
    std::vector<FileRow> rows = f.foreground;
    for (const auto& b : f.blocks)
        rows.insert(rows.end(), b.rows.begin(), b.rows.end());
    std::vector<std::vector<FileRow>> out;
    for (size_t k = 7; k < rows.size();) {
        const auto n = static_cast<size_t>(rows[k].y);
        out.emplace_back(rows.begin() + static_cast<long>(k), rows.begin() + static_cast<long>(k + n + 1));
        k += n + 1;
    }
    return out;
}

// Whether each figure of the drawing from row 7 is closed, the figures found as the program finds
// them (segments that join end to start).
inline std::vector<bool> figuresClosed() {
    std::vector<bool> closed;
    store::recountUsedRows();
    for (int32_t row = 7; row <= store::MAXPOINTER;) {
        store::curRow = row;
        store::findFigureFromStart();
        if (store::figStart == 0 || store::figEnd <= 0) break;
        closed.push_back(store::isFigureClosed());
        row = store::figEnd + 1;
    }
    return closed;
}

// A segment of the drawing from row 7 on: its marker and its points in the DXF file's units.
struct DrawingFigure {
    store::Row marker;
    std::vector<std::pair<double, double>> points;
};

// The drawing's segments after a DXF file was imported as a new drawing, their points taken
// back to the file's units: through the drawing's unit (the file declares one unit a millimetre,
// 0.1 cm) and the moves the plate's fits made (which the bitmap origin, 0 at the start, follows
// as well when there is no bitmap), plus the import's origin.
inline std::vector<DrawingFigure> drawingFiguresInDxfUnits() {
    store::recountUsedRows();
    const double perUnit = static_cast<double>(store::unitCm) / 0.1;
    const double moveX = render::bitmapOriginX, moveY = render::bitmapOriginY;
    std::vector<DrawingFigure> out;
    for (int32_t row = store::firstFigureRow; row < store::MAXPOINTER;) {
        const store::Row m = store::drawingRows.at(static_cast<size_t>(row));
        if (m.x >= 0.0f) {
            ++row;
            continue;
        }
        const auto n = static_cast<int32_t>(m.y);
        DrawingFigure f{m, {}};
        for (int32_t k = 1; k <= n; ++k) {
            const store::Row p = store::drawingRows.at(static_cast<size_t>(row + k));
            f.points.emplace_back((p.x - moveX) * perUnit + cad::dxfOriginX, (p.y - moveY) * perUnit + cad::dxfOriginY);
        }
        out.push_back(std::move(f));
        row += n + 1;
    }
    return out;
}

// The DXF file at path through the import command, as a new drawing: loaded and chained.
inline void importThroughTheCommand(const std::string& path) {
    files::selectedFilePath = path;
    cad::importTypeIndex = 6;
    files::loadMode = 1;
    files::addToDrawing = 0;
    int16_t result = 1;
    cad::importFileCommand(result);
}

class DxfImportTest : public QmTest {
  protected:
    void SetUp() override {
        QmTest::SetUp();
        closingTexts();
        platform::tekening.reset(640, 480);
        render::canvasWidth = 640;
        render::canvasHeight = 480;
        cad::resetDxfImportState();
    }
    // The texts of the closing message, as the shipped language file has them.
    static void closingTexts() {
        startup::languageTexts.at(180) = "Reading file";
        startup::languageTexts.at(725) = "finished";
        startup::languageTexts.at(859) = " stopped";
    }
    static void restart() {
        startState();
        closingTexts();
    }
    // Imports the text as a new drawing from a file of that name; the temporary file read back.
    // writeAs: where the file lies in the test's folder, when the path names it otherwise.
    DrawingFileImage import(const std::string& text, const std::string& name = "in.dxf",
                            const std::string& writeAs = "") {
        writeFile(writeAs.empty() ? name : writeAs, text);
        cad::importDxf(name);
        return readDrawingFileAt(dir + "/" + cad::dxfTempFileName);
    }
    static std::string closingMessage() {
        for (const platform::ShownMessage& m : platform::shownMessages)
            if (m.title == "DXF import" && m.text.rfind(startup::languageText(180), 0) == 0) return m.text;
        return "(none)";
    }
};

} // namespace qmtest::dxf
