// The table editor of all text lines, multilineform (form 16), as plain state with its handlers:
// one row per text line of the drawing (or per selected text) in a fixed-pitch list; the boxes
// show what the selected rows share and "-" where they differ, and OK writes every box not
// holding "-" into each selected line that differs, as one undo step. The window
// (multilineformwindow.h) shows the state and runs the handlers; without it tests run the same
// handlers. Loaded at its first showing, then only hidden; it disables the main window while
// it is active.
#pragma once

#include "platform/fonts.h"
#include "shared/mainwindowstate.h"
#include "store/textlines.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace text::multilineform {

constexpr int16_t multilineformId = 16;

// The form: visible, enabled, caption, place (twips on the screen) and size.
extern commands::ControlState form;
extern bool loaded;
// Times shown since the last reset.
extern int32_t shownCount;

// The list of text lines: per row its text, the index in textLines it stands for (kept apart
// from the text, whose number column holds three digits only), and whether it is selected;
// listIndex is the row that has the focus (-1 none).
struct TextLineList : commands::ControlState {
    std::vector<std::string> items;
    std::vector<int32_t> lineIndexes;
    std::vector<bool> selected;
    int32_t listIndex = -1;
    int32_t selectedCount() const;
};
extern TextLineList Lijst;
// The text of the selected lines (lines joined by CR LF), or "-".
extern commands::ControlState Text1;
// Families (copied from the text dialog's list at load), the chosen family's styles and one
// style key per style row (hidden).
extern commands::ListControl fontcombobox, fontstylecombobox, fontstylesortCombobox;

// The eight number boxes, in the order they are validated.
enum class NumberBox : int16_t { height, width, spacing, italic, rotation, interline, round, radius };
constexpr size_t numberBoxCount = 8;
commands::ControlState& numberBox(NumberBox box);
extern commands::ControlState hoogtebox, breedbox, spatiebox, italicbox, rotationbox, interlinebox, roundbox,
    radiusbox;
extern commands::ControlState hoogtelabel, breedlabel, spatielabel, italiclabel, rotationlabel, interlinelabel,
    roundlabel, radiuslabel, lijninglabel;
// Left, centre, right and "-" (row 3: the lines differ, or leave them as they are).
extern commands::ListControl alignmentlistbox;
constexpr int16_t alignmentUnchanged = 3;
extern commands::ControlState resetbutton, okbutton, anuleerbutton, helplabel;
// The frame behind the OK button: red while OK is enabled, the button face otherwise.
extern commands::ControlState OKline;
constexpr int32_t okLineRed = 0x0000FF;  // RGB 255, 0, 0, red in the low byte
constexpr int32_t buttonFace = -1;       // the system's button-face colour
// The column headers over the list: first row, then second row.
extern commands::ControlState nrlabel, txtlabel, fontlabel, hooglabel, rotatelabel, breedlabel2, italiclabel2,
    roundlabel2, radisulabel2, spatielabel2, interlinelabel2, lijninglabel2;
extern commands::ControlState cmlabel, degreeslabel, Label1, degr2label, degr3label, cm2label;

// 0 while the form fills its own controls, -1 when changes come from the user.
extern int16_t userEditing;
// -1 normally; 0 while the list's click handler itself selects a row.
extern int16_t listClickLive;

// The values last shown or applied.
struct ShownValues {
    int16_t family = -1, style = -1;
    std::string text;
    std::array<std::string, numberBoxCount> boxes;
    int16_t alignment = -1;
};
extern ShownValues shownValues;

struct FormHooks {
    void (*showState)() = nullptr; // the window, after each handler
};
extern FormHooks hooks;

void resetMultilineform();

// ---- The form's events

void Form_Load();
// Commands 131 and 71 (several texts selected): loads the form when it is not loaded, shows it
// and activates it; the command does not wait for it.
void show();
void Form_Activate();
void Form_GotFocus();
// Esc (27) anywhere in the form closes it.
void Form_KeyDown(int16_t keyCode);
void Form_KeyPress(int16_t keyAscii);
// The close box: false while the program runs (the editor is closed and stays loaded); true at
// the program's exit.
bool Form_QueryUnload();

void Lijst_Click();
void fontcombobox_Click();
void fontstylecombobox_Click();
void Text1_Change();
void numberBox_Validate(NumberBox box);
void alignmentlistbox_Click();
void resetbutton_Click();
void OKline_MouseMove();
void okbutton_Click();
void anuleerbutton_Click();

// ---- Choices made as a user does (each raises the control's click or change)

// Rows selected (list order), the focus on focusRow; then the list's click.
void selectRows(const std::vector<int32_t>& rows, int32_t focusRow);
void selectFamilyRow(int16_t row);
void selectStyleRow(int16_t row);
void selectAlignmentRow(int16_t row);
void typeText(const std::string& text);
// A box's text typed, then the focus leaves it.
void typeInBox(NumberBox box, const std::string& text);

// ---- Procedures

void fillTextLineList();
// The list's row of one text line, in fixed columns: the index in three (of a larger index
// its last three digits), "*", the text's first 12 characters (CR and LF count), a blank, the
// face name's first 15 (of a stroke font's path the file's name as shownStrokeFontPath finds
// it), a blank, then height (in the display unit), rotation, width, italic,
// round, radius, spacing and interline in number fields of five characters, each followed by
// a blank, and "L", "C" or "R" for alignment 0, 1, 2: 82 characters, 81 for another alignment.
std::string formatTextLineRow(const TextLineRecord& record, int32_t index);
// Fills the boxes and the font lists from the selected rows; record is the row last clicked.
void showSelectedLineValues(const TextLineRecord& record);
// A box's text made a plain number: the first "," becomes "." (in the argument too), the
// number at the start is read with blanks ignored (0 when there is none) and returned as its
// plain decimal text without surrounding blanks. "12,5" gives "12.5", "7 cm" gives "7".
std::string numberText(std::string& text);
// Normalises and range-checks the number boxes (a value out of range springs back to the one
// shown) and enables OK when anything differs from shownValues.
void validateEditBoxes();
// The enumeration callback that lists the styles of one family into the style lists.
void multilineFontEnumProc(const platform::FontStyleInfo& font, int16_t listMode);
// A style's key: weight in four, "1" italic or "0", ".", " 1", strike-out in two, underline in
// two, a blank and the pitch and family: " 4000. 1 0 0 34". Its sort value reads the digits
// with every blank ignored (4000.10034).
std::string styleKey(const platform::FontStyleInfo& style);
double styleKeyValue(const std::string& key);

} // namespace text::multilineform
