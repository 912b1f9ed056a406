/*
 * Runs the pixelplot part of the vectorise dialog: its controls, the picking of a black and a
 * white level, the grey preview and the start of the plot. The levels live in pixelBlack and
 * pixelWhite; the picking writes them, and previewPixelplot reads them through usableContrast. The
 * picking is a loop inside contrastbutton_Click, so the Cancel and Automatic buttons only leave a
 * signal in lastKeyCode or autoContrastRequested for pickLevel to find. doepixbutton_Click calls
 * the builder under a trap, takes a failed run back, and closes the dialog unless the chosen
 * widths gave no band.
 */
#include "trace/pixelplotdialog.h"

#include "platform/events.h"
#include "platform/vbrules.h"
#include "render/bitmapoverlay.h"
#include "render/masterpicture.h"
#include "render/menustate.h"
#include "render/pixelplotstate.h"
#include "render/redraw.h"
#include "render/statusbar.h"
#include "render/workareafit.h"
#include "shared/inputstate.h"
#include "shared/languagetexts.h"
#include "shared/messages.h"
#include "store/drawingrows.h"
#include "store/segmentbuffer.h"
#include "trace/edgebitmap.h"
#include "trace/pixelplotengine.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace trace {

namespace scanform {

using commands::ControlState;
using commands::ScrollBarControl;

ControlState smallinelabel, diklijnlabel, smallbox, thickbox, mmlabel1, mmlabel2, nrlineslabel, contrastbutton,
    doepixbutton;
ScrollBarControl smallScroll, thickScroll;
CheckControl mirrorhorcheck, mirrorvertcheck, diaposcheck, rotatecheck;
ControlState Contrastframe, cancelcontrastbutton, autocontrastbutton, blacklabel, whitelabel, zwartslabel, witstlabel;
ControlState zwartbordershape, zwartshape, witbordershape, witshape;

} // namespace scanform

