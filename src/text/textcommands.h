// The text commands as the command table starts them: typing a text into the drawing and
// turning selected texts into figures, and the preview drawing of a Bezier of a text's outline.
// For now each command call is only recorded, and the preview's Bezier is a straight line from
// its start to its end; they follow with the text figures.
#pragma once

#include <string>
#include <vector>

namespace text {

extern std::vector<std::string> textCommandCalls; // "typeTextInDrawing", "convertTextToFigures"

void resetTextCommands();

// Interactive text entry at the mouse position; records its own undo step.
void typeTextInDrawing();
void convertTextToFigures();

// The five-point Bezier in segmentBuf points 0 to 4 (the preview's twips) in the text dialog's
// preview picture: its start is plotted and becomes the current position.
void previewBezier();

} // namespace text
