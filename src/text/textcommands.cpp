#include "text/textcommands.h"

#include "store/segmentbuffer.h"
#include "text/fontviewform.h"

namespace text {

std::vector<std::string> textCommandCalls;

void resetTextCommands() {
    textCommandCalls.clear();
}

void typeTextInDrawing() {
    textCommandCalls.emplace_back("typeTextInDrawing");
}

void convertTextToFigures() {
    textCommandCalls.emplace_back("convertTextToFigures");
}

void previewBezier() {
    const store::Row start = store::segmentBuf.at(0), end = store::segmentBuf.at(4);
    fontviewform::outpicturePset(start.x, start.y);
    fontviewform::outpictureLineTo(end.x, end.y);
}

} // namespace text