namespace {

namespace sf = scanform;
using commands::ControlState;
using commands::ScrollBarControl;
using startup::languageText;

constexpr int16_t textCancel = 32, textMakeVectors = 143, textSmallest = 154, textThickest = 155,
                  textMirrorHorizontal = 157, textMirrorVertical = 158, textDiapositive = 159, textRotate = 160,
                  textContrast = 161, textPickBlack = 174, textPickWhite = 178, textPreviewing = 179,
                  textBlackest = 186, textWhitest = 189, textAutomatic = 190, textMillimetres = 476;
constexpr int16_t textTracing = 118;
constexpr int16_t escape = 27;
constexpr int32_t pickingBackground = platform::rgb(230, 230, 230);
constexpr int32_t barColour = platform::rgb(0, 0, 128);
// A click takes the darkest (lightest) grey within this many display pixels of the cursor.
constexpr int32_t pickReach = 5;
// How long a picking pass waits for input when nothing happens, so that it spins no core.
constexpr int pickWaitMilliseconds = 15;

ControlState placed(const char* caption, float x, float y, float w, float h) {
    return sf::placedControl(caption, x, y, w, h);
}

void placeCheck(sf::CheckControl& c, const char* caption, float y) {
    // The assignment below replaces only the ControlState part, so the check's own value is
    // cleared first.
    c = {};
    static_cast<ControlState&>(c) = placed(caption, 45, y, 1470, 255);
}

ScrollBarControl scrollBar(float x, float y, int32_t min, int32_t max, int32_t value) {
    ScrollBarControl s;
    static_cast<ControlState&>(s) = placed("", x, y, 255, 480);
    s.min = min;
    s.max = max;
    s.value = value;
    return s;
}


// A level bar filled from the bottom of its frame in proportion to the level.
void showLevel(const ControlState& frame, ControlState& bar, ControlState& label, int32_t v) {
    const double unit = frame.height / 255.0;
    bar.left = frame.left;
    bar.width = frame.width;
    bar.top = frame.top + static_cast<int32_t>(vb::roundHalfEven(unit * (255 - v)));
    bar.height = static_cast<int32_t>(vb::roundHalfEven(unit * v));
    label.caption = std::to_string(v);
    sf::showState(true);
}

// The commlabel's background while the picking runs, and its own.
int32_t commlabelBackground = 0xFFFFFF;

void restoreCommlabel() {
    sf::commlabel.caption = " ";
    sf::commlabel.backColour = commlabelBackground;
}

// After automatic the level already stands at its end of the range. After cancelled it stands
// wherever the cursor last put it, so the caller has to restore it.
enum class Pick { clicked, automatic, cancelled };

// One step of the contrast picking: the level follows the cursor over the display box, a click
// takes the darkest (black) or lightest (white) grey near it. g is the grey last read, carried
// from the black step into the white one.
Pick pickLevel(bool black, int32_t& g) {
    int16_t& level = black ? pixelBlack : pixelWhite;
    const auto show = black ? showBlackLevel : showWhiteLevel;
    // Forgets a press made before this step, which would otherwise count as its click.
    sf::displayboxPressed = false;
    for (;;) {
        commands::pollInput(77);
        // Escape is looked at before the automatic request, so it wins when both are set.
        if (commands::lastKeyCode == escape) return Pick::cancelled;
        if (autoContrastRequested == 1) {
            level = black ? 0 : 255;
            return Pick::automatic;
        }
        const int32_t mx = commands::mouseX, my = commands::mouseY;
        const bool inside = 0 < mx && mx < sf::displaybox.picture.width() - 1 && 0 < my &&
                            my < sf::displaybox.picture.height() - 1;
        const sf::Pointer pointer = inside ? sf::Pointer::custom : sf::Pointer::arrow;
        if (sf::displayboxPointer != pointer) {
            // The form is shown again only when the pointer changes, not on each round of the
            // loop.
            sf::displayboxPointer = pointer;
            sf::showState();
        }
        const int32_t before = g;
        if (inside) g = greyAt(nearestPixel(mx * static_cast<double>(displayScale)),
                               nearestPixel(my * static_cast<double>(displayScale)));
        // The level moves only when the grey differs from the last one read, which saves a repaint
        // per round. In the white step g still holds the last grey of the black step, so the white
        // level keeps its value until the cursor meets another grey.
        if (g != before) {
            level = static_cast<int16_t>(std::min(g, 32767));
            show();
        }
        // A press counts whether the button is down now or the display box has noted one since the
        // last round. The note is cleared even when the cursor is outside, so it cannot turn into
        // a click later.
        const bool pressed = commands::mouseButton != 0 || sf::displayboxPressed;
        sf::displayboxPressed = false;
        if (pressed && inside) {
            const double s = displayScale;
            const int32_t W = render::Masterpicture.width(), H = render::Masterpicture.height();
            // The square is laid out in display pixels and scaled to the bitmap: at displayScale 2
            // a click at column 100 searches bitmap columns 190 to 210.
            double x0 = (mx - pickReach) * s, x1 = (mx + pickReach) * s;
            double y0 = (my - pickReach) * s, y1 = (my + pickReach) * s;
            if (x0 < 0) x0 = 0;
            if (y0 < 0) y0 = 0;
            // Near the right and bottom edges the square is stretched to the last pixel: in a
            // picture 800 wide, 798 becomes 799, while 797 stays.
            if (x1 > W - 3) x1 = W - 1;
            if (y1 > H - 3) y1 = H - 1;
            // The search starts at the opposite end of the range, so the first grey read replaces
            // it or equals it.
            int32_t found = black ? 255 : 0;
            for (int32_t y = nearestPixel(y0); y <= nearestPixel(y1); ++y)
                for (int32_t x = nearestPixel(x0); x <= nearestPixel(x1); ++x)
                    found = black ? std::min(found, greyAt(x, y)) : std::max(found, greyAt(x, y));
            level = static_cast<int16_t>(found);
            return Pick::clicked;
        }
        platform::waitForInput(pickWaitMilliseconds);
    }
}

// The end of the picking, however it went.
void endPicking() {
    restoreCommlabel();
    sf::displayboxPointer = sf::Pointer::custom;
    enablePixelplotControls();
    sf::Contrastframe.visible = false;
    sf::vecbutton.visible = true;
    // Clears the Escape that may have ended the picking, so that the next reader of lastKeyCode
    // does not act on it too.
    commands::lastKeyCode = 0;
    sf::showState();
}

// The number text of the width boxes: a leading blank, no 0 before the point.
std::string millimetres(int32_t tenths) {
    return vb::strSingle(static_cast<float>(tenths) / 10);
}

} // namespace

