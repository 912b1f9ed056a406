/*
 * Runs the vectorise dialog as plain state plus event handlers: handlers change the controls'
 * fields, then showState passes them to the window through a hook. Showing the dialog loads the
 * captions once, then Form_Activate lays it out for the mode in pixelplotMode and
 * loadBitmapPreview sizes the pictures and sets the scales that turn display pixels into bitmap
 * pixels. Make Vectors builds the edge bitmap, runs the tracer inside runTrapped, and either
 * chains the new figures or takes the written rows back. While vectoriseRunning is -1 the push
 * buttons' handlers and Form_Activate return at once, because the tracer lets window events
 * through.
 */
#include "trace/scanform.h"

#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/events.h"
#include "platform/formwindows.h"
#include "platform/picturefile.h"
#include "platform/runtimeerror.h"
#include "platform/vbrules.h"
#include "platform/files.h"
#include "pointedit/figurechaining.h"
#include "render/bitmapoverlay.h"
#include "render/menustate.h"
#include "render/redraw.h"
#include "render/statusbar.h"
#include "render/undoring.h"
#include "shared/commandhooks.h"
#include "shared/inputstate.h"
#include "shared/languagetexts.h"
#include "shared/messages.h"
#include "shared/scanwindow.h"
#include "store/drawingrows.h"
#include "store/segmentbuffer.h"
#include "trace/edgebitmap.h"
#include "render/pixelplotstate.h"
#include "trace/pixelplotdialog.h"
#include "trace/contourtrace.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

