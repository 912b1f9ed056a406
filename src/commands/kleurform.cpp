/*
 * Mixes a colour on three sliders and hands it to the text line, the own colour or the selection.
 * Opening picks the target and its present colour, spreads that colour over the sliders and
 * disables the windows behind. After that a slider change rebuilds newColour from all three
 * sliders. OK stores newColour in the target and then takes the same closing path as cancel.
 * Activation does its work only while activeFormId names another window, so closing has to hand
 * activeFormId on.
 */
#include "commands/kleurform.h"

#include "commands/commandrunner.h"
#include "shared/palette.h"
#include "render/statusbar.h"
#include "shared/selection.h"
#include "platform/canvas.h"
#include "platform/formwindows.h"
#include "platform/vbrules.h"
#include "render/pens.h"
#include "shared/infowindow.h"
#include "shared/languagetexts.h"
#include "text/fontviewform.h"
#include "text/textengine.h"

#include <algorithm>
#include <cmath>

namespace startup::kleurform {

namespace {

using platform::rgb;

constexpr int16_t textTextColour = 262, textOwnColour = 269, textSelectionColour = 254,
                  textSelectionWithoutColour = 256;
constexpr int16_t textOk = 418, textCancel = 32, textNoColour = 251;
constexpr int16_t textDialogId = 13;
constexpr int16_t keyEsc = 27;
// exitProgram puts this value in activeFormId before it unloads the windows; Form_QueryUnload
// tells that exit from a click on the close box by it.
constexpr int16_t exitingFormId = 1000;
constexpr int16_t commandNothing = 0, commandColourSelection = 2111;
// Where the chooser stands: below and right of the text dialog, or of the main window.
constexpr float belowTextDialog = 2500, belowMainWindow = 1800, rightOfMainWindow = 1000;
// A share of the dialog's width: a dialog at left 1000 that is 5000 wide puts the chooser at 1000
// + 0.8 * 5000 = 5000.
constexpr double acrossTextDialog = 0.8;
constexpr int32_t black = 0, white = 0xFFFFFF;

struct LabelLook {
    const char* caption;
    int32_t back, fore;
};
// The order follows the sliders: entry 0 belongs to the lowest byte of the colour, entry 2 to the
// highest.
constexpr std::array<LabelLook, 3> rgbLabels = {
    {{"Red", rgb(255, 0, 0), white}, {"Green", rgb(0, 255, 0), black}, {"Blue", rgb(0, 0, 255), white}}};
constexpr std::array<LabelLook, 3> cmyLabels = {{{"Cyan", rgb(0, 255, 255), black},
                                                 {"Magenta", rgb(255, 0, 255), white},
                                                 {"Yellow", rgb(255, 255, 0), black}}};

// The order of the items must match the ColourModel values, because listIndex is compared with
// them directly.
commands::ListControl colourModels() {
    commands::ListControl c;
    c.items = {"RGB", "CMY"};
    c.listIndex = modelRgb;
    return c;
}

commands::ControlState hiddenControl() {
    commands::ControlState c;
    c.visible = false;
    return c;
}

// Byte 0 is red, 1 green and 2 blue. For 0xFF8040 that gives 0x40 = 64, 0x80 = 128 and 0xFF = 255.
int32_t channel(int32_t colour, int which) {
    return (colour >> (8 * which)) & 0xFF;
}

// A slider's value as the part of the colour it stands for.
int32_t colourPart(int which) {
    const int32_t v = scrolls[static_cast<size_t>(which)].value;
    // In the CMY model a slider holds the complement: cyan at 55 stands for red 200. Any other
    // list index takes the value as it is.
    return Combo1.listIndex == modelCmy ? 255 - v : v;
}

void showState() {
    if (windowHooks.showState) windowHooks.showState();
}

// For "no colour" only the visibility changes; the box keeps its last back colour, so backColour
// means something only while the box is visible.
void showColourBox(commands::ControlState& box, int32_t colour) {
    box.visible = colour != commands::noColour;
    if (box.visible) box.backColour = colour;
}

// A visible text dialog wins over any selection. Without it, an empty selection means the own
// colour and a selection means its figures. This also sets the start colour that Form_Activate
// then shows and spreads over the sliders.
void chooseTarget() {
    if (text::fontviewform::form.visible) {
        const commands::ControlState& dialog = text::fontviewform::form;
        colourTarget = targetText;
        whatislabel.caption = languageText(textTextColour);
        top = static_cast<float>(dialog.top) + belowTextDialog;
        left = static_cast<float>(dialog.left + acrossTextDialog * dialog.width);
        newColour = render::fillColour;
        return;
    }
    top = commands::mainWindowTop + belowMainWindow;
    left = commands::mainWindowLeft + rightOfMainWindow;
    colourTarget = edit::selektet <= 0 ? targetOwnColour : targetSelection;
    if (colourTarget == targetOwnColour) {
        pipetbox.visible = true; // stays shown at later openings
        whatislabel.caption = languageText(textOwnColour);
        newColour = commands::ownColour;
    } else if (commands::linecolbox.visible) {
        whatislabel.caption = languageText(textSelectionColour);
        newColour = commands::linecolbox.backColour;
    } else {
        whatislabel.caption = languageText(textSelectionWithoutColour);
        newColour = commands::noColour;
    }
}

void hideChooser() {
    visible = false;
    showState();
}

} // namespace

bool loaded = false;
bool visible = false;
float left = 0, top = 0;
int32_t newColour = commands::noColour;
int16_t colourTarget = targetText;
commands::ListControl Combo1 = colourModels();
std::array<SliderControl, 3> scrolls;
std::array<commands::ControlState, 3> texts;
std::array<commands::ControlState, 3> labels;
commands::ControlState currentcolorbox, newcolorbox;
commands::ControlState whatislabel, pipetbox;
commands::ControlState okbutton, annuleerbutton, geenkleurbutton;
WindowHooks windowHooks;

// Clears the window hook as well, so a window that is to follow the state afterwards has to set it
// again.
void resetKleurform() {
    loaded = visible = false;
    left = top = 0;
    newColour = commands::noColour;
    colourTarget = targetText;
    Combo1 = colourModels();
    scrolls = {};
    texts = {};
    labels = {};
    currentcolorbox = newcolorbox = whatislabel = okbutton = annuleerbutton = geenkleurbutton = {};
    pipetbox = hiddenControl();
    windowHooks = {};
}

// A call while the chooser is already active leaves the mix alone, since Form_Activate returns at
// once; otherwise the target and the start colour are chosen afresh.
void show() {
    if (!loaded) Form_Load();
    visible = true;
    Form_Activate();
    showState();
}

void hide() {
    hideChooser();
}

void Form_Load() {
    loaded = true;
    colourTarget = targetText;
    pipetbox.visible = false;
    Combo1 = colourModels();
    okbutton.caption = languageText(textOk);
    annuleerbutton.caption = languageText(textCancel);
    geenkleurbutton.caption = languageText(textNoColour);
    // Fills the three labels for RGB and brings the sliders and number boxes in line with
    // newColour.
    Combo1_Click();
}

void Form_Activate() {
    if (commands::activeFormId == kleurformId) return; // only coming back to the front
    commands::activeFormId = kleurformId;
    commands::setMainWindowEnabled(false);
    platform::setFormWindowEnabled(textDialogId, false);
    text::fontviewform::form.enabled = false;
    chooseTarget();
    // Set only here, so this box goes on showing the colour from the opening while newcolorbox
    // follows the sliders.
    showColourBox(currentcolorbox, newColour);
    showColourBox(newcolorbox, newColour);
    colourToSliders();
}

void Form_GotFocus() {
    commands::activeFormId = kleurformId;
}

void Form_KeyDown(int16_t keyCode) {
    if (keyCode == keyEsc) annuleerbutton_Click();
}

// With any other window active, the unload is refused and nothing is hidden.
bool Form_QueryUnload() {
    if (commands::activeFormId == exitingFormId) {
        loaded = visible = false;
        return true;
    }
    if (commands::activeFormId == kleurformId) annuleerbutton_Click();
    return false;
}

void Combo1_Click() {
    const std::array<LabelLook, 3>* looks = Combo1.listIndex == modelRgb   ? &rgbLabels
                                            : Combo1.listIndex == modelCmy ? &cmyLabels
                                                                           : nullptr;
    if (looks)
        for (size_t i = 0; i < labels.size(); ++i) {
            labels[i].caption = (*looks)[i].caption;
            labels[i].backColour = (*looks)[i].back;
            labels[i].foreColour = (*looks)[i].fore;
        }
    // A change of model keeps the colour and moves the sliders instead: red 200 stands at 200 in
    // RGB and at 55 in CMY.
    colourToSliders();
}

void colourToSliders() {
    // Kept aside because scroll_Change overwrites newColour, and a start of "no colour" has to be
    // known after the loop.
    const int32_t start = newColour;
    const int32_t v = start == commands::noColour ? 0 : start;
    // All three values are in place before the first scroll_Change, because each of those calls
    // rebuilds newColour from all the sliders; setting them one by one would show mixes of old and
    // new parts.
    if (Combo1.listIndex == modelRgb || Combo1.listIndex == modelCmy)
        for (int i = 0; i < 3; ++i)
            scrolls[static_cast<size_t>(i)].value =
                Combo1.listIndex == modelRgb ? channel(v, i) : 255 - channel(v, i);
    for (int i = 0; i < 3; ++i)
        scroll_Change(i);
    // The loop has turned "no colour" into black, 0; this puts -1 back and hides the box, with the
    // sliders left at black.
    if (start == commands::noColour) {
        newColour = commands::noColour;
        syncColourTexts();
    }
}

// While newColour is -1 the sliders are not read. That is why scroll_Change first writes a real
// colour, which is replaced here at once.
void syncColourTexts() {
    if (newColour == commands::noColour) {
        newcolorbox.visible = false;
        showState();
        return;
    }
    newColour = rgb(colourPart(0), colourPart(1), colourPart(2));
    showColourBox(newcolorbox, newColour);
    showState();
}

void scroll_Change(int which) {
    texts[static_cast<size_t>(which)].caption = vb::strDouble(scrolls[static_cast<size_t>(which)].value);
    newColour = 0; // any colour: a moved slider leaves "no colour"
    syncColourTexts();
}

// The number is held within 0 to 255 and rounded, with a half going to the even side: 300 becomes
// 255 and 126.5 becomes 126. The box is rewritten here because setSliderValue does nothing when
// the slider already has that value.
void text_LostFocus(int which) {
    commands::ControlState& box = texts[static_cast<size_t>(which)];
    const double typed = vb::val(box.caption);
    const int32_t v = static_cast<int32_t>(vb::roundHalfEven(std::clamp(std::isfinite(typed) ? typed : 0.0, 0.0, 255.0)));
    box.caption = vb::strDouble(v);
    setSliderValue(which, v);
    showState();
}

// The sliders stay where they are, so the next move of one brings back a colour made from all
// three.
void geenkleurbutton_Click() {
    newColour = commands::noColour;
    syncColourTexts();
}

void okbutton_Click() {
    // -1 is a marker and not a colour, so it is kept out of the canvas lookup.
    if (newColour != commands::noColour) render::nearestCanvasColour(newColour);
    switch (colourTarget) {
    case targetText:
        text::currentTextLine.colour = newColour;
        // The text line itself keeps -1 for "no colour"; only the box in the dialog shows black
        // for it.
        text::fontviewform::colorbox.backColour = newColour == commands::noColour ? black : newColour;
        break;
    case targetOwnColour:
        commands::ownColour = newColour;
        showColourBox(commands::pipetkleurbox, newColour);
        break;
    default:
        // Set before the command runs, so that the command finds the new colour there.
        commands::currentColour = newColour;
        commands::runCommand(commandColourSelection);
        break;
    }
    annuleerbutton_Click();
}

// Takes nothing back: it hides the chooser and enables what Form_Activate disabled, which is why
// OK can end with it. For a text target the main window is left disabled and the text dialog gets
// the focus.
void annuleerbutton_Click() {
    hideChooser();
    platform::setFormWindowEnabled(textDialogId, true);
    text::fontviewform::form.enabled = true;
    // The window given the focus becomes the active one (the chooser, no longer active, then
    // chooses its target afresh at its next opening).
    if (colourTarget == targetText) {
        commands::activeFormId = textDialogId;
        platform::focusFormWindow(textDialogId);
        return;
    }
    commands::activeFormId = commands::mainFormId;
    commands::setMainWindowEnabled(true);
    commands::runCommand(commandNothing);
    showInfoWindow(); // brings the main window back to the front once hidden again
    hideInfoWindow();
    commands::updateStatusBar();
    commands::showMainWindowState();
    platform::focusFormWindow(commands::mainFormId);
}

// An equal value runs no event, so newColour stays as it was, "no colour" included. The value is
// not limited here; callers keep it within 0 to 255.
void setSliderValue(int which, int32_t value) {
    SliderControl& s = scrolls[static_cast<size_t>(which)];
    if (s.value == value) return;
    s.value = value;
    scroll_Change(which);
}

void setModel(int16_t model) {
    Combo1.listIndex = model;
    Combo1_Click();
}

} // namespace startup::kleurform