namespace scanform {

// Sets the layout and the starting values; most of the captions are replaced by
// loadPixelplotCaptions.
void designPixelplotControls() {
    smallinelabel = placed("Smallest lines", 60, 660, 1335, 240);
    // Values are tenths of a millimetre: 0.3 to 3.0 mm, starting at 0.4. The thickest lines run
    // from 1.4 to 6.0 mm, starting at 2.0, so the sum of the two is never zero in showLineCount.
    smallScroll = scrollBar(60, 900, 3, 30, 4);
    smallbox = placed("", 375, 990, 600, 300);
    smallbox.borderStyle = 1;
    mmlabel1 = placed("mm.", 1020, 1020, 450, 240);
    diklijnlabel = placed("Thickest lines", 60, 1440, 1335, 240);
    thickScroll = scrollBar(60, 1680, 14, 60, 20);
    thickbox = placed("", 375, 1770, 600, 300);
    thickbox.borderStyle = 1;
    mmlabel2 = placed("mm.", 1020, 1800, 450, 240);
    nrlineslabel = placed("", 60, 2220, 1335, 240);
    placeCheck(mirrorhorcheck, "mirror horiz.", 2500);
    placeCheck(mirrorvertcheck, "mirror vert.", 2760);
    placeCheck(diaposcheck, "diapositive", 3020);
    placeCheck(rotatecheck, "rotate", 3280);
    contrastbutton = placed("Contrast", 60, 3600, 900, 330);
    doepixbutton = placed("Make  Vectors", 60, 4020, 1335, 375);

    // Beyond the dialog's right edge until the picking shows it.
    Contrastframe = placed("Contrast", 9400, 480, 1455, 4455);
    cancelcontrastbutton = placed("Cancel", 60, 240, 1335, 375);
    blacklabel = placed("Give point in picture that you want as blackest", 60, 690, 960, 1000);
    zwartslabel = placed("", 1050, 690, 345, 240);
    zwartbordershape = placed("", 1140, 960, 135, 1095);
    zwartbordershape.borderStyle = 1;
    // The bar starts as showLevel draws level 0: no height, with its top on the frame's bottom,
    // 960 + 1095 = 2055. The white bar does the same at 2430 + 1095 = 3525.
    zwartshape = placed("", 1140, 2055, 135, 0);
    zwartshape.backColour = barColour;
    whitelabel = placed("Give point in picture that you want as whitest", 60, 2160, 960, 1000);
    witstlabel = placed("", 1050, 2160, 345, 240);
    witbordershape = placed("", 1140, 2430, 135, 1095);
    witbordershape.borderStyle = 1;
    witshape = placed("", 1140, 3525, 135, 0);
    witshape.backColour = barColour;
    autocontrastbutton = placed("Automatic contrast", 60, 3840, 1335, 420);
}

namespace {
// The controls start as designed in the program too, not only after a reset (in this file: the
// controls are made before they are designed).
const bool pixelplotControlsDesigned = (designPixelplotControls(), true);
} // namespace

void loadPixelplotCaptions() {
    annuleerbutton2.caption = languageText(textCancel);
    cancelcontrastbutton.caption = languageText(textCancel);
    doepixbutton.caption = languageText(textMakeVectors);
    smallinelabel.caption = languageText(textSmallest);
    diklijnlabel.caption = languageText(textThickest);
    mmlabel1.caption = mmlabel2.caption = languageText(textMillimetres);
    mirrorhorcheck.caption = languageText(textMirrorHorizontal);
    mirrorvertcheck.caption = languageText(textMirrorVertical);
    diaposcheck.caption = languageText(textDiapositive);
    rotatecheck.caption = languageText(textRotate);
    contrastbutton.caption = languageText(textContrast);
    blacklabel.caption = languageText(textBlackest);
    whitelabel.caption = languageText(textWhitest);
    autocontrastbutton.caption = languageText(textAutomatic);
}

// Stays in this handler until the picking is over: black first, then white, then the preview.
// While it runs, the dialog's other controls are disabled, and the levels on entry are kept for a
// cancel.
void contrastbutton_Click() {
    if (vectoriseRunning == -1) return;
    vecbutton.visible = false;
    Contrastframe.left = pixplotframe.left;
    Contrastframe.visible = true;
    disablePixelplotControls();
    // A request left from an earlier picking would end the black step at once.
    autoContrastRequested = 0;
    showWhiteLevel();
    showBlackLevel();
    // pickLevel writes the levels while the cursor moves, so these copies are the only way back.
    const int16_t whiteBefore = pixelWhite, blackBefore = pixelBlack;
    commlabelBackground = commlabel.backColour;
    commlabel.backColour = pickingBackground;
    commlabel.caption = languageText(textPickBlack);
    blacklabel.enabled = true;
    whitelabel.enabled = false;
    showState(true);
    // Waits for the release of the press on the Contrast button, so that it is not taken for a
    // pick.
    commands::waitMouseUp();

    int32_t g = 0;
    Pick pick = pickLevel(true, g);
    if (pick != Pick::cancelled) {
        showBlackLevel();
        commands::waitMouseUp();
        commlabel.caption = languageText(textPickWhite);
        whitelabel.enabled = true;
        blacklabel.enabled = false;
        showState(true);
        // After an automatic black step autoContrastRequested is still 1, so this step ends in its
        // first round too, unless Escape comes first.
        pick = pickLevel(false, g);
        if (pick == Pick::clicked) {
            showWhiteLevel();
            commands::waitMouseUp();
            if (pixelWhite > 255) pixelWhite = 255;
        }
    }
    // A cancel in either step puts back both levels, including a black level already clicked, and
    // draws no new preview.
    if (pick == Pick::cancelled) {
        pixelWhite = whiteBefore;
        pixelBlack = blackBefore;
        endPicking();
        return;
    }
    if (autoContrastRequested == 1) {
        // Equal levels count as no choice. If they are still not in order after loadBitmapPreview,
        // the test below sets the full range.
        pixelWhite = pixelBlack = 0;
        loadBitmapPreview();
    }
    // Picks in the wrong order are discarded together: black 120 with white 80 becomes 0 and 255.
    // Unlike usableContrast, this changes the stored levels.
    if (pixelWhite <= pixelBlack) {
        pixelWhite = 255;
        pixelBlack = 0;
    }
    showWhiteLevel();
    showBlackLevel();
    const Pointer pointerBefore = formPointer;
    formPointer = Pointer::hourglass;
    // The label gets its own background back before previewPixelplot writes its caption there;
    // endPicking clears the text afterwards.
    restoreCommlabel();
    showState(true);
    previewPixelplot();
    // previewPixelplot puts back the pointer it found, which is the hourglass set here, so the
    // earlier pointer has to be restored separately.
    formPointer = pointerBefore;
    endPicking();
}

void cancelcontrastbutton_Click() {
    // Passes for a pressed Escape: pickLevel ends on it, and contrastbutton_Click does the
    // restoring.
    commands::lastKeyCode = escape;
}

void autocontrastbutton_Click() {
    // Read twice: by pickLevel to end the step, and by contrastbutton_Click to reset the levels
    // and load the preview again.
    autoContrastRequested = 1;
}

void mirrorhorcheck_Click() {
    previewPixelplot();
}

void mirrorvertcheck_Click() {
    previewPixelplot();
}

void diaposcheck_Click() {
    previewPixelplot();
}

void rotatecheck_Click() {
    // The load comes first because previewPixelplot draws into the pictures as it finds them and
    // never sizes them, while a turn swaps the preview's width and height.
    loadBitmapPreview();
    previewPixelplot();
}

void smallScroll_Change() {
    showLineCount();
}

void thickScroll_Change() {
    showLineCount();
}

void scanbox_MouseMove(double x, double y) {
    const int32_t colour = scanbox.picture.getPixel(nearestPixel(x), nearestPixel(y));
    const int32_t g = colour == -1 ? noGrey : greyOfColour(colour);
    // Outside the preview g is noGrey, 22100, so the last reading stays on the label.
    if (g >= 256) return;
    const std::string shown = std::to_string(g);
    if (intentlabel.caption == shown) return;
    intentlabel.caption = shown;
    showState();
}

namespace {
int32_t plotStartRow = 0;
// The lambda given to runTrapped captures nothing, so the builder's result comes out through this
// variable.
PixelplotResult plotResult = PixelplotResult::written;
} // namespace

// Called through a pointer so that another builder can take its place; resetPixelplotDialog puts
// buildPixelplot back.
PixelplotResult (*pixelplotBuilder)() = buildPixelplot;

// Ends in one of three ways. A finished plot closes the dialog, a failed one is taken back first
// and then closes it as well, and tooSmall leaves the dialog open with a message.
void doepixbutton_Click() {
    if (vectoriseRunning == -1) return;
    const Pointer pointerBefore = formPointer;
    // Both ends are noted before the builder runs, because takeBackRun needs the values from
    // before the run.
    const int32_t usedEnd = store::MAXPOINTER, searchEnd = store::MAXZOEK;
    plotStartRow = store::MAXPOINTER;
    // Reset here because a trapped error skips the assignment in the lambda and would leave the
    // result of an earlier run.
    plotResult = PixelplotResult::written;
    const bool ran = runTrapped([] {
        commlabel.caption = languageText(textTracing);
        formPointer = Pointer::hourglass;
        showState(true);
        plotResult = pixelplotBuilder();
    });
    if (!ran) takeBackRun(plotStartRow, usedEnd, searchEnd);
    formPointer = pointerBefore;
    commlabel.caption = " ";
    if (ran && plotResult == PixelplotResult::tooSmall) {
        // Nothing was written: the user may choose smaller widths.
        showState();
        commands::showMessage(-1, "The picture is too small for the chosen widths: it gives no band to cut. "
                                  "Choose smaller widths or place the picture larger.");
        return;
    }
    commands::bitmapmenuitem.at(2).checked = false;
    commands::bitmapmenuitem.at(3).checked = true;
    commands::setMainWindowEnabled(true);
    // The rows are counted before the work area is fitted to them, and the redraw follows the fit
    // so that it shows the final area. The three values handed to the fit are not used afterwards:
    // the canvas is redrawn in any case.
    store::recountUsedRows();
    int32_t fromRow = 0, toRow = 0;
    int16_t redraw = 0;
    store::fitWorkAreaToDrawing(fromRow, toRow, redraw);
    render::redrawCanvas();
    closeDialog();
    commands::refreshMenuState();
    commands::updateStatusBar();
    giveBackMainWindow();
}

} // namespace scanform

