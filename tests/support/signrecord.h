// A text line record of one line in DejaVu Sans, 100 units long, for tests that open the text
// dialogs on a record of their own.
#pragma once

#include "store/textlines.h"

#include <string>

namespace qmtest {

inline text::TextLineRecord signRecord(const std::string& body, float x, float y, float height) {
    text::TextLineRecord r;
    r.fontKind = 1;
    text::stringToFaceName(r, "DejaVu Sans");
    r.weight = 400;
    r.text = body;
    r.origin = r.baseStart = {x, y};
    r.baseEnd = {x + 100, y};
    r.topEnd = r.topEndSlanted = {x + 100, y + height};
    r.x1 = x, r.y1 = y + height, r.x2 = x + 100, r.y2 = y;
    r.height = height;
    r.widthPercent = 100;
    r.interline = 1.7f;
    r.outputMode = 2;
    r.colour = -1;
    return r;
}

} // namespace qmtest
