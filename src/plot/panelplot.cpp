/*
 * Keeps the panel choice dialog's state and carries out its events without touching a widget.
 * Showing it loads the texts once and then activates it, which rebuilds the panel list each time.
 * Plot turns the selected row into chosenPanel and either runs the plot job or goes on to the
 * output file dialog, while Cancel returns to the plot dialog. Visibility changes reach the window
 * through the panelplotShowState hook, which may be null.
 */
#include "plot/panelplot.h"
#include "shared/plottervalues.h"

#include "shared/drawingname.h"
#include "plot/outfiledialog.h"
#include "shared/outfilelists.h"
#include "platform/vbrules.h"
#include "plot/plotdialog.h"
#include "plot/plotjob.h"
#include "plot/plotoutput.h"
#include "shared/languagetexts.h"

namespace plot {

namespace panelcontrols {
files::ListControl List1;
commands::ControlState Label1, plotbutton, annuleerbutton;
bool Check1 = true;
bool loaded = false;
} // namespace panelcontrols

void (*panelplotShowState)() = nullptr;

namespace {

namespace c = panelcontrols;
using startup::languageText;

constexpr int16_t keyEsc = 27;
constexpr float plotformRight = 1000, plotformDown = 500;

void fillPanelList() {
    c::List1.clear();
    // Counts down, so three panels give the entries 3, 2, 1 and panel 1 stands on the last line.
    for (int16_t n = panelCount; n >= 1; --n) c::List1.entries.push_back(vb::strDouble(n));
}

// Gives -1, no selection, for an empty list.
int16_t lastLine() {
    return static_cast<int16_t>(c::List1.entries.size() - 1);
}

void hidePanelplotform() {
    panelplotform.visible = false;
    showPanelplotState();
}

} // namespace

void resetPanelplot() {
    c::List1.clear();
    c::Label1 = c::plotbutton = c::annuleerbutton = {};
    c::Check1 = true;
    c::loaded = false;
}

void showPanelplotState() {
    if (panelplotShowState) panelplotShowState();
}

std::string panelPlotFileName(const std::string& drawingFileName, int16_t panel) {
    // The last four characters are taken for the extension without checking for a dot: desk.abc
    // with panel 2 gives desk_2, while abcd gives abcd_2.
    const std::string stem =
        drawingFileName.size() > 4 ? drawingFileName.substr(0, drawingFileName.size() - 4) : drawingFileName;
    return stem + "_" + std::to_string(panel);
}

void showPanelplotform() {
    // Loading happens once, until resetPanelplot() clears the flag. Activation below runs on every
    // show.
    if (!c::loaded) panelplot_Form_Load();
    commands::setMainWindowEnabled(false);
    panelplotform.visible = true;
    panelplot_Form_Activate();
    showPanelplotState();
}

void panelplot_Form_Load() {
    c::loaded = true;
    commands::setMainWindowEnabled(false);
    fillPanelList();
    c::List1.listIndex = lastLine();
    c::annuleerbutton.caption = languageText(32);
    c::Label1.caption = languageText(31);
    c::plotbutton.caption = "Plot";
    c::Check1 = true;
}

void panelplot_Form_Activate() {
    commands::activeFormId = panelplotformId;
    const int16_t kept = c::List1.listIndex;
    fillPanelList();
    // The list was just rebuilt from panelCount, which may have shrunk, so the old row is kept
    // only while it still exists. Otherwise the last line, panel 1, is selected.
    c::List1.listIndex = kept >= 0 && kept < static_cast<int>(c::List1.entries.size()) ? kept : lastLine();
}

void panelplot_Form_KeyPress(int16_t keyAscii) {
    if (keyAscii == keyEsc) panelplot_annuleerbutton_Click();
}

void panelplot_annuleerbutton_Click() {
    chosenPanel = -1;
    drawPanelDivision(-1);
    plotform.top = commands::mainWindowTop + plotformDown;
    plotform.left = commands::mainWindowLeft + plotformRight;
    showPlotform();
    hidePanelplotform();
}

void panelplot_plotbutton_Click() {
    const int16_t line = c::List1.listIndex;
    const std::string text = line >= 0 && line < static_cast<int>(c::List1.entries.size()) ? c::List1.entries[line] : "";
    // The number is read back from the entry's text, not worked out from the row, so the order of
    // the list can change without harm here.
    chosenPanel = vb::CInt(vb::val(text));
    panelEdgeLines = c::Check1 ? 1 : 0;
    // DISKPLOT values 1 to 24 need a file name and go on to the output file dialog. Any other
    // value starts the job at once with an empty name, and this function does not hide the dialog
    // then.
    if (DISKPLOT <= 0 || DISKPLOT >= 25) {
        runPlotJob("");
        return;
    }
    hidePanelplotform();
    files::outfilemode = files::outfilePlotFile;
    files::outFilePath = panelPlotFileName(files::drawingFileName, chosenPanel);
    files::outFileExt = "plt";
    commands::setMainWindowEnabled(false);
    files::outfileform::show();
}

void panelplot_Form_Terminate() {
    hidePanelplotform();
    commands::setMainWindowEnabled(true);
}

} // namespace plot