void resetPixelplotDialog() {
    commlabelBackground = 0xFFFFFF;
    sf::pixelplotBuilder = buildPixelplot;
}

// The white level returned is above the black one, so previewPixelplot can divide by their
// difference. Levels of 0 and 0, as after resetPixelplot, give 255 and 0; the stored levels stay
// as they are.
ContrastLevels usableContrast() {
    if (pixelWhite <= pixelBlack) return {255, 0};
    return {pixelWhite, pixelBlack};
}

void showLineCount() {
    sf::thickbox.caption = millimetres(sf::thickScroll.value);
    sf::smallbox.caption = millimetres(sf::smallScroll.value);
    // The width of the placed picture in millimetres: pixels over bitmapScale give drawing units,
    // and unitCm times 10 turns those into millimetres.
    const float widthMm = static_cast<float>(render::Masterpicture.width()) / render::bitmapScale * store::unitCm * 10;
    // One band takes the smallest and the thickest width together: 0.4 + 2.0 = 2.4 mm, so a
    // picture 120 mm wide gives 50 lines.
    const double perBand = static_cast<double>(sf::smallScroll.value) / 10 + static_cast<double>(sf::thickScroll.value) / 10;
    const double lines = vb::roundHalfEven(widthMm / perBand);
    // A bitmapScale of 0 makes the quotient infinite or not a number; the label then shows a dash.
    sf::nrlineslabel.caption = (std::isfinite(lines) ? vb::strDouble(lines) : std::string(" -")) + " lines";
    sf::showState();
}

