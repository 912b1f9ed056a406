// The point editor and the drawing tools as the commands start them: the point editor on one
// line, the new-line tool, the nearest-point pick and the measuring tool. For now each call is
// recorded as "name(argument)"; the pick answers with nearestPointAnswer. The tools follow with
// the point editor.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pointedit {

extern std::vector<std::string> pointToolCalls; // every call, oldest first

// What the pick finds: the marker row and the point's index in its segment (the point is row
// row + point + 1), or nothing.
struct NearestPointAnswer {
    bool found = false;
    int32_t row = 0;
    int16_t point = 0;
};
extern NearestPointAnswer nearestPointAnswer;
// What the measuring tool leaves in its result: unchanged (0) or -1 when left without a measure.
extern int16_t measureDistanceReport;

void resetPointTools();

// Starts with the preset key in lastKeyCode (0 none).
void pointEditor();
void newLineTool(int16_t mode);
// The drawing point nearest to (pickX, pickY): sets curRow, curPoint and curType; curType 27
// and a beep when nothing is found.
void pickNearestPoint(int16_t mode);
void measureDistance(int16_t& result);

} // namespace pointedit
