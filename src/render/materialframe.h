// The background of the canvas: the material band as high as the plotter's cutting width,
// with circle marks every 4 cm along both long edges and border lines around it, light grey
// outside that border, and the plate (the work area) in white.
#pragma once

namespace render {

// Paints the whole background from the current view, plate and plotter set-up. A run-time
// error stops it quietly; the view mode, draw mode and fill style are always put back, and
// the pen is left white.
void drawMaterialFrame();

// Draws the band, its marks and border lines and returns, in canvas pixels, the border
// rectangle's left x (0 .. canvas width) and its bottom and top y (0 .. canvas height); its
// right side is the canvas's right edge. A run-time error ends it with the bounds found so far,
// the others keeping the caller's values.
void computeMaterialFrame(float& left, float& bottom, float& top);

} // namespace render