void showWhiteLevel() {
    showLevel(sf::witbordershape, sf::witshape, sf::witstlabel, pixelWhite);
}

void showBlackLevel() {
    showLevel(sf::zwartbordershape, sf::zwartshape, sf::zwartslabel, pixelBlack);
}

namespace {
void setPixelplotControlsEnabled(bool on) {
    // The casts give all entries of the list one type, which the loop over a braced list needs.
    // The Cancel and Automatic buttons of the contrast frame are not in the list, so they keep
    // working during the picking.
    for (ControlState* c : {&sf::pixplotframe, &sf::annuleerbutton2, &sf::smallbox, &sf::thickbox,
                            static_cast<ControlState*>(&sf::thickScroll), static_cast<ControlState*>(&sf::smallScroll),
                            &sf::contrastbutton, &sf::doepixbutton, &sf::vecbutton})
        c->enabled = on;
    sf::showState();
}
} // namespace

void disablePixelplotControls() {
    setPixelplotControlsEnabled(false);
}

void enablePixelplotControls() {
    setPixelplotControlsEnabled(true);
}

// Draws the preview from the bitmap overlay with contrast, diapositive, mirrors and turn applied.
// It only reads the overlay, so repeated previews do not add up.
void previewPixelplot() {
    const sf::Pointer pointerBefore = sf::formPointer;
    sf::formPointer = sf::Pointer::hourglass;
    sf::commlabel.caption = languageText(textPreviewing);
    sf::clearProgress(sf::scanprogress2);
    sf::showState(true);
    const ContrastLevels levels = usableContrast();
    // Stretches black to white over 0 to 255: with black 50 and white 200, k is 1.7 and grey 100
    // becomes 85, or 170 as a diapositive. Greys of 50 and below give 0, those of 200 and above
    // 255.
    const double k = 255.0 / (levels.white - levels.black);
    const int32_t w = sf::displaybox.picture.width(), h = sf::displaybox.picture.height();
    const double s = greyPreviewScale;
    const bool mirrorH = sf::mirrorhorcheck.value == 1, mirrorV = sf::mirrorvertcheck.value == 1;
    const bool diapositive = sf::diaposcheck.value == 1, rotate = sf::rotatecheck.value == 1;
    platform::Canvas& preview = sf::scanbox.picture;
    const auto colourOf = [&](int32_t g) {
        const double stretched = vb::roundHalfEven((g - levels.black) * k);
        // Clamped while still a double, so the conversion to a whole number cannot overflow.
        int32_t level = static_cast<int32_t>(std::clamp(stretched, 0.0, 255.0));
        if (diapositive) level = 255 - level;
        return platform::rgb(level, level, level);
    };
    // The colour of every grey, and the picture's column under every preview column, worked out
    // once. The mirror and the turn take the last pixel of the preview as the image of the first.
    std::array<int32_t, 256> colourOfGrey{};
    for (int32_t g = 0; g <= 255; ++g)
        colourOfGrey[static_cast<size_t>(g)] = colourOf(g);
    std::vector<int32_t> column(static_cast<size_t>(std::max(w, 0)));
    for (int32_t j = 0; j < w; ++j)
        column[static_cast<size_t>(j)] = nearestPixel((mirrorH ? w - 1 - j : j) * s);
    for (int32_t i = 0; i < h; ++i) {
        const int32_t y = nearestPixel((mirrorV ? h - 1 - i : i) * s);
        for (int32_t j = 0; j < w; ++j) {
            const int32_t g = greyAt(column[static_cast<size_t>(j)], y);
            // A position outside the picture reads as noGrey, which lies past the table; colourOf
            // clamps it to white, or to black for a diapositive.
            const int32_t colour = g >= 0 && g <= 255 ? colourOfGrey[static_cast<size_t>(g)] : colourOf(g);
            if (rotate)
                preview.setPixel(i, w - 1 - j, colour);
            else
                preview.setPixel(j, i, colour);
        }
        sf::progressStep(sf::scanprogress2, i + 1, h);
        sf::paintPassPictures();
    }
    sf::finishPassPictures();
    sf::clearProgress(sf::scanprogress2);
    sf::commlabel.caption.clear();
    sf::formPointer = pointerBefore;
    sf::showState();
}

} // namespace trace
