// The text commands as the command table starts them: typing a text into the drawing and
// turning selected texts into figures. For now each call is only recorded; they follow with
// the text engine.
#pragma once

#include <string>
#include <vector>

namespace text {

extern std::vector<std::string> textCommandCalls; // "typeTextInDrawing", "convertTextToFigures"

void resetTextCommands();

// Interactive text entry at the mouse position; records its own undo step.
void typeTextInDrawing();
void convertTextToFigures();

} // namespace text
