// The vectorise dialog scanform ("Vectorise Engine"): where the user turns the bitmap overlay into
// cut lines. It shows the picture reduced in its display box, makes thin strokes thicker, inverts
// a negative, reloads the picture's file, and Make Vectors hands the edges of the black areas to
// the tracer, whose figures land on the overlay in the drawing. Its second layout, Pixelplot,
// turns a grey picture into bands.
//
// The controls are plain state here with their handlers; the window (scanformwindow.h) shows
// them and runs the handlers. The dialog is loaded once and only hidden when it closes, so its
// options and its reload button keep their state from one opening to the next. While it is
// open the main window is disabled; it has no close box: it closes by Cancel or Make Vectors.
//
// Places are in twips from the dialog's top-left corner; the pictures' sizes are in pixels (the
// outer size, with a border of 2 pixels on each side around the drawable picture).
#pragma once

#include "platform/canvas.h"
#include "shared/mainwindowstate.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace trace {

// Set to 0 before the dialog opens; 1 once the user or the drawing's capacity stopped a run.
extern int16_t vectoriseAbort;
// 1 while the dialog shows its Pixelplot layout, 0 in the Vectorise layout and while closed.
extern int16_t pixelplotMode;
// -1 while contours are traced (Make Vectors of the Vectorise layout), else 0.
extern int16_t vectoriseRunning;
// Bitmap pixels per pixel of the display box, and per pixel of the grey preview (1 in the
// Vectorise layout).
extern float displayScale;
extern float greyPreviewScale;

// A position as a whole pixel (nearest, a half to the even one), held inside the 32-bit range
// (outside every picture there).
int32_t nearestPixel(double v);

namespace scanform {

constexpr int16_t scanformId = 14;

// A picture of the dialog: its place (twips), its outer size (pixels) and the drawable picture.
struct PictureControl : commands::ControlState {
    platform::Canvas picture{1, 1};
    // The width a progress bar's steps are counted in (its scale), whatever its pixels.
    float scaleWidth = 1;
};

struct OptionControl : commands::ControlState {
    bool value = false;
};

struct CheckControl : commands::ControlState {
    int16_t value = 0; // 1 ticked
};

// The dialog's pointer and its pictures' pointers.
enum class Pointer : int16_t { arrow, hourglass, custom };

// A control of the caption at its place and size (twips).
commands::ControlState placedControl(const char* caption, float x, float y, float w, float h);

extern bool loaded;
extern bool visible;
extern int32_t shownCount; // showings since the last reset
// The form's outer place and size in twips.
extern float left, top, width, height;
extern Pointer formPointer, displayboxPointer, scanboxPointer;

// The picture at reduced size (the tracer draws its progress here), the grey preview of the
// Pixelplot layout (hidden in the Vectorise layout, whose scan bitmap is trace::scanBitmap),
// and the two progress bars.
extern PictureControl displaybox, scanbox, scanprogress, scanprogress2;
extern commands::ControlState commlabel, filenaamlabel, eigenschaplabel, reloadbutton, pixbutton, vecbutton;
// The Vectorise layout's frame and its controls.
extern commands::ControlState vectorframe, annuleerbutton, thickerbutton, invertbutton, straightframe, smoothframe,
    vectorisebutton;
extern std::array<OptionControl, 4> scanstraightOption; // few, more, normal, many
extern std::array<OptionControl, 4> smoothOption;       // less, normal, more, strong
// The line under the picture's name.
extern commands::LineControl Line1;
// The Pixelplot layout's frame, its Cancel, the grey readout and the preview's caption; the
// frame's other controls are in pixelplotdialog.h.
extern commands::ControlState pixplotframe, annuleerbutton2, intentlabel, Label5;

// The vectoriser's three entries as Make Vectors calls them (contourtrace.h); a test may put its
// own in their place, the reset puts these back.
struct VectoriserEntries {
    void (*loadSettings)();
    void (*traceContours)();
    void (*releaseArrays)();
};
extern VectoriserEntries vectoriser;

// The window, when there is one: shows the state on its controls (and, with repaint, paints
// them at once, for a label changed during a pass); made by makeWindow the first time the
// dialog shows.
struct WindowHooks {
    void (*makeWindow)() = nullptr;
    void (*showState)(bool repaint) = nullptr;
};
extern WindowHooks windowHooks;

void resetScanform();

// Command 7008: loads the dialog when it is not loaded, shows it and activates it.
void show();

// The form's events.
void Form_Load();
// Becoming the active window: the layout, the line count and the preview.
void Form_Activate();
void Form_GotFocus();
void Form_KeyDown(int16_t keyCode);
void Form_KeyUp(int16_t keyCode);
void displaybox_MouseDown();
void displaybox_MouseUp();
// The grey under the cursor (polled relative to the display box) into intentlabel.
void displaybox_MouseMove();
void pixbutton_Click();
void vecbutton_Click();
void reloadbutton_Click();
void annuleerbutton_Click();
void annuleerbutton2_Click();
void thickerbutton_Click();
void invertbutton_Click();
void vectorisebutton_Click();
// Selects one option of a set, as a click on it does.
void scanstraightOption_Click(int index);
void smoothOption_Click(int index);

// Sizes the display box to the bitmap, sets displayScale and greyPreviewScale, and copies the
// reduced bitmap into the display box (Vectorise layout) or measures the automatic grey range
// when no contrast is chosen yet (Pixelplot layout).
void loadBitmapPreview();

// Shows the state on the window (and paints it at once with repaint).
void showState(bool repaint = false);

// Shared by the Make Vectors of both layouts. runTrapped runs the work; a run-time error or want
// of memory in it shows the dialog's failure message, and it answers false. takeBackRun frees
// the rows a failed run wrote from startRow on and puts the used and search ends back, so the
// drawing is as it was. closeDialog hides the dialog (the Vectorise layout next time) and
// giveBackMainWindow hands the input to the main window.
bool runTrapped(const std::function<void()>& work);
void takeBackRun(int32_t startRow, int32_t usedEnd, int32_t searchEnd);
void closeDialog();
void giveBackMainWindow();
// Set by a press on the display box and cleared by the loop that takes it: a click quicker than
// one pass of a polling loop still counts.
extern bool displayboxPressed;

// Progress bars: cleared before a pass; step k of n draws the bar's stroke at k / n of its scale
// width. The bars and the display box are painted at most once per frame of the screen during a
// pass (paintPassPictures) and always at its end (finishPassPictures).
void clearProgress(PictureControl& bar);
void progressStep(PictureControl& bar, int64_t k, int64_t n);
// The two halves of a step: the bar's pixel column that step k of n strokes (none when it
// strokes nothing), and the stroke. A pass of more steps than the bar has pixels strokes only
// the columns its steps reach anew.
std::optional<int32_t> progressPixel(const PictureControl& bar, int64_t k, int64_t n);
void progressStroke(PictureControl& bar, int32_t x);
void paintPassPictures();
void finishPassPictures();

} // namespace scanform

} // namespace trace
