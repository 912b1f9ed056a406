#include "text/textcommands.h"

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

} // namespace text
