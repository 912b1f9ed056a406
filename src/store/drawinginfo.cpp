/*
 * Keeps the drawing's two-part comment and empties both parts on reset.
 */
#include "store/drawinginfo.h"

namespace store {

std::array<std::string, 2> drawingComment;

void resetDrawingInfo() {
    drawingComment = {};
}

} // namespace store
