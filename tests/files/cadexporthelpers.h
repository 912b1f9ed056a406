// Helpers the tests of the DXF and DesignCAD exports share: drawings laid out by hand, the
// canvas size that decides the DesignCAD scale, and the lines of a written file.
#pragma once

#include "platform/canvas.h"
#include "platform/files.h"
#include "shared/view.h"
#include "store/drawingrows.h"
#include "store/rowhelpers.h"

#include <gtest/gtest.h>

#include <QString>

#include <filesystem>

#include <initializer_list>
#include <string>
#include <vector>

namespace qmtest {

// Debian's python, where python3-ezdxf lives.
inline QString python() {
    return std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
}

// Lays rows from `first` on and returns the row after them.
inline int32_t lay(int32_t first, std::initializer_list<store::Row> rows) {
    putRows(first, rows);
    return first + static_cast<int32_t>(rows.size());
}

// The plate outline and a rectangle from (2, 2) to (102, 52): with the standard margin of two
// units the compaction's tight fit leaves it where it is and makes the plate 103.9 by 53.9.
// Returns the row after it.
inline int32_t layFrame() {
    layOutline();
    const int32_t after = lay(store::firstFigureRow, {{-2, 5}, {2, 2}, {102, 2}, {102, 52}, {2, 52}, {2, 2}});
    store::recountUsedRows();
    return after;
}

// A canvas of this size, so that the view fitted to the plate has a chosen zoom.
inline void setCanvasSize(int16_t width, int16_t height) {
    platform::tekening.reset(width, height);
    render::canvasWidth = width;
    render::canvasHeight = height;
}

// The lines of a file written with CR LF line ends; a line ended otherwise fails the test.
inline std::vector<std::string> crlfLines(const std::string& path) {
    const std::string bytes = platform::readWholeFile(path);
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < bytes.size()) {
        const size_t end = bytes.find("\r\n", at);
        if (end == std::string::npos) {
            ADD_FAILURE() << "the file's last line has no CR LF: " << bytes.substr(at);
            break;
        }
        const std::string line = bytes.substr(at, end - at);
        if (line.find_first_of("\r\n") != std::string::npos) ADD_FAILURE() << "a line ends without CR LF: " << line;
        lines.push_back(line);
        at = end + 2;
    }
    return lines;
}

} // namespace qmtest
