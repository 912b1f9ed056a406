// The text dialog fontviewform ("Font Viewer") as plain state with its handlers: the font's
// family and style, the text, height, width, spacing, slant, rotation, alignment, line pitch,
// arc angle and radius and colour of the selected text (or of the settings for the next typed
// text), with a live preview drawn by the text engine. The window (fontviewformwindow.h) shows
// the state and runs the handlers; without it tests run the same handlers.
//
// The preview picture `outpicture` is also the font context every font operation reads from (the
// font selected into it), so this state exists, hidden or shown, for the whole run.
#pragma once

#include "platform/canvas.h"
#include "platform/fonts.h"
#include "shared/mainwindowstate.h"
#include "store/textlines.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace text::fontviewform {

constexpr int16_t fontviewformId = 13;

// The form itself: visible, enabled, place (twips on the screen) and size.
extern commands::ControlState form;
// Loaded once (by the main window's load, or the first showing) and then only hidden.
extern bool loaded;
// Times shown since the last reset.
extern int32_t shownCount;

// Buttons and labels.
extern commands::ControlState cmdListTrueType, CmdListFonts, fontslabel, variationslabel, sampletextlabel, okbutton,
    anuleerbutton, usedfontlabel, savedefaultbutton, getdefaultfontbutton, resetbutton, fontsubstshowbutton,
    Kleurbutton, qloflistlabel;
// The font made ("DejaVu Sans, weight  700, Italic"), its kind ("is a TrueType font") and the
// warning shown when it is not the font asked for.
extern commands::ControlState usedfontbox, typefontlabel, ongelijklabel;
// The sample text box: the text of the text line, lines joined by CR LF.
extern commands::ControlState TxtSample;
// 1 while the font selection writes TxtSample, so that its change handler does nothing.
extern int16_t sampleWriteGuard;
// Families (sorted); styles of the family chosen, and one sort key per style row.
extern commands::ListControl fontfamilielistbox, fontstylelistbox, fontstylesortlistbox;
// The parameter boxes and their labels; hoogtelabel and radiuslabel follow the display unit.
extern commands::ControlState hoogtebox, breedbox, spatiebox, italicbox, rotationbox, interlinebox, roundbox,
    radiusbox;
extern commands::ControlState hoogtelabel, breedlabel, spatielabel, italiclabel, rotationlabel, interlinelabel,
    roundlabel, radiuslabel, lijninglabel;
// Left, centre, right (rows 0, 1, 2).
extern commands::ListControl alignmentlistbox;
// The text's colour (its back colour), black for a text without a colour.
extern commands::ControlState colorbox;
// Preview scale: 8 to 300, 60 at start.
extern commands::ScrollBarControl previewscalebar;
// The font kind: "True Types" (row 0) and, where stroke fonts are there to choose, the program's
// own stroke fonts (row 1); hidden unless it holds both.
extern commands::ListControl soortfontbox;
// The stroke fonts: per row the font's name, nine blanks and its file as the user reads it (from
// column 42, or 46 for the fonts of the second folder), under the heading qloflistlabel, in
// place of the system fonts' lists and headings while the font kind is row 1. Beside each row,
// the path a record names its font by ("c:\qlofonts\QMLINE.QLF"), as the drawings keep it.
extern commands::ListControl qlofontslist;
extern std::vector<std::string> qlofontsPaths;

// The style chosen in the lists: its family, the key "family,style" that finds it again, and
// its records as the font lists give them (none: no style chosen yet).
extern std::string chosenFamily;
extern std::string chosenStyleKey;
extern std::optional<platform::FontStyleInfo> chosenStyle;
// One-shot: the next click of the style list is ignored.
extern bool skipStyleClick;

// The row of the text block being edited (0: the settings for the next text), the record as it
// was when the dialog opened, and what showTextParameters last wrote into the round and radius
// boxes.
extern int32_t editedTextRow;
extern TextLineRecord activationTextLine;
extern std::string shownRoundText, shownRadiusText;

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

