// The text dialog fontviewform as plain state: its place and visibility, its height and radius
// labels and colour box, and what the font selection of the text engine writes into it: the
// font made and its kind, the mismatch warning, the sample text, the family and style lists
// with the style chosen in them, the preview scale and the preview picture `outpicture`, which
// is also the font context every font operation reads from (the font selected into it).
// Stand-in until the text dialog itself is built: once shown it answers as its Cancel does as
// soon as no command runs (hides and runs command 0).
#pragma once

#include "platform/canvas.h"
#include "platform/fonts.h"
#include "shared/mainwindowstate.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace text::fontviewform {

// The form itself: visible, enabled, place and size in twips.
extern commands::ControlState form;
extern commands::ControlState hoogtelabel, radiuslabel;
// The text's colour (its back colour), black for a text without a colour.
extern commands::ControlState colorbox;
// Times shown since the last reset.
extern int32_t shownCount;

// The font made ("DejaVu Sans, weight  700, Italic"), its kind ("is a TrueType font") and the
// warning shown when it is not the font asked for.
extern commands::ControlState usedfontbox, typefontlabel, ongelijklabel;
// The sample text box: the text of the text line, lines joined by CR LF.
extern commands::ControlState TxtSample;
// 1 while the font selection writes TxtSample, so that its change handler does nothing.
extern int16_t sampleWriteGuard;
// Families; styles of the family chosen (their names), and one sort key per style row.
extern commands::ListControl fontfamilielistbox, fontstylelistbox, fontstylesortlistbox;
// Preview scale: 8 to 300, 60 at start.
extern commands::ScrollBarControl previewscalebar;

// The style chosen in the lists: its family, the key "family,style" that finds it again, and
// its records as the font lists give them (none: no style chosen yet).
extern std::string chosenFamily;
extern std::string chosenStyleKey;
extern std::optional<platform::FontStyleInfo> chosenStyle;
// One-shot: the next click of the style list is ignored.
extern bool skipStyleClick;

// The preview picture. Its drawing units are twips, y downward (the pen of a preview starts at
// x 10, its baseline near y 200 + 1280 x the glyph scale); the picture has a pixel for every
// outpictureTwipsPerPixel units.
constexpr int32_t outpictureTwipsPerPixel = 15;
constexpr int32_t outpictureWidth = 600; // pixels
constexpr int32_t outpictureHeight = 170;
extern platform::Canvas outpicture;
// The font selected into the preview's context: the font that outlines, widths and kerning
// pairs are read from. Empty: the picture's own font, which has no outlines.
extern platform::Font outpictureFont;

void resetFontviewform();

void show();
void cancelbutton_Click();

// Clears the preview picture (nothing to do when nothing was drawn since the last clear).
void clearOutpicture();
// A point in the preview (twips) in the pen colour; it becomes the current position.
void outpicturePset(double x, double y);
// A line from the current position to the point (twips), which becomes the current position.
void outpictureLineTo(double x, double y);
// A line between two points (twips) in the colour given; the end becomes the current position.
void outpictureLine(double x1, double y1, double x2, double y2, int32_t colour);

// The styles of a family in the style list's order: by weight, then italic after upright, equal
// keys as the font lists give them.
std::vector<platform::FontStyleInfo> stylesInListOrder(const std::string& family);
// Refills the style list and its sort keys with the styles of the family chosen in the family
// list (the part of its text before " -- "), in the order of their sort keys (weight, then 1
// for italic, 0 otherwise; equal keys as listed); the style whose "family,style" equals
// chosenStyleKey becomes chosenStyle.
void ListVariations();

} // namespace text::fontviewform
