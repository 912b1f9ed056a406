// Starting a new drawing: the one full reset of the drawing store and the state that hangs on
// it, with a fresh plate sized for the active plotter and the view fitted to it.
#pragma once

#include <cstdint>

namespace store {

// The plate of a plotter set-up whose resolution or width is not above 0: 40,000 steps at 400
// steps per centimetre, the set-up's own defaults (100 cm).
constexpr float defaultPlateCm = 100.0f;

// The active plotter's usable width in centimetres (panelSizeY / plotterResolution); the
// default plate's for a set-up whose resolution or width is not above 0.
float plotterPlateWidthCm();

// Empties the rows, the selection, the text lines and the side tables, lays the work-area
// outline for the plotter's usable width (at most 120 cm once it reaches 130 cm), puts the
// view in colour view fitted to the plate and names the drawing "Untitled.qlo". keepUndo 0
// also empties the undo ring; any other value keeps it.
void newDrawing(int16_t keepUndo);

} // namespace store
