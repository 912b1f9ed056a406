// The outline command's distance entry: Enter takes the default, typed digits a length in the
// display unit, and the mouse a distance along the normal of the first selected figure's point
// nearest to the pick, all under a live XOR preview of that figure's offset.
#pragma once

#include <array>
#include <cstdint>

namespace edit {

// One preview point in canvas pixels and the bearing (on canvas coordinates) of the step to the
// next one; the last point repeats the bearing of the step before it.
struct PreviewPoint {
    float x = 0.0f;
    float y = 0.0f;
    float bearing = 0.0f;
};
constexpr int32_t previewBufFirst = -2, previewBufLast = 300;
// At most this many points (indices 0..149) are used.
constexpr int16_t previewPointsMax = 150;
extern std::array<PreviewPoint, previewBufLast - previewBufFirst + 1> previewBuf;

void resetOutlineDistance();

// Checked access by the table's own numbers -2..300; others raise error 9.
PreviewPoint& previewPoint(int32_t i);

// The signed outline distance in drawing units (negative: to the right of the direction of
// travel); 0 when the user pressed Esc. Reads the first selection entry, pickX/pickY and
// pickedRow; leaves figStart and figEnd on the first selected figure and the cursor where it
// was last placed. The caller sets the XOR pen and a view mode of 0 around it.
void askOutlineDistance(float& distance);

// Fills previewBuf from the figure figStart..figEnd under the current view, from the segment
// holding pickedRow when that lies in the figure; lastIndex = index of the last point.
void flattenFigureForPreview(int16_t& lastIndex);

// The preview point 0..lastIndex nearest to (pickX, pickY) by |dx| + |dy|, the first of equals.
void findNearestCapturedPoint(int16_t lastIndex, int16_t& index);

// XOR-draws the preview points' steps, each shifted by distance canvas pixels along its own
// normal and linked end to start; drawn twice with the same values it is gone.
void drawOutlinePreview(float distance, int16_t lastIndex);

} // namespace edit
