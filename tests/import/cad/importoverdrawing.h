// A damaged file imported through the import command over a drawing that holds one line, for the
// structured-damage tests of the readers: the command ends with the reader's closing message and
// raises nothing, every row it leaves is a finite number, and when the file is added the line
// is still there.
#pragma once

#include "files/mergeplacement.h"
#include "files/newdrawing.h"
#include "files/opendrawing.h"
#include "import/cad/importcommand.h"
#include "platform/runtimeerror.h"
#include "shared/drawingname.h"
#include "shared/usermessage.h"
#include "store/drawingrows.h"
#include "store/rowhelpers.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace qmtest {

// How far the ends of the drawing's line may move against each other: less than a plotter's step.
inline constexpr float lineTolerance = 0.02f;

// "" when all is well, else what went wrong. closingCaption: the caption of the reader's closing
// message ("" for a reader that shows none). The line may have moved with the drawing (an import
// below or left of the plate moves the drawing up or right) but keeps its length and direction:
// a move too far for a Single to hold the line's points would fold them together. addedScale: the
// placement's size of an added file (0 its true size).
inline std::string importOverADrawing(const std::string& path, int16_t type, bool adding,
                                      const std::string& closingCaption, float addedScale = 300.0f) {
    store::newDrawing(0);
    putRows(7, {{-2, 2}, {5, 6}, {15, 16}});
    store::recountUsedRows();
    files::selectedFilePath = path;
    cad::importTypeIndex = type;
    files::addToDrawing = adding ? 1 : 0;
    files::loadMode = adding ? 2 : 1; // as "Import and add" sets it: the DXF import's load adds by it
    files::importScale = adding ? addedScale : 0.0f;
    files::importOffsetX = files::importOffsetY = -10.0f;
    startup::userMessageCalls.clear();
    try {
        int16_t result = 1;
        cad::importFileCommand(result);
    } catch (const platform::RuntimeError& e) {
        return "error " + std::to_string(e.number()) + " escaped the import command";
    }
    if (!closingCaption.empty()) {
        int closing = 0;
        for (const startup::UserMessageCall& m : startup::userMessageCalls)
            closing += m.caption == closingCaption;
        if (closing != 1) return std::to_string(closing) + " closing messages";
    }
    bool lineKept = false;
    for (int32_t row = 0; row <= store::MAXPUNT; ++row) {
        const store::Row& r = store::drawingRows[static_cast<size_t>(row)];
        if (!std::isfinite(r.x) || !std::isfinite(r.y))
            return "row " + std::to_string(row) + " is not finite";
        if (row > 0) {
            const store::Row& before = store::drawingRows[static_cast<size_t>(row - 1)];
            const float dx = std::fabs(r.x - before.x), dy = std::fabs(r.y - before.y);
            if (std::fabs(dx - 10) < lineTolerance && std::fabs(dy - 10) < lineTolerance) lineKept = true;
        }
    }
    if (adding && !lineKept) return "the drawing's line was lost";
    return "";
}

} // namespace qmtest