// What the dialog starts above it: the colour chooser (shown for the text's colour, hidden when
// the dialog closes) and the window, which follows the state. Set at start-up.
struct DialogHooks {
    void (*showColourChooser)() = nullptr;
    void (*hideColourChooser)() = nullptr;
    void (*showState)() = nullptr;
};
extern DialogHooks hooks;

void resetFontviewform();

// ---- The form's events

void Form_Load();
// Command 71: loads the form when it is not loaded, shows it and activates it.
void show();
void Form_Activate();
void Form_GotFocus();
// A key anywhere in the dialog: Esc (27) cancels.
void Form_KeyDown(int16_t keyCode);
// The close box: false while the dialog is active (it is cancelled and stays loaded); true at the
// program's exit.
bool Form_QueryUnload();

void cmdListTrueType_Click();
void CmdListFonts_Click();
void fontfamilielistbox_Click();
void fontstylelistbox_Click();
void TxtSample_Change();
void alignmentlistbox_Click();
void resetbutton_Click();
void previewscalebar_Change();
void savedefaultbutton_Click();
void getdefaultfontbutton_Click();
void Kleurbutton_Click();
void fontsubstshowbutton_Click();
void soortfontbox_Click();
void qlofontslist_Click();
void okbutton_Click();
void anuleerbutton_Click();

// The parameter boxes, and the handler that runs when one is left.
enum class ParameterBox : int16_t { height, width, spacing, italic, rotation, interline, round, radius };
commands::ControlState& parameterBox(ParameterBox box);
void parameterBox_Validate(ParameterBox box);

// ---- Rows chosen as a user does (each runs the list's click)

void selectFamilyRow(int16_t row);
void selectStyleRow(int16_t row);
void selectAlignmentRow(int16_t row);
void selectFontKindRow(int16_t row);
void selectOwnFontRow(int16_t row);
// The sample text typed (lines joined by CR LF), with its change handler.
void typeSampleText(const std::string& text);
void setPreviewScale(int32_t value);

// ---- Procedures other dialogs share

// The corrected text of a typed number: its leading number (a first comma read as the decimal
// point), the default for 0 when the default is not 0, and the default below min or above max.
std::string checknumm(const std::string& typed, float defaultValue, float minValue, float maxValue);
// Writes currentTextLine into the boxes, the alignment list and the colour box.
void showTextParameters();
// Refills the style list and its sort keys with the styles of the family chosen in the family
// list (the part of its text before " -- "), in the order of their sort keys (weight, then 1
// for italic, 0 otherwise; equal keys as listed); the style whose "family,style" equals
// chosenStyleKey becomes chosenStyle.
void ListVariations();
// The enumeration callback of the family and style lists: list mode 0 (all families) or 1
// (TrueType families) adds the face's family to the family list, mode 2 its style to the style
// list with its sort key, and the style that chosenStyleKey names becomes chosenStyle.
void fontFamilyEnumProc(const platform::FontStyleInfo& font, int16_t listMode);
// The styles of a family in the style list's order: by weight, then italic after upright, equal
// keys as the font lists give them.
std::vector<platform::FontStyleInfo> stylesInListOrder(const std::string& family);
// The sort key of a style row: weight, then "1" for italic, "0" otherwise.
std::string styleSortKey(const platform::FontStyleInfo& style);

// ---- The preview picture

// Clears the preview picture (nothing to do when nothing was drawn since the last clear).
void clearOutpicture();
// A point in the preview (twips) in the pen colour; it becomes the current position.
void outpicturePset(double x, double y);
// A line from the current position to the point (twips), which becomes the current position.
void outpictureLineTo(double x, double y);
// A line between two points (twips) in the colour given; the end becomes the current position.
void outpictureLine(double x1, double y1, double x2, double y2, int32_t colour);

} // namespace text::fontviewform
