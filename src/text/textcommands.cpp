#include "text/textcommands.h"

namespace text {

void typeTextInDrawing() {}

void convertTextToFigures() {}

} // namespace text