namespace trace {

int16_t vectoriseAbort = 0;
int16_t pixelplotMode = 0;
int16_t vectoriseRunning = 0;
float displayScale = 1;
float greyPreviewScale = 1;

int32_t nearestPixel(double v) {
    const double r = vb::roundHalfEven(v);
    if (!(r > -2147483648.0)) return std::numeric_limits<int32_t>::min();
    if (!(r < 2147483647.0)) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(r);
}

namespace scanform {

commands::ControlState placedControl(const char* caption, float x, float y, float w, float h) {
    commands::ControlState c;
    c.caption = caption;
    c.left = static_cast<int32_t>(x);
    c.top = static_cast<int32_t>(y);
    c.width = static_cast<int32_t>(w);
    c.height = static_cast<int32_t>(h);
    return c;
}

namespace {

using commands::ControlState;
using startup::languageText;

// Language texts of the captions and the status line.
constexpr int16_t textCancel = 32, textVectoriseLayout = 163, textPixelplotLayout = 168, textReload = 142,
                  textToPixelplot = 193, textToVectorise = 191, textVectorising = 153, textThicker = 119,
                  textInvert = 120, textStraightLines = 124, textSmoothing = 128, textMakeVectors = 143,
                  textGreyPicture = 162;
// The entry at index i is the caption of option i, so the order must match the option arrays. Text
// 145 serves both sets as "normal", at index 2 here and at index 1 in the smoothing set.
constexpr std::array<int16_t, 4> textStraightOptions = {135, 136, 145, 138};
constexpr std::array<int16_t, 4> textSmoothOptions = {139, 145, 140, 141};
constexpr int16_t textPreview = 21, textTracing = 118, textGreyRange = 170;
// No area of the picture was black for the edges: nothing was traced.
constexpr int16_t textNoBlackArea = 874;

// The design: the form's size, and where the controls lie (twips).
// The right column is wide enough for its buttons' and check boxes' texts and still ends left of
// the pixelplot's preview.
constexpr float formHeight = 5400, vectoriseWidth = 5520, pixelplotWidth = 9280;
// The column starts at 3840, so it ends at 3840 + 1545 = 5385, just left of the Pixelplot preview
// at 5400. Widening it by more than 15 twips makes the two overlap.
constexpr float rightColumnWidth = 1545;
constexpr float belowMainWindow = 500;
constexpr float rightColumn = 3840;
// The display box at its design size, and the largest side of the picture it shows.
constexpr int32_t designDisplayPixels = 245;
constexpr int32_t displayBorder = 2; // pixels on each side, around the drawable picture
constexpr int32_t progressPixelsHigh = 5;
constexpr int32_t progressColour = platform::rgb(0, 0, 150);
constexpr int32_t white = 0xFFFFFF;
// Values of bitmapEdited. Anything above bitmapShown means the bitmap was changed in the dialog
// and the canvas does not show it yet; bitmapNowShown brings such values back to 1 and -1 back to
// 0.
constexpr int16_t bitmapReloaded = -1, bitmapAsLoaded = 0, bitmapShown = 1;
constexpr int16_t noContrast = 0, allBlack = 255;

// The place is in twips but the size is in pixels and includes the border, so the drawable picture
// is 4 pixels smaller both ways: an outer 249 gives 245. It is kept at 1 pixel or more.
PictureControl picturePlaced(float x, float y, int32_t outerWidth, int32_t outerHeight) {
    PictureControl p;
    p.left = static_cast<int32_t>(x);
    p.top = static_cast<int32_t>(y);
    p.width = outerWidth;
    p.height = outerHeight;
    p.borderStyle = 1;
    p.picture.reset(std::max(1, outerWidth - 2 * displayBorder), std::max(1, outerHeight - 2 * displayBorder));
    p.scaleWidth = static_cast<float>(p.picture.width());
    return p;
}

// Four option buttons in a frame, one of them selected.
std::array<OptionControl, 4> optionSet(const std::array<const char*, 4>& captions, int selected) {
    std::array<OptionControl, 4> set;
    for (size_t i = 0; i < set.size(); ++i) {
        // The cast assigns just the control part of the option, leaving its value to the next
        // line. The tops are 240, 480, 720 and 960, so the last button ends at 1200, inside the
        // frames' height of 1260.
        static_cast<ControlState&>(set[i]) = placedControl(captions[i], 120, 240 + 240 * static_cast<float>(i), 1200, 240);
        set[i].value = static_cast<int>(i) == selected;
    }
    return set;
}

// Gives the controls their places and fallback captions; Form_Load later puts the language texts
// over most of them. Because whole controls are assigned, calling this again also drops changes
// made to their state since.
void designControls() {
    // The display box's design size: 3675 twips = 245 pixels and its border.
    constexpr int32_t designOuter = designDisplayPixels + 2 * displayBorder;
    displaybox = picturePlaced(60, 420, designOuter, designOuter);
    scanbox = picturePlaced(5400, 480, designOuter, designOuter);
    scanbox.visible = false;
    scanprogress = picturePlaced(60, 240, designOuter, progressPixelsHigh + 2 * displayBorder);
    scanprogress2 = picturePlaced(5400, 240, designOuter, progressPixelsHigh + 2 * displayBorder);
    scanprogress2.visible = false;
    eigenschaplabel = placedControl("Create cutting lines around black parts of bitmap", 60, 0, 3735, 240);
    commlabel = placedControl("", 60, 4740, 5250, 240);
    filenaamlabel = placedControl("", 60, 4440, 5250, 240);
    reloadbutton = placedControl("reload bitmap", 60, 4140, 1455, 255);
    pixbutton = placedControl("go to Pixelplot", rightColumn, 0, rightColumnWidth, 495);
    vecbutton = placedControl("go to Vectorise", rightColumn, 0, rightColumnWidth, 495);
    vecbutton.visible = false;
    vectorframe = placedControl("Vectorising", rightColumn, 480, rightColumnWidth, 4455);
    annuleerbutton = placedControl("cancel", 60, 240, 1335, 375);
    thickerbutton = placedControl("make thicker", 60, 675, 1335, 375);
    invertbutton = placedControl("Invert", 60, 1110, 1335, 375);
    straightframe = placedControl("straight lines", 60, 1545, 1335, 1260);
    smoothframe = placedControl("smoothing", 60, 2850, 1335, 1260);
    vectorisebutton = placedControl("Make  Vectors", 60, 4110, 1335, 330);
    scanstraightOption = optionSet({"few", "more", "normal", "many"}, 2);
    smoothOption = optionSet({"less", "normal", "more", "strong"}, 1);
    Line1 = {0, 4680, static_cast<int32_t>(rightColumn), 4680, 0, true};
    // This left edge is provisional: layOut moves the frame onto the Vectorise frame's place when
    // Pixelplot is shown.
    pixplotframe = placedControl("Pixelplot", 9000, 480, rightColumnWidth, 4455);
    pixplotframe.visible = false;
    annuleerbutton2 = placedControl("Cancel", 60, 240, 1335, 375);
    intentlabel = placedControl("..", 1000, 3465, 400, 255);
    Label5 = placedControl("Gray picture for output", 5880, 4560, 3000, 240);
    Label5.visible = false;
}

void setPreviewControlsEnabled(bool on) {
    for (ControlState* c : {&thickerbutton, &invertbutton, &vectorisebutton, &smoothframe, &straightframe})
        c->enabled = on;
}

// The display's drawable size for the picture, both at least 1 pixel; true when landscape.
struct DisplaySize {
    int32_t width, height;
    bool landscape;
};

// Scales the longer side down to 245 pixels at most and does not enlarge a smaller picture. For
// 1000 x 500 the ratio is 2, the outer size 249 x 126.5, rounded to 249 x 126, and the drawable
// size 245 x 122. A 1000 x 1 strip would round to height 0 and is held at 1. A square counts as
// portrait, which gives the same size either way.
DisplaySize displaySizeFor(int32_t pictureWidth, int32_t pictureHeight) {
    const double w = std::max(pictureWidth, 1), h = std::max(pictureHeight, 1);
    const double ratio = w / h;
    DisplaySize d{};
    d.landscape = ratio > 1.0;
    double outerWidth = 0, outerHeight = 0;
    if (d.landscape) {
        const double size = std::min(w, static_cast<double>(designDisplayPixels));
        outerWidth = size + 2 * displayBorder;
        outerHeight = size / ratio + 2 * displayBorder;
    } else {
        const double size = std::min(h, static_cast<double>(designDisplayPixels));
        outerWidth = ratio * size + 2 * displayBorder;
        outerHeight = size + 2 * displayBorder;
    }
    d.width = std::max(1, static_cast<int32_t>(vb::roundHalfEven(outerWidth)) - 2 * displayBorder);
    d.height = std::max(1, static_cast<int32_t>(vb::roundHalfEven(outerHeight)) - 2 * displayBorder);
    return d;
}

void sizePicture(PictureControl& p, int32_t drawableWidth, int32_t drawableHeight) {
    p.width = drawableWidth + 2 * displayBorder;
    p.height = drawableHeight + 2 * displayBorder;
    // A picture that already has the right size is left alone. Pixelplot depends on this:
    // loadBitmapPreview does not copy the bitmap in that layout, so the display box goes on
    // showing the reduced picture drawn in the Vectorise layout.
    if (p.picture.width() != drawableWidth || p.picture.height() != drawableHeight)
        p.picture.reset(drawableWidth, drawableHeight);
}

// Every display pixel takes the bitmap pixel under it.
void copyReducedPicture() {
    platform::Canvas& display = displaybox.picture;
    const platform::Canvas& pic = render::Masterpicture;
    const double s = displayScale;
    for (int32_t i = 0; i <= display.height(); ++i) {
        const int32_t y = nearestPixel(s * i);
        for (int32_t j = 0; j <= display.width(); ++j) {
            const int32_t c = pic.getPixel(nearestPixel(s * j), y);
            // Picks one bitmap pixel without averaging: at a scale of 1000 / 245, about 4.08,
            // display column 10 reads bitmap column 41. Where getPixel answers -1 the display
            // keeps the white background it was cleared to.
            if (c != -1) display.setPixel(j, i, c);
        }
    }
}

// The lightest and darkest grey of the picture sampled at the display's scale, leaving out the
// two outermost display rows and columns on each side.
void measureGreyRange() {
    commlabel.caption = languageText(textGreyRange);
    showState(true);
    clearProgress(scanprogress2);
    // The search starts from the wrong ends, lightest at 0 and darkest at 255, so that the samples
    // pull the two apart. With samples 40, 200 and 90 it ends at 200 and 40.
    pixelWhite = noContrast;
    pixelBlack = allBlack;
    const int32_t w = displaybox.picture.width(), h = displaybox.picture.height();
    const double s = displayScale;
    for (int32_t i = 2; i <= h - 2; ++i) {
        for (int32_t j = 2; j <= w - 2; ++j) {
            const int32_t g = greyAt(nearestPixel(j * s), nearestPixel(i * s));
            if (g > pixelWhite) pixelWhite = static_cast<int16_t>(g);
            if (g < pixelBlack) pixelBlack = static_cast<int16_t>(g);
        }
        progressStep(scanprogress, i, h);
        paintPassPictures();
    }
    // The last rows may not have been painted because of the frame limit, so the pictures are
    // painted once more before the bar is emptied.
    finishPassPictures();
    clearProgress(scanprogress);
}

void layOut() {
    const bool pixelplot = pixelplotMode == 1;
    eigenschaplabel.caption = languageText(pixelplot ? textPixelplotLayout : textVectoriseLayout);
    pixbutton.visible = !pixelplot;
    vecbutton.visible = pixelplot;
    vectorframe.visible = !pixelplot;
    pixplotframe.visible = pixelplot;
    // Both frames share one place and just one of them is visible, so the right column looks the
    // same in either layout.
    if (pixelplot) pixplotframe.left = vectorframe.left;
    scanprogress2.visible = pixelplot;
    Label5.visible = pixelplot;
    width = pixelplot ? pixelplotWidth : vectoriseWidth;
    height = formHeight;
}

// Sets commandRunning to -1 while it lives.
class CommandRunningGuard {
  public:
    CommandRunningGuard() { commands::commandRunning = -1; }
    // Runs when an exception leaves the block too, so the flag cannot stay set. It writes 0 rather
    // than the earlier value, so these guards must not be nested: the inner one would clear the
    // flag for the outer.
    ~CommandRunningGuard() { commands::commandRunning = 0; }
    CommandRunningGuard(const CommandRunningGuard&) = delete;
    CommandRunningGuard& operator=(const CommandRunningGuard&) = delete;
};

// The bitmap changed in the dialog and is shown now. With redraw the canvas is redrawn when it
// does not show the current bitmap yet; without, the caller has just redrawn it.
void bitmapNowShown(bool redraw) {
    bool changed = false;
    // An edited value such as 3 becomes 1, and a reload's -1 becomes 0. Values 0 and 1 stay as
    // they are and cause no redraw.
    if (bitmapEdited > bitmapShown) {
        bitmapEdited = bitmapShown;
        changed = true;
    } else if (bitmapEdited == bitmapReloaded) {
        bitmapEdited = bitmapAsLoaded;
        changed = true;
    }
    if (changed && redraw) render::redrawCanvas();
}

std::string failureText(int number, const std::string& description) {
    return "unexpected error" + vb::strDouble(number) + "  " + description + " in vectorise ,sorry  " +
           startup::crlf + "the drawing is unchanged";
}

// Time of the latest paint of the pass pictures. The throttled and the final paint both go through
// refreshPassPictures, so they share this one limit.
double lastPassPaint = -1.0;
// Where the tracer's output starts (-1 before the settings are read).
int32_t vectoriseStartRow = -1;

// While the tracer runs (it lets the window handle its events) the dialog's buttons wait: only
// the keys reach it, for Esc.
bool tracing() {
    return vectoriseRunning == -1;
}

void refreshPassPictures() {
    for (PictureControl* p : {&displaybox, &scanbox, &scanprogress, &scanprogress2})
        p->picture.refresh();
    lastPassPaint = platform::monotonicSeconds();
}

} // namespace

bool loaded = false;
bool visible = false;
int32_t shownCount = 0;
float left = 0, top = 0, width = vectoriseWidth, height = formHeight;
Pointer formPointer = Pointer::arrow, displayboxPointer = Pointer::arrow, scanboxPointer = Pointer::arrow;
PictureControl displaybox, scanbox, scanprogress, scanprogress2;
ControlState commlabel, filenaamlabel, eigenschaplabel, reloadbutton, pixbutton, vecbutton;
ControlState vectorframe, annuleerbutton, thickerbutton, invertbutton, straightframe, smoothframe, vectorisebutton;
std::array<OptionControl, 4> scanstraightOption;
std::array<OptionControl, 4> smoothOption;
commands::LineControl Line1;
ControlState pixplotframe, annuleerbutton2, intentlabel, Label5;
bool displayboxPressed = false;
VectoriserEntries vectoriser{loadVectoriseSettings, traceAllContours, releaseVectoriseArrays};
WindowHooks windowHooks;

namespace {
// The controls start as designed in the program too, not only after a reset.
const bool controlsDesigned = (designControls(), true);
} // namespace

// An empty failure text stands for success, which works because failureText is never empty. Want
// of memory is given a platform error number so that it reads like other run-time errors.
// Exceptions of other types pass on to the caller. The message box opens after the handlers, once
// the work's stack has been unwound.
bool runTrapped(const std::function<void()>& work) {
    std::string failure;
    try {
        work();
    } catch (const platform::RuntimeError& e) {
        failure = failureText(e.number(), e.description());
    } catch (const std::bad_alloc&) {
        failure = failureText(platform::errOutOfMemory, platform::errorDescription(platform::errOutOfMemory));
    }
    if (failure.empty()) return true;
    platform::messageBox(failure, commands::programTitle, platform::buttonsOk);
    return false;
}

void takeBackRun(int32_t startRow, int32_t usedEnd, int32_t searchEnd) {
    // A start row of -1, left when the run failed before its start was noted, clears no rows; the
    // two ends are put back regardless.
    if (startRow >= store::firstFigureRow) {
        // The last row is held inside the table, and the subtraction is done in signed 64 bits: an
        // empty table then gives -1 and the loop does not run, where an unsigned size would wrap
        // round. With start 100 and curRow 140, rows 100 to 140 are cleared, 41 in all.
        const auto last = static_cast<int32_t>(
            std::min<int64_t>(store::curRow, static_cast<int64_t>(store::drawingRows.size()) - 1));
        for (int32_t r = startRow; r <= last; ++r)
            store::drawingRows[static_cast<size_t>(r)] = store::Row{0.0f, 0.0f};
    }
    store::MAXPOINTER = usedEnd;
    store::MAXZOEK = searchEnd;
}

void closeDialog() {
    // The loaded flag stays set, so the next showing skips Form_Load.
    visible = false;
    pixelplotMode = 0;
    scanBitmap.release();
    showState();
}

void giveBackMainWindow() {
    commands::activeFormId = commands::mainFormId;
    platform::focusFormWindow(commands::mainFormId);
    commands::showMainWindowState();
}

void resetScanform() {
    vectoriseAbort = 0;
    pixelplotMode = 0;
    vectoriseRunning = 0;
    displayScale = greyPreviewScale = 1;
    loaded = visible = false;
    shownCount = 0;
    left = top = 0;
    width = vectoriseWidth;
    height = formHeight;
    formPointer = displayboxPointer = scanboxPointer = Pointer::arrow;
    displayboxPressed = false;
    designControls();
    designPixelplotControls();
    vectoriser = {loadVectoriseSettings, traceAllContours, releaseVectoriseArrays};
    // Cuts the tie to the window: until new hooks are set, show and showState work on the plain
    // state alone.
    windowHooks = {};
    lastPassPaint = -1.0;
}

void show() {
    // Loading comes first so that the place and the captions are there before the window is made.
    // The window is then shown before Form_Activate, whose preview can take a while on a large
    // bitmap.
    if (!loaded) Form_Load();
    if (windowHooks.makeWindow) windowHooks.makeWindow();
    visible = true;
    ++shownCount;
    showState();
    Form_Activate();
}

void showState(bool repaint) {
    if (windowHooks.showState) windowHooks.showState(repaint);
}

void Form_Load() {
    loaded = true;
    pixelplotMode = 0;
    top = commands::mainWindowTop + belowMainWindow;
    left = commands::mainWindowLeft + belowMainWindow;
    eigenschaplabel.caption = languageText(textVectoriseLayout);
    reloadbutton.caption = languageText(textReload);
    // Form_Activate does not turn this button on again, so after a reload or a visit to Pixelplot
    // it stays off while the dialog remains loaded.
    reloadbutton.enabled = true;
    pixbutton.caption = languageText(textToPixelplot);
    vecbutton.caption = languageText(textToVectorise);
    vectorframe.caption = languageText(textVectorising);
    annuleerbutton.caption = languageText(textCancel);
    thickerbutton.caption = languageText(textThicker);
    invertbutton.caption = languageText(textInvert);
    straightframe.caption = languageText(textStraightLines);
    smoothframe.caption = languageText(textSmoothing);
    vectorisebutton.caption = languageText(textMakeVectors);
    for (size_t i = 0; i < 4; ++i) {
        scanstraightOption[i].caption = languageText(textStraightOptions[i]);
        smoothOption[i].caption = languageText(textSmoothOptions[i]);
    }
    annuleerbutton2.caption = languageText(textCancel);
    Label5.caption = languageText(textGreyPicture);
    loadPixelplotCaptions();
}

void Form_Activate() {
    commands::activeFormId = scanformId;
    displayboxPointer = scanboxPointer = Pointer::arrow;
    // The window can be activated in the middle of a trace. Going on would rebuild the preview,
    // which resizes or releases the scan bitmap the tracer is working from.
    if (vectoriseRunning == -1) return;
    layOut();
    // These stay off until loadBitmapPreview turns them on at its end. After a stopped run
    // (vectoriseAbort not 0) no preview is loaded here and they remain off.
    setPreviewControlsEnabled(false);
    showLineCount();
    if (vectoriseAbort == 0) loadBitmapPreview();
    displayboxPointer = scanboxPointer = pixelplotMode == 1 ? Pointer::custom : Pointer::arrow;
    showState();
}

void Form_GotFocus() {
    commands::activeFormId = scanformId;
}

void Form_KeyDown(int16_t keyCode) {
    commands::lastKeyCode = keyCode;
}

// Esc outlives its release, as in the main window: the loops that ask for it look once per
// step, and a quick press would otherwise be gone before they look. They clear it themselves.
void Form_KeyUp(int16_t) {
    if (commands::lastKeyCode != 27) commands::lastKeyCode = 0;
}

void displaybox_MouseDown() {
    commands::mouseButton = 1;
    displayboxPressed = true;
}

void displaybox_MouseUp() {
    commands::mouseButton = 0;
}

void displaybox_MouseMove() {
    // The poll has to come first, because it supplies the mouse position used below. That position
    // is in display pixels: at scale 4, column 30 reads bitmap column 120.
    commands::pollInput(77);
    const int32_t g = greyAt(nearestPixel(static_cast<double>(commands::mouseX) * displayScale),
                             nearestPixel(static_cast<double>(commands::mouseY) * displayScale));
    // An answer of 256 or more is not a grey value; the readout then keeps the last one.
    if (g < 256) {
        intentlabel.caption = std::to_string(g);
        showState();
    }
}

void pixbutton_Click() {
    if (tracing()) return;
    pixelplotMode = 1;
    // Form_Activate has to run before the preview, since it sizes the grey preview box and sets
    // the scales for this layout.
    Form_Activate();
    previewPixelplot();
}

void vecbutton_Click() {
    if (tracing()) return;
    pixelplotMode = 0;
    Form_Activate();
}

void reloadbutton_Click() {
    if (tracing()) return;
    // The picture stays as it is when its file can no longer be read.
    std::string why;
    if (!platform::readPictureFile(render::bitmapPath, render::Masterpicture, why)) {
        commands::showMessage(-1, "The bitmap " + render::bitmapPath + " cannot be loaded again (" + why +
                                      "); it stays as it is.");
        return;
    }
    // Marks the bitmap as reloaded, so that closing the dialog redraws the canvas. This is reached
    // just after a successful read; a failed one leaves the button on for another try.
    bitmapEdited = bitmapReloaded;
    loadBitmapPreview();
    reloadbutton.enabled = false;
    showState();
}

void annuleerbutton_Click() {
    if (tracing()) return;
    // The main window is enabled before the dialog is hidden, as a disabled window cannot take the
    // focus that giveBackMainWindow gives it. Make Vectors keeps the same order.
    commands::setMainWindowEnabled(true);
    closeDialog();
    commands::refreshMenuState();
    bitmapNowShown(true);
    // Cancel takes the top undo state off the stack; Make Vectors leaves it there.
    store::popUndoState();
    giveBackMainWindow();
}

void annuleerbutton2_Click() {
    annuleerbutton_Click();
}

void thickerbutton_Click() {
    if (tracing()) return;
    makeBitmapThicker();
}

void invertbutton_Click() {
    if (tracing()) return;
    invertBitmap();
}

void vectorisebutton_Click() {
    if (tracing()) return;
    const Pointer pointerBefore = formPointer;
    formPointer = Pointer::hourglass;
    showState(true);
    // Noted before any work starts, as these are the ends takeBackRun needs to restore the drawing
    // after a failure.
    const int32_t usedEnd = store::MAXPOINTER, searchEnd = store::MAXZOEK;
    vectoriseStartRow = -1;
    // Whether the edge bitmap held an edge, a black area's.
    bool edgesFound = true;
    const bool ran = runTrapped([&edgesFound] {
        vectoriser.loadSettings();
        // Taken after the settings are loaded and before the first figure is traced. If loading
        // fails the value is still -1 and no rows are cleared.
        vectoriseStartRow = store::curRow;
        buildEdgeBitmap();
        edgesFound = scanBitmapHoldsEdges();
        commlabel.caption = languageText(textTracing);
        showState(true);
        // Set as late as possible: from here on the buttons and Form_Activate are shut out while
        // the tracer handles events.
        vectoriseRunning = -1;
        vectoriser.traceContours();
    });
    // Stands outside the trapped work so that it also runs after a failure; with the flag left at
    // -1 the dialog's buttons would stay dead. The arrays are released on both paths for the same
    // reason.
    vectoriseRunning = 0;
    vectoriser.releaseArrays();
    if (!ran) takeBackRun(vectoriseStartRow, usedEnd, searchEnd);
    setPreviewControlsEnabled(false);
    commands::setMainWindowEnabled(true);
    commlabel.caption = " ";
    formPointer = pointerBefore;
    closeDialog();
    render::redrawCanvas();
    // A failed run added nothing: the drawing stays exactly as it was, unchained figures too.
    if (ran) {
        const CommandRunningGuard running;
        pointedit::chainAllFigures(0);
    }
    commands::refreshMenuState();
    // The canvas was redrawn above, so this just settles the state of the bitmap without a second
    // redraw.
    bitmapNowShown(false);
    commands::updateStatusBar();
    giveBackMainWindow();
    // A grey scan whose shapes are nowhere dark enough traces nothing: the user learns why.
    if (ran && !edgesFound) commands::showMessage(-1, languageText(textNoBlackArea));
}

// Setting every option from the comparison keeps one selected at most. An index outside 0 to 3
// would leave none selected.
void scanstraightOption_Click(int index) {
    for (size_t i = 0; i < scanstraightOption.size(); ++i)
        scanstraightOption[i].value = static_cast<int>(i) == index;
}

void smoothOption_Click(int index) {
    for (size_t i = 0; i < smoothOption.size(); ++i)
        smoothOption[i].value = static_cast<int>(i) == index;
}

void loadBitmapPreview() {
    const platform::Canvas& pic = render::Masterpicture;
    const int32_t w = pic.width(), h = pic.height();
    const bool pixelplot = pixelplotMode == 1;
    commlabel.caption = languageText(textPreview);
    filenaamlabel.caption = platform::shownPath(render::bitmapPath) + "  " + std::to_string(w) + " x " +
                            std::to_string(h) + " pixels";
    if (pixelplot) reloadbutton.enabled = false;
    scanbox.top = displaybox.top;
    scanbox.visible = pixelplot;
    formPointer = Pointer::hourglass;
    showState(true);

    const DisplaySize d = displaySizeFor(w, h);
    sizePicture(displaybox, d.width, d.height);
    // The bars are as wide as the display box, so they are made anew when its width changes.
    for (PictureControl* bar : {&scanprogress, &scanprogress2})
        if (bar->picture.width() != d.width) bar->picture.reset(d.width, progressPixelsHigh);
    const double pw = std::max(w, 1), ph = std::max(h, 1);
    if (!pixelplot) {
        scanBitmap.resize(w, h);
        greyPreviewScale = 1;
        // The scale comes from the longer side, where rounding to whole pixels matters least. For
        // 1000 x 500 shown at 245 x 122 it is 1000 / 245, about 4.08, and this one factor serves
        // both directions.
        displayScale = static_cast<float>(d.landscape ? pw / d.width : ph / d.height);
        scanprogress.scaleWidth = static_cast<float>(d.width);
    } else {
        scanBitmap.release();
        sizePicture(scanbox, d.width, d.height);
        greyPreviewScale = static_cast<float>(d.landscape ? pw / d.width : ph / d.height);
        // Here the width decides whatever the shape, while the grey preview's scale follows the
        // longer side. A 500 x 1000 picture shown at 122 x 245 gives 500 / 122, about 4.10,
        // against 1000 / 245, about 4.08.
        displayScale = static_cast<float>(pw / d.width);
        // A rotated preview swaps the box's sides; the scales above stay those of the unrotated
        // picture.
        if (rotatecheck.value == 1) sizePicture(scanbox, d.height, d.width);
        scanprogress.scaleWidth = static_cast<float>(d.height);
    }
    scanprogress2.scaleWidth = static_cast<float>(d.width);
    scanbox.picture.clear();

    if (!pixelplot) {
        displaybox.picture.backColour = white;
        displaybox.picture.clear();
        showState(true);
        copyReducedPicture();
        displaybox.picture.refresh();
        commlabel.caption.clear();
    } else if (pixelWhite == noContrast && pixelBlack == noContrast) {
        // Black and white both 0 means no contrast has been chosen. A pair already chosen or
        // measured is kept when the preview is loaded again. The sampling uses displayScale, so it
        // must come after the sizing above.
        measureGreyRange();
    }
    setPreviewControlsEnabled(true);
    formPointer = Pointer::arrow;
    showState();
}

void clearProgress(PictureControl& bar) {
    bar.picture.backColour = white;
    bar.picture.clear();
    bar.picture.refresh();
}

void progressStep(PictureControl& bar, int64_t k, int64_t n) {
    if (const std::optional<int32_t> x = progressPixel(bar, k, n)) progressStroke(bar, *x);
}

std::optional<int32_t> progressPixel(const PictureControl& bar, int64_t k, int64_t n) {
    // Nothing is stroked for an empty pass or a bar without a scale, which also keeps the
    // divisions below from dividing by zero.
    if (n <= 0 || bar.scaleWidth <= 0) return std::nullopt;
    const double at = static_cast<double>(k) * (static_cast<double>(bar.scaleWidth) / static_cast<double>(n));
    // The scale width cancels out, leaving k / n of the bar's pixels: step 50 of 200 on a bar 245
    // wide gives 61.25, so column 61. The last step lands on the column just past the bar.
    return nearestPixel(at * bar.picture.width() / bar.scaleWidth);
}

void progressStroke(PictureControl& bar, int32_t x) {
    platform::Canvas& p = bar.picture;
    // The bar's own draw mode is put back afterwards. Strokes of neighbouring columns overlap by a
    // pixel, and with the copy pen the second simply paints over the first.
    const int16_t mode = p.drawMode;
    p.drawMode = platform::drawModeCopyPen;
    // A stroke two pixels wide from the top to the bottom of the bar.
    for (int32_t dx = 0; dx < 2; ++dx)
        p.line(x + dx, 0, x + dx, p.height(), progressColour);
    p.drawMode = mode;
}

// Repaints of a pass's pictures: at most one per frame of the screen.
void paintPassPictures() {
    if (platform::monotonicSeconds() - lastPassPaint >= platform::screenFrameSeconds) refreshPassPictures();
}

void finishPassPictures() {
    // Paints whatever the time since the last paint, so the end of a pass shows even when it falls
    // within the same screen frame.
    refreshPassPictures();
}

} // namespace scanform

} // namespace trace
