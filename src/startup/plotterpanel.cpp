/*
 * Holds the panel's state in globals and runs the handlers that change it. plotterbutton_Click
 * fills plotlist from the database, plotlist_Click passes the chosen record to takeOverRecord, and
 * plotOKbutton_Click reads the record afresh and writes it out through setupLines. Sizes are kept
 * in plotter steps (panelSizeX, panelSizeY) and pass through plotterResolution and plotcmmmm on
 * their way to and from the boxes, so both must be set before a size is shown or read.
 * resetPlotterPanel comes before fillPlotterPanelLists, because it empties the lists. Helpers let
 * a RuntimeError through, and the handlers that call them catch and report it.
 */
#include "startup/plotterpanel.h"
#include "shared/plottervalues.h"

#include "shared/inputstate.h"
#include "shared/messages.h"
#include "platform/files.h"
#include "platform/runtimeerror.h"
#include "platform/vbrules.h"
#include "plot/plotoutput.h"
#include "plot/plottersetup.h"
#include "shared/infowindow.h"
#include "shared/languagetexts.h"
#include "startup/menustart.h"

#include <algorithm>

namespace plot {

int16_t plotternr = 1;
float plotcmmmm = 1.0f;
bool choosingFirstPlotter = false;
int16_t oudplotlistindex = noPlotterRead;
commands::ControlState Plotterframe;
ChoiceList plotlist, cmlistbox, plotpoortbox, baudbox, paritybox, handshakebox;
commands::ControlState plotnumbox, panelxbox, panelybox;
commands::ControlState Label8, Label9, Label12;
commands::ControlState plotterdetailsbutton, plotOKbutton;
std::string panelFocus;

void resetPlotterPanel() {
    plotternr = 1;
    choosingFirstPlotter = false;
    plotcmmmm = 1.0f;
    oudplotlistindex = noPlotterRead;
    Plotterframe = commands::ControlState();
    Plotterframe.caption = "Plotter";
    Plotterframe.visible = false;
    // A fresh ChoiceList drops the entries, the choice and the click handler alike, so the
    // handlers are attached after this loop.
    for (ChoiceList* list : {&plotlist, &cmlistbox, &plotpoortbox, &baudbox, &paritybox, &handshakebox})
        *list = ChoiceList();
    plotlist.click = plotlist_Click;
    cmlistbox.click = cmlistbox_Click;
    plotpoortbox.click = plotpoortbox_Click;
    plotnumbox = commands::ControlState();
    panelxbox = panelybox = commands::ControlState();
    panelxbox.caption = panelybox.caption = "100";
    Label8 = Label9 = Label12 = commands::ControlState();
    Label8.caption = "Baudrate";
    Label9.caption = "Par,Data,Stop";
    Label12.caption = "Handshake";
    // The serial boxes and their captions start disabled; enableSerialBoxes turns them on once a
    // port that is not LPT is known.
    for (commands::ControlState* c : {&Label8, &Label9, &Label12}) c->enabled = false;
    for (ChoiceList* list : {&baudbox, &paritybox, &handshakebox}) list->enabled = false;
    plotterdetailsbutton = commands::ControlState();
    plotterdetailsbutton.caption = "details";
    plotterdetailsbutton.enabled = false;
    plotOKbutton = commands::ControlState();
    plotOKbutton.caption = "OK";
    panelFocus.clear();
}

void fillPlotterPanelLists() {
    plotpoortbox.entries = {"LPT1:", "LPT2:", "COM1:", "COM2:", "COM3:"};
    // The order of these entries counts, because other code selects by index: enableSerialBoxes
    // falls back to baud 1 ("9600"), parity 0 ("N,8,1") and handshake 2 ("Hardware"), and
    // showPanelSizes takes unit 1 as inch.
    baudbox.entries = {"19200", "9600", "4800", "2400"};
    paritybox.entries = {"N,8,1", "N,7,2", "O,8,1", "E,8,1"};
    handshakebox.entries = {"none", "XonXoff", "Hardware", "Hardw+Xon"};
    cmlistbox.entries = {"cm.", "inch"};
    selectListEntry(cmlistbox, 0);
    plotcmmmm = 1.0f;
}

namespace {

constexpr const char* activeSetupFile = "qlosetup.ini";
// One digit at most, which fits the single "?" in the pattern that removeOlderSetups uses to find
// the numbered files.
constexpr int16_t lastSetupNumber = 9;

// rfind with position 0 can match at the start of s alone, so a long line is not searched through.
bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// Drops the first three characters: "01 Roland" gives "Roland", and a header of three characters
// or fewer gives "".
std::string fromFourth(const std::string& header) { return header.size() > 3 ? header.substr(3) : std::string(); }

bool sameIgnoringCase(const std::string& a, const std::string& b) {
    return startup::upperCaseText(a) == startup::upperCaseText(b);
}

void report(const std::string& text) { commands::showMessage(-1, text); }

void reportDatabase(const platform::RuntimeError& e) {
    report("The plotter database " + std::string(plotterDatabaseFile) + " cannot be read: " + e.description());
}

// A size in steps shown in the unit of the size boxes, in hundredths (" 100", " 39.37").
std::string sizeText(float steps) {
    // The test raises an error that the handlers can report; the floating-point division below
    // would give infinity instead of failing.
    if (plotterResolution == 0 || plotcmmmm == 0.0f) platform::raiseError(platform::errDivisionByZero);
    // With 400 steps to the cm, 40000 steps are 100 in cm; in inches 100 / 2.54 = 39.37007, which
    // times 100 rounds to 3937 and is shown as 39.37.
    const double inUnit = static_cast<double>(steps) / plotterResolution / static_cast<double>(plotcmmmm);
    return vb::strDouble(vb::CLng(inUnit * 100) / 100.0);
}

// A size typed in a box, in whole steps.
int32_t typedSteps(const commands::ControlState& box) {
    // The inverse of sizeText, rounded to a whole step: 39.37 inch at 400 steps to the cm is 39.37
    // * 400 * 2.54 = 39999.9, so the 40000 steps it came from are found again.
    return vb::CLng(vb::val(box.caption) * plotterResolution * static_cast<double>(plotcmmmm));
}

// The number of a template line, before its comment.
double templateNumber(std::string line) {
    std::string value;
    // line is the function's own copy, so the cut leaves the record's text, which setupLines
    // writes out with its comment, as it was.
    stripSetupComment(line, value);
    return vb::val(value);
}

// The serial fields of a port text such as "COM1:9600,N,8,1,XonXoff": the baud rate (between
// the colon and the first comma), the three parity, data and stop fields in capitals, and the
// handshake word after them ("" when there is none).
struct SerialFields {
    std::string baud, parity, handshake;
};

SerialFields serialFields(const std::string& port) {
    // A text without a colon is read as settings from its first character on.
    const auto colon = port.find(':');
    const std::string settings = colon == std::string::npos ? port : port.substr(colon + 1);
    std::vector<std::string> fields;
    // Splits at the commas and keeps empty fields. At least one field is stored even for an empty
    // text, so fields[0] below exists.
    for (size_t start = 0;;) {
        const auto comma = settings.find(',', start);
        fields.push_back(settings.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    SerialFields f;
    f.baud = fields[0];
    for (size_t i = 1; i < fields.size(); ++i) {
        // For "9600,N,8,1,XonXoff" fields 1 to 3 make the parity "N,8,1" and field 4 the handshake
        // "XonXoff". The comma is left out before fields 1 and 4, where a part begins.
        std::string& part = i <= 3 ? f.parity : f.handshake;
        if (i != 1 && i != 4) part += ","; // the fields rejoined as they stood
        part += fields[i];
    }
    f.parity = startup::upperCaseText(f.parity);
    return f;
}

// A part that no entry contains leaves the list's present choice alone.
void selectFirstContaining(ChoiceList& list, const std::string& part) {
    const int16_t i = findEntryContaining(list, part);
    if (i >= 0) selectListEntry(list, i);
}

// Compares the whole word without regard to capitals, so "xonxoff" selects "XonXoff"; an unknown
// word changes nothing.
void selectHandshake(const std::string& word) {
    for (size_t i = 0; i < handshakebox.entries.size(); ++i)
        if (sameIgnoringCase(handshakebox.entries[i], word)) {
            selectListEntry(handshakebox, static_cast<int16_t>(i));
            return;
        }
}

// The chosen record's values: the info window shows it whole; the definition lines, the
// resolution and the sizes go into the set-up; the port presets the port lists.
void takeOverRecord(const PlotterDatabaseRecord& r) {
    using startup::crlf;
    // The definition lines are joined without line breaks into one block, which is shown in the
    // Info window text as well.
    plotterInitBlock.clear();
    for (const std::string& d : r.definitions) plotterInitBlock += d;
    std::string label = fromFourth(r.header) + crlf + plotterInitBlock + crlf + r.separator + crlf;
    for (const std::string& t : r.templateLines) label += t + crlf;
    startup::infoText = label;

    // The resolution has to be set before the two sizeText calls below, which divide by it. A
    // resolution of 0 makes them raise an error that plotlist_Click reports.
    plotterResolution = vb::CInt(templateNumber(r.templateLines[0]));
    panelSizeX = static_cast<float>(templateNumber(r.templateLines[1]));
    panelSizeY = static_cast<float>(templateNumber(r.templateLines[2]));
    panelxbox.caption = sizeText(panelSizeX);
    panelybox.caption = sizeText(panelSizeY);

    std::string port = r.templateLines[10];
    // One string serves as both line and value: it is cut first and then assigned to itself, which
    // leaves the cut text.
    stripSetupComment(port, port);
    enableSerialBoxes(port);
    // Four characters name the port without its settings: "COM1:9600,N,8,1" gives "COM1", which
    // finds the entry "COM1:".
    const int16_t entry = findEntryContaining(plotpoortbox, startup::upperCaseText(port.substr(0, 4)));
    selectListEntry(plotpoortbox, entry);
    if (!startsWith(port, "LPT")) {
        const SerialFields f = serialFields(port);
        selectListEntry(baudbox, findEntryContaining(baudbox, f.baud));
        selectListEntry(paritybox, findEntryContaining(paritybox, f.parity));
        // A database port without a handshake word selects "Hardware" here; for a set-up file,
        // preselectCurrentPlotter selects "none" in that case.
        if (f.handshake.empty())
            selectListEntry(handshakebox, 2);
        else
            selectHandshake(f.handshake);
    }
}

// The port line of a set-up: the chosen port, and for a serial port its settings.
std::string chosenPortText() {
    // The entry brings its own colon, so "COM1:" becomes "COM1:9600,N,8,1,Hardware", the form that
    // serialFields takes apart again; an LPT entry stays as it is.
    std::string port = selectedEntry(plotpoortbox);
    if (port.find("LPT") == std::string::npos)
        port += selectedEntry(baudbox) + "," + selectedEntry(paritybox) + "," + selectedEntry(handshakebox);
    return port;
}

// Set-up plotternr from a record, as the panel writes it: the record's lines with their
// comments, the sizes from the boxes, the chosen port and the default options.
std::vector<std::string> setupLines(const PlotterDatabaseRecord& r) {
    std::vector<std::string> lines = {vb::strDouble(plotternr), "'", "==================  plotter ======", r.header};
    lines.insert(lines.end(), r.definitions.begin(), r.definitions.end());
    lines.push_back(r.separator);
    const auto& t = r.templateLines;
    lines.push_back(t[0]);
    // typedSteps multiplies by plotterResolution, so the record's value is put in place before the
    // two size lines are made.
    plotterResolution = vb::CInt(templateNumber(t[0]));
    lines.push_back(vb::strDouble(typedSteps(panelxbox)) + "' x panel size");
    lines.push_back(vb::strDouble(typedSteps(panelybox)) + "' y panel size");
    lines.insert(lines.end(), t.begin() + 3, t.begin() + 10);
    lines.push_back(chosenPortText() + "'output port");
    lines.insert(lines.end(), t.begin() + 11, t.end());
    for (const char* option :
         {" 5 ' skipplot%=", " 0 ' plotkaderuit%=", " 0 ' penlift  =", " 0 ' mescorr  =", " 0 ' diskplot  =",
          " 0 ' endpageuit  =", " 3 ' overlap  =", " 1 ' multiplot =", " 0 ' printpaus =", " 0 ' velo%     =",
          " 0 ' endcutoff =", " 0 ' knifepres ="})
        lines.push_back(option);
    return lines;
}

// After set-up 1 of a new series is written, the set-ups of the older series go (the active
// one is replaced next, by a copy).
void removeOlderSetups(const std::string& written) {
    // The pattern also matches "qlosetup.ini", so the active file is spared by name, as is the
    // set-up just written.
    for (const std::string& name : platform::listFolder(".", "qlosetu?.ini"))
        if (!sameIgnoringCase(name, written) && !sameIgnoringCase(name, activeSetupFile)) platform::deleteFile(name);
}

// The repaint is asked for at once because the OK handler is still running and would otherwise
// hold the text back until it ends.
void showProgress(const std::string& text) {
    startup::infobox.caption += text;
    startup::repaintMenustart();
}

void closeProgress() {
    startup::infobox.visible = false;
    startup::setupframe.visible = true;
    Plotterframe.visible = true;
}

} // namespace

std::vector<std::string> listPlotterDatabase() {
    platform::TextLineReader in(plotterDatabaseFile);
    std::vector<std::string> names;
    if (in.atEnd()) return names;
    const std::string* line = &in.next();
    while (!in.atEnd()) {
        // The current line is tested before next moves on, so names receives the line after a
        // start line: "====" followed by "01 Roland" adds "Roland".
        const bool start = startsWith(*line, "====");
        line = &in.next();
        if (start) names.push_back(fromFourth(*line));
    }
    return names;
}

std::vector<PlotterDatabaseRecord> findPlotterRecords(const std::string& entry) {
    platform::TextLineReader in(plotterDatabaseFile);
    std::vector<PlotterDatabaseRecord> found;
    if (in.atEnd()) return found;
    const std::string* line = &in.next();
    while (!in.atEnd()) {
        if (!startsWith(*line, "====")) {
            line = &in.next();
            continue;
        }
        line = &in.next();
        // The refused header stays the current line, so the loop goes on searching from it for the
        // next start line.
        if (line->size() <= 10 || fromFourth(*line) != entry) continue;
        PlotterDatabaseRecord r;
        r.header = *line;
        // The definitions run up to the "++++" line, however many there are. A file that ends
        // first makes next raise an error, so a partial record is not returned.
        for (line = &in.next(); !startsWith(*line, "++++"); line = &in.next()) r.definitions.push_back(*line);
        r.separator = *line;
        for (std::string& t : r.templateLines) {
            line = &in.next();
            t = *line;
        }
        found.push_back(std::move(r));
    }
    return found;
}

void preselectCurrentPlotter() {
    if (!platform::fileExists(activeSetupFile)) return;
    try {
        readPlotterSetupFile(-1);
    } catch (const platform::RuntimeError& e) {
        report("The active plotter set-up " + std::string(activeSetupFile) + " cannot be read: " + e.description());
        activeSetupFailureTold = true;
        return;
    }
    // This resets the panel, disables the start button and sets oudplotlistindex to noPlotterRead,
    // so the next two assignments must come after it.
    plotterbutton_Click();
    startup::startbutton.enabled = true;
    oudplotlistindex = preselectingPlotter;
    try {
        const int16_t entry = findEntryContaining(plotlist, plotterName);
        if (entry >= 0) {
            selectListEntry(plotlist, entry);
            // With the index stored, a later click on the same plotter reads no record and the
            // sizes from the set-up file stay.
            oudplotlistindex = entry;
            showPanelSizes();
            const auto colon = plotterPort.find(':');
            // The head keeps its colon: "COM1:9600,N,8,1" gives "COM1:". The loop below ends with
            // the last entry that contains it, here index 2.
            const std::string head = colon == std::string::npos ? std::string() : plotterPort.substr(0, colon + 1);
            int16_t port = -1;
            for (int16_t i = findEntryContaining(plotpoortbox, head); i >= 0;
                 i = findEntryContaining(plotpoortbox, head, static_cast<int16_t>(i + 1)))
                port = i;
            if (port >= 0) selectListEntry(plotpoortbox, port);
            // These choices follow the port selection so that the set-up's own settings replace
            // the defaults that enableSerialBoxes fills in.
            if (head.find("COM") != std::string::npos) {
                const SerialFields f = serialFields(plotterPort);
                selectFirstContaining(baudbox, f.baud);
                selectFirstContaining(paritybox, f.parity);
                if (f.handshake.empty())
                    selectListEntry(handshakebox, 0);
                else
                    selectHandshake(f.handshake);
            }
        }
    } catch (const platform::RuntimeError& e) {
        report("The active plotter set-up " + std::string(activeSetupFile) + " cannot be shown: " + e.description());
    }
    // Preselecting does not run takeOverRecord, so the Info window has no definition of this
    // plotter to show yet.
    plotterdetailsbutton.enabled = false;
}

void plotterbutton_Click() {
    choosingFirstPlotter = false;
    startup::hideInfoWindow();
    startup::startbutton.enabled = false;
    oudplotlistindex = noPlotterRead;
    plotternr = 1;
    plotnumbox.caption = vb::strDouble(plotternr);
    if (startup::menustartVisible) Plotterframe.visible = true;
    // Refilled from scratch, so a plotter no longer in the database is not offered.
    plotlist.clear();
    try {
        plotlist.entries = listPlotterDatabase();
    } catch (const platform::RuntimeError& e) {
        reportDatabase(e);
    }
    if (startup::menustartVisible) panelFocus = "plotlist";
}

void openPanelForFirstPlotter() {
    plotterbutton_Click();
    // Set after the call, because plotterbutton_Click clears the flag.
    choosingFirstPlotter = true;
}

void plotlist_Click() {
    if (oudplotlistindex == preselectingPlotter) return;
    plotterdetailsbutton.enabled = true;
    // Choosing the same plotter again reads nothing, so sizes and port settings changed since then
    // are kept.
    if (plotlist.listIndex != oudplotlistindex) {
        try {
            for (const PlotterDatabaseRecord& r : findPlotterRecords(selectedEntry(plotlist))) takeOverRecord(r);
        } catch (const platform::RuntimeError& e) {
            reportDatabase(e);
            // oudplotlistindex keeps its old value after a failure, so clicking the plotter again
            // makes a new attempt.
            return;
        }
        oudplotlistindex = plotlist.listIndex;
    }
    if (startup::menustartVisible) panelFocus = "plotOKbutton";
}

namespace {
void takeTypedSize(commands::ControlState& box, float& size) {
    try {
        size = static_cast<float>(typedSteps(box));
        // The box is rewritten from the rounded steps, so it shows the size that will be plotted:
        // at 40 steps to the cm, 10.01 becomes 400 steps and is shown as 10.
        box.caption = sizeText(size);
    } catch (const platform::RuntimeError& e) {
        report("This size cannot be used: " + e.description());
    }
}
} // namespace

void panelxbox_Validate() { takeTypedSize(panelxbox, panelSizeX); }
void panelybox_Validate() { takeTypedSize(panelybox, panelSizeY); }

void cmlistbox_Click() {
    try {
        showPanelSizes();
    } catch (const platform::RuntimeError& e) {
        report("The panel sizes cannot be shown: " + e.description());
    }
}

void plotpoortbox_Click() { enableSerialBoxes(selectedEntry(plotpoortbox)); }

void plotterdetailsbutton_Click() {
    startup::infoHeight = 5000.0f;
    startup::infoWidth = 6000.0f;
    startup::infoLabelWidth = 6000.0f;
    startup::infoLeft = startup::menustartLeft + startup::menustartWidth;
    if (startup::infoVisible)
        startup::hideInfoWindow();
    else
        startup::showInfoWindow();
}

void plotOKbutton_Click() {
    startup::hideInfoWindow();
    // OK without a chosen plotter acts as Cancel. That is also how a series of set-ups ends, since
    // the choice is cleared after each one written.
    if (plotlist.listIndex < 0) {
        startup::cancelbutton_Click();
        return;
    }
    // The record is found before anything is written, so a missing database or a plotter that
    // cannot be chosen leaves every set-up as it was.
    const std::string entry = selectedEntry(plotlist);
    std::vector<PlotterDatabaseRecord> records;
    try {
        records = findPlotterRecords(entry);
    } catch (const platform::RuntimeError& e) {
        reportDatabase(e);
        return;
    }
    if (records.empty()) {
        report("The plotter" + entry + " is not found in the plotter database " + plotterDatabaseFile +
               ": no set-up is written.");
        return;
    }
    const std::string file = setupFileName(plotternr);
    // Records with the same header go to the same file, one after the other, so the last one
    // remains.
    for (const PlotterDatabaseRecord& r : records) {
        startup::infobox.caption = fromFourth(r.header) + startup::crlf;
        showProgress("constructing " + file + startup::crlf);
        Plotterframe.visible = false;
        startup::setupframe.visible = false;
        startup::infobox.visible = true;
        try {
            // The order protects the old files: older set-ups go after the new one is written, and
            // the active set-up is replaced last.
            platform::writeTextLines(file, setupLines(r));
            if (plotternr == 1) removeOlderSetups(file);
            showProgress("constructing " + std::string(activeSetupFile) + " file");
            platform::copyFile(file, activeSetupFile);
        } catch (const platform::RuntimeError& e) {
            // The panel is brought back before the message, so the user returns to it with the
            // set-up number and the choice unchanged.
            closeProgress();
            report("The plotter set-up " + file + " cannot be written: " + e.description());
            return;
        }
        commands::pause(10);
        closeProgress();
    }
    // Reached after a successful write alone, so a failed one does not use up a number.
    ++plotternr;
    plotlist.listIndex = -1;
    plotnumbox.caption = vb::strDouble(plotternr);
    panelFocus = "plotOKbutton";
    // After the one plotter a first start asks for, the panel would only offer an empty set-up 2.
    if (plotternr > lastSetupNumber || choosingFirstPlotter) {
        choosingFirstPlotter = false;
        startup::cancelbutton_Click();
    }
}

void showPanelSizes() {
    // An index other than 1, no choice included, counts as cm. The sizes in steps stay as they
    // are; just their display changes.
    plotcmmmm = cmlistbox.listIndex == 1 ? 2.54f : 1.0f;
    panelxbox.caption = sizeText(panelSizeX);
    panelybox.caption = sizeText(panelSizeY);
}

void enableSerialBoxes(const std::string& port) {
    outputDeviceName = port.substr(0, 4);
    // A text that does not begin with "LPT" is treated as serial, an empty one too.
    const bool serial = !startsWith(port, "LPT");
    for (commands::ControlState* label : {&Label8, &Label9, &Label12}) label->enabled = serial;
    for (ChoiceList* list : {&baudbox, &paritybox, &handshakebox}) list->enabled = serial;
    if (!serial) {
        baudbox.listIndex = -1;
        paritybox.listIndex = -1;
        return;
    }
    // Choices already made survive a change from one COM port to another; the defaults fill the
    // gaps.
    if (baudbox.listIndex < 0) selectListEntry(baudbox, 1);
    if (paritybox.listIndex < 0) selectListEntry(paritybox, 0);
    if (handshakebox.listIndex < 0) selectListEntry(handshakebox, 2);
}

void stripSetupComment(std::string& line, std::string& value) {
    const auto apostrophe = line.find('\'');
    if (apostrophe != std::string::npos) line.erase(apostrophe);
    value = line;
}

} // namespace plot
