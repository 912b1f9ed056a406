// Text line records of one line in DejaVu Sans or another face, for tests that open the text
// dialogs on a record of their own.
#pragma once

#include "store/textlines.h"

#include <string>

namespace qmtest {

// One line of the body in the face at (x, y), of the height and line spacing, without its
// block's extent.
inline text::TextLineRecord textRecord(const std::string& face, const std::string& body, float x, float y,
                                       float height, float interline) {
    text::TextLineRecord r;
    r.fontKind = 1;
    text::stringToFaceName(r, face);
    r.weight = 400;
    r.text = body;
    r.origin = r.baseStart = {x, y};
    r.height = height;
    r.widthPercent = 100;
    r.interline = interline;
    r.outputMode = 2;
    r.colour = -1;
    return r;
}

// A sign line in DejaVu Sans, 100 units long, with its block's extent.
inline text::TextLineRecord signRecord(const std::string& body, float x, float y, float height) {
    text::TextLineRecord r = textRecord("DejaVu Sans", body, x, y, height, 1.7f);
    r.baseEnd = {x + 100, y};
    r.topEnd = r.topEndSlanted = {x + 100, y + height};
    r.x1 = x, r.y1 = y + height, r.x2 = x + 100, r.y2 = y;
    return r;
}

} // namespace qmtest
