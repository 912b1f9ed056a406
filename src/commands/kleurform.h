// The colour chooser kleurform: a small modeless dialog in which the user mixes a colour as red,
// green and blue or as cyan, magenta and yellow, or chooses no colour, for the text being edited
// in the text dialog, the own (pipette) colour or the selection. Its controls are plain state
// here with their handlers; the window (colourchooserform.h) shows them and runs the handlers.
// It is loaded once and kept, hidden between uses; its colour model carries over.
#pragma once

#include "shared/mainwindowstate.h"

#include <array>
#include <cstdint>

namespace startup::kleurform {

constexpr int16_t kleurformId = 15;
enum ColourTarget : int16_t { targetText = 0, targetOwnColour = 1, targetSelection = 2 };
enum ColourModel : int16_t { modelRgb = 0, modelCmy = 1 };

struct SliderControl : commands::ControlState {
    int32_t value = 0; // 0 to 255
};

extern bool loaded;
extern bool visible;
// The form's place in twips.
extern float left, top;
// red + 256 * green + 65536 * blue, or -1 for no colour.
extern int32_t newColour;
extern int16_t colourTarget;
// The colour model list: "RGB" (entry 0) and "CMY" (entry 1).
extern commands::ListControl Combo1;
// Red, green and blue (or cyan, magenta and yellow): sliders, number boxes, labels.
extern std::array<SliderControl, 3> scrolls;         // Redscroll, greenscroll, bluescroll
extern std::array<commands::ControlState, 3> texts;  // redtext, greentext, bluetext
extern std::array<commands::ControlState, 3> labels; // Redlabel, greenlabel, bluelabel
// The colour the target had when the chooser opened, and the colour being mixed; each hidden
// while its colour is -1 (a crossed box shows through then).
extern commands::ControlState currentcolorbox, newcolorbox;
extern commands::ControlState whatislabel, pipetbox;
extern commands::ControlState okbutton, annuleerbutton, geenkleurbutton;

// The window, when there is one: shows the state on its controls, brings itself up or hides.
struct WindowHooks {
    void (*showState)() = nullptr;
};
extern WindowHooks windowHooks;

void resetKleurform();

// Command 2122 and the text dialog: loads the chooser when it is not loaded, shows it and
// activates it.
void show();
// The text dialog's closing: hides the chooser, which stays loaded.
void hide();

// The form's events.
void Form_Load();
void Form_Activate();
void Form_GotFocus();
void Form_KeyDown(int16_t keyCode);
// The close box: false while the chooser is active (it is then hidden as by cancel and stays
// loaded); true while the program exits.
bool Form_QueryUnload();
void Combo1_Click();
// A slider moved (by the user or by code): its number box and the new colour follow.
void scroll_Change(int which);
void text_LostFocus(int which);
void geenkleurbutton_Click();
void okbutton_Click();
void annuleerbutton_Click();

// Puts newColour into the sliders.
void colourToSliders();
// Takes newColour from the sliders and shows it.
void syncColourTexts();

// Setting controls as a user does, with the events that follow.
void setSliderValue(int which, int32_t value); // the change runs when the value differs
void setModel(int16_t model);                  // a choice in Combo1 runs its click

} // namespace startup::kleurform
