// The XOR preview of the selection while its frame is dragged: moved by the mouse offset or
// scaled by a frame handle. Drawing the same preview twice leaves the canvas as it was.
#pragma once

#include <cstdint>

namespace edit {

// Set by a drag on exactly one one-line text block: -1 and the text's arc angle (degrees), so
// that the preview adds the arc guide; 0 when no such drag runs. text::rotationSin and
// text::rotationCos then hold the text's rotation.
extern int16_t oneTextSelected;
extern float oneTextArcAngle;

void resetDragPreview();

// At the start of a drag: when the selection is exactly one text block whose text has one line,
// oneTextSelected = -1, oneTextArcAngle = its round, rotationSin and rotationCos from its rotation,
// and its text-line index is returned; else oneTextSelected = 0 and 0 is returned.
int32_t noteOneLineTextSelection();

// The preview for handle 1 (moved by (dx, dy) canvas pixels) or a frame handle 2..9 (scaled;
// ctrlFlag 200 scales a corner about the centre). Up to 1,200 selected rows every segment is
// drawn; up to 6,000 lines show one pixel per point and text blocks in full; above that one pixel
// per segment. Texts show as their box and baselines. The canvas's draw mode and viewMode come
// back as they were.
void drawScaleDragPreview(int16_t handle, int16_t ctrlFlag, float dx, float dy);

// The same preview of the selection turned by angle radians (clockwise on the canvas) about
// (centreX, centreY) in drawing units; a lone one-line text on an arc adds its arc guides.
void drawRotateDragPreview(float centreX, float centreY, float angle);

} // namespace edit
