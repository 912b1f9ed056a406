// The main window's layout: one routine places every control from the client size, the
// screen's density and the five bar flags; the small handlers that close and open the bars;
// the unit list; and the tool-bar colour. Everything here works on the plain state of
// mainwindowstate.h and toolbarcontrols.h, so it runs the same with or without a screen.
#pragma once

#include "shared/mainwindowstate.h"

#include <cstdint>
#include <string>
#include <vector>

namespace commands {

// The height in pixels of 240 twips (1/6 inch) on the screen, as the last layout measured it:
// 16 at 96 dots per inch, 20 at 120.
extern int16_t unitHeight;
// Until the canvas first changes its size after the load: that layout fits the drawing to the
// new canvas when the view still stands as fitted.
extern bool refitPending;

void resetMainWindowLayout();

// Sets unitHeight and twipsPerPixel for screenDpi.
void measureScreen();

// Twips per pixel for a unitHeight: 15 at 16 and the straight line through 15 at 16 and 12 at
// 20 elsewhere; where that line reaches 0 or below (unitHeight 36 and up) 1440 / dpi.
float twipsPerPixelFor(int16_t unitHeight, float dpi);

// What kind of control a place of the window is, for the window class that shows it.
enum class ControlKind : uint8_t {
    frame,          // holds other controls, placed in twips
    pictureBox,     // a box with a background, a border, maybe a picture
    label,          // a caption
    horizontalScroll,
    verticalScroll,
    dropDownList,
    canvas,         // tekeningPlace: platform::tekening
    xRulerBox,      // xlineaalboxPlace: render::xlineaalbox
    yRulerBox,      // ylineaalboxPlace: render::ylineaalbox
};

// One control of the main window: its name (arrays as "name(i)"), its state, its kind, the
// frame it lies in ("" the window itself), and its design place in twips.
struct NamedControl {
    std::string name;
    ControlState* control;
    ControlKind kind;
    std::string frame;
    int32_t left, top, width, height;
};
// Every control, in the order the window stacks them (the first lowest).
const std::vector<NamedControl>& mainWindowControls();
// The control of that name; nullptr when there is none.
const NamedControl* findMainWindowControl(const std::string& name);

// Puts every control at its design place: twips inside frames, and on the window itself the
// twips converted to pixels at tpp twips per pixel.
void placeDesignControls(float tpp);

// Quillomark.Form_Resize: lays the window out, or, while a command runs (the point-editing menu
// is disabled) and resizeMode is not -1, only holds the window's size and state.
void Form_Resize();

// Sets the window's outer width or height (twips) or its state. A change lays the window out
// again at once, before the call returns, as the platform's Resize event does; a value the
// window already has changes nothing.
void setMainWindowWidth(float width);
void setMainWindowHeight(float height);
void setMainWindowState(int16_t state);

// The bar handlers: each sets its flags, redrawPending -1, and lays the window out.
void closextoolbutton_Click();
void closextooltextbutton_Click();
void closeytoolbutton_Click();
void openxtoolbutton_Click();
void openytoolbutton_Click();
void openlineaalboxbutton_Click();
void togglescrollsbutton_Click();

// The unit list: applies the chosen entry's unit; the window is laid out at the next layout.
void cmlistbox_Click();
// Selects entry index of the unit list in code, which runs its click as a user's choice does;
// an index outside its entries raises error 380.
void setUnitListIndex(int16_t index);

// Gives the tool bars, their buttons and labels and the palette's frame and buttons the
// background toolbarBackColour.
void zetbackkleur();

} // namespace commands
