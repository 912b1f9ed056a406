// The Pixelplot layout of the vectorise dialog: the frame where the user chooses the smallest and
// thickest band widths (and reads how many bands the picture gives), mirrors, rotates or inverts
// the picture, picks the contrast on the picture, and runs Make Vectors; the contrast frame that
// shows during the picking with its two level bars; and the grey preview in scanbox, which shows
// the picture as the bands will follow it.
//
// The controls are plain state in trace::scanform beside the dialog's shared ones (scanform.h);
// places are in twips from the top-left corner of the frame that holds them.
#pragma once

#include "shared/mainwindowstate.h"
#include "trace/pixelplotengine.h"
#include "trace/scanform.h"

#include <cstdint>

namespace trace {

namespace scanform {

// The Pixelplot frame's controls (the frame, its Cancel and the grey readout are in scanform.h).
extern commands::ControlState smallinelabel, diklijnlabel, smallbox, thickbox, mmlabel1, mmlabel2, nrlineslabel,
    contrastbutton, doepixbutton;
// Band widths in tenths of a millimetre: smallest 3 to 30, thickest 14 to 60; the up arrow of
// either raises its value.
extern commands::ScrollBarControl smallScroll, thickScroll;
extern CheckControl mirrorhorcheck, mirrorvertcheck, diaposcheck, rotatecheck;
// The contrast frame: beyond the dialog's right edge until the picking shows it at the place of
// the Pixelplot frame; hidden after.
extern commands::ControlState Contrastframe, cancelcontrastbutton, autocontrastbutton, blacklabel, whitelabel,
    zwartslabel, witstlabel;
// The level bars: a frame and the bar filling it from the bottom in proportion to the level.
extern commands::ControlState zwartbordershape, zwartshape, witbordershape, witshape;

// The Pixelplot layout's controls as designed (called by the dialog's design), and their
// captions from the language texts (called by its load).
void designPixelplotControls();
void loadPixelplotCaptions();

// Events of the layout's controls.
void contrastbutton_Click();
void cancelcontrastbutton_Click();
void autocontrastbutton_Click();
void mirrorhorcheck_Click();
void mirrorvertcheck_Click();
void diaposcheck_Click();
void rotatecheck_Click();
void smallScroll_Change();
void thickScroll_Change();
// The grey of the preview pixel under (x, y), in the preview's pixels, into intentlabel.
void scanbox_MouseMove(double x, double y);
void doepixbutton_Click();

// The engine as Make Vectors runs it (pixelplotengine.h); a test may put its own in its place,
// the reset puts it back.
extern PixelplotResult (*pixelplotBuilder)();

} // namespace scanform

void resetPixelplotDialog();

// The width boxes in millimetres and the number of bands across the picture.
void showLineCount();
// The level bars and their numbers.
void showWhiteLevel();
void showBlackLevel();
// Everything the contrast picking keeps the user away from, and back.
void disablePixelplotControls();
void enablePixelplotControls();
// The grey preview in scanbox: the picture stretched between the black and the white level,
// mirrored, inverted and turned a quarter counter-clockwise as the check boxes say.
void previewPixelplot();

// The contrast levels as the preview and the engine use them: a white level not above the black
// one (a picture of one grey measured automatically) counts as 255 and 0.
struct ContrastLevels {
    int32_t white, black;
};
ContrastLevels usableContrast();

} // namespace trace
