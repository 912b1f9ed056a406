// Whether a window shows its texts whole: its title in the window manager's title bar, every
// visible label, button, check box, frame title, drop-down list (each of its rows), text box and
// list row of a window (and the main window's captioned boxes), measured with the font the
// control draws in: a text where one is due, the text within the control and within what holds
// it, off the window's left and right edges, no control beside it covering it or showing through
// it, and no label's background painted over another control; a wrapped label that would fit on
// one line is reported; a frame, a list or text box lies whole inside its window, a list's rows
// show whole (one the scroll bar brings in is cut only in a gap), a log box shows each line whole
// and a message named in the rules breaks its lines at a clause's end or where the next word no
// longer fits; a menu item names its key once. A report line names the window, the control and
// what is wrong with it.
#pragma once

#include <set>
#include <string>
#include <vector>

class QWidget;

namespace qmtest {

struct ControlFitRules {
    // Labels that must show a text (the others may be empty, as a value label before its value).
    std::set<std::string> captionedLabels;
    // Buttons, check boxes and frames that show no text by design (a picture, a bare check box).
    std::set<std::string> textless;
    // Labels that show a message the program breaks into lines: each line ends at a sentence's or
    // a clause's end or where the next word no longer fits.
    std::set<std::string> messages;
};

// Checks every visible control of the window; appends one line per fault to report.
void checkControlFit(const std::string& windowName, const QWidget* window, const ControlFitRules& rules,
                     std::vector<std::string>& report);

// The same for a box that draws its caption itself from the program's state (the main window's
// labels): the text, word-wrapped or on one line, must fit the box, stay inside what holds it,
// and no control stacked above the box may cover it.
void checkDrawnCaption(const std::string& windowName, const QWidget* widget, const std::string& caption,
                       bool wordWrap, std::vector<std::string>& report);

// The name a report gives a control: its object name, else its class and text.
std::string controlName(const QWidget* w);

} // namespace qmtest
