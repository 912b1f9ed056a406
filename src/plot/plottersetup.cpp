/*
 * Loads the description of one cutter from a text file into shared variables, and writes it back
 * from the plot dialog. A line's position alone says which field it holds, so the reader, the save
 * handler and the files must keep the same order. The reader also fills the dialog's two lists,
 * and the save handler takes the file number and the output number from their selections. Saving
 * merges two sources: the lines up to the resolution come from the numbered file, the rest from
 * the variables, and the result is then copied over the active set-up.
 */
#include "plot/plottersetup.h"
#include "shared/plottervalues.h"

#include "shared/inputstate.h"
#include "shared/messages.h"
#include "platform/files.h"
#include "platform/runtimeerror.h"
#include "platform/vbrules.h"
#include "plot/plotoutput.h"
#include "shared/languagetexts.h"

namespace plot {

int16_t plotterNumber = 0;
std::string plotterName;
std::string plotterInitBlock;
float panelSizeX = 40000.0f;
std::string pageCommand, nextCopyCommand, endCommand, endCutOffCommand, sizeQueryCommand;
std::string penUpCommand, penDownCommand;
std::string plotterPort;
std::string coordSeparator, commandTerminator;
std::string selectPenCommand, speedCommand, knifePressureCommand;
int16_t relativeCoordinates = 0;
std::string plotterType;
int16_t skipplot = 0, plotkaderuit = 0, penlift = 0, mescorr = 0, endpageuit = 0, overlap = 0, multiplot = 0,
        printpaus = 0, velo = 0, endcutoff = 0, knifepres = 0;
int16_t savedVelo = 0, savedKnifepres = 0;
int16_t plotCopies = 1;
bool activeSetupFailureTold = false;
int16_t epsMaxSegments = 1500;

ChoiceList plotnum, outport;
commands::ControlState bewaarbutton;
std::vector<std::string> bewaarbuttonCaptions;

// A field added to the record needs a line here too, or its value from the previous set-up
// survives the reset.
void resetPlotterSetup() {
    activeSetupFailureTold = false;
    plotterNumber = 0;
    plotterName.clear();
    plotterInitBlock.clear();
    plotterResolution = 400;
    panelSizeX = panelSizeY = 40000.0f;
    for (std::string* s : {&pageCommand, &nextCopyCommand, &endCommand, &endCutOffCommand, &sizeQueryCommand,
                           &penUpCommand, &penDownCommand, &plotterPort, &coordSeparator, &commandTerminator,
                           &selectPenCommand, &speedCommand, &knifePressureCommand, &plotterType})
        s->clear();
    relativeCoordinates = 0;
    for (int16_t* v : {&skipplot, &plotkaderuit, &penlift, &mescorr, &endpageuit, &overlap, &multiplot, &printpaus,
                       &velo, &endcutoff, &knifepres, &savedVelo, &savedKnifepres})
        *v = 0;
    plotCopies = 1;
    epsMaxSegments = 1500;
    plotnum = ChoiceList();
    outport = ChoiceList();
    bewaarbutton = commands::ControlState();
    bewaarbuttonCaptions.clear();
}

std::string setupFileName(int16_t n) {
    return n == -1 ? std::string("qlosetup.ini") : "qlosetu" + std::to_string(n) + ".ini";
}

// The first character is free, so "+++++" and "'++++" both count, while a line of just "++++" is
// one character too short.
bool isSetupSeparator(const std::string& line) { return line.size() >= 5 && line.compare(1, 4, "++++") == 0; }

namespace {

constexpr const char* activeSetupFile = "qlosetup.ini";

// The lines of a set-up in file order, read as the reader takes them: a text is everything
// before the first apostrophe, a number the number at the line's start.
class SetupLines {
  public:
    explicit SetupLines(const std::string& file) : file_(file), in_(file) {}
    const std::string& line() { return in_.next(); }
    std::string text() {
        std::string value, comment;
        startup::splitAtApostrophe(in_.next(), value, comment);
        return value;
    }
    double number() { return vb::val(in_.next()); }
    // A number stored in a 16-bit field; out of range is error 6 naming the file.
    int16_t integer() {
        const double v = number();
        // The conversion gets only the value, so its error is raised again under the same number
        // with the file name as the text.
        try {
            return vb::CInt(v);
        } catch (const platform::RuntimeError& e) {
            platform::raiseError(e.number(), file_);
        }
    }

  private:
    std::string file_;
    platform::TextLineReader in_;
};

// The set-up's output entries: "spooler " or "direct " and the port, then "file".
void fillOutputEntries() {
    setListEntry(outport, 0, "spooler " + plotterPort);
    setListEntry(outport, 1, "direct " + plotterPort);
    setListEntry(outport, 2, "file");
}

void showSaveCaption(const std::string& caption) {
    bewaarbutton.caption = caption;
    ++bewaarbutton.refreshCount;
    bewaarbuttonCaptions.push_back(caption);
}

std::string numberText(int v) { return vb::strDouble(v); }

} // namespace

void readPlotterSetupFile(int16_t n) {
    const std::string file = setupFileName(n);
    const bool withDialog = startup::languageTableLoadedInFull();
    SetupLines in(file);

    plotterNumber = in.integer();
    if (withDialog) {
        // Number 3 selects entry 2. A stored 0 would give entry -1, which means no selection, and
        // is refused instead.
        const auto entry = static_cast<int16_t>(plotterNumber - 1);
        if (entry < 0) platform::raiseError(platform::errInvalidPropertyValue, file);
        setListEntry(plotnum, entry, std::to_string(plotterNumber));
        // Selecting runs the list's handler while the fields read below still hold their previous
        // values; only the number is new here.
        selectListEntry(plotnum, entry);
    }
    // Two lines are read past and dropped; leaving one out would shift each later field by a line.
    in.line();
    in.line();
    const std::string& header = in.line();
    // A header of four characters or fewer gives an empty name.
    plotterName = header.size() > 4 ? header.substr(4) : std::string();

    plotterInitBlock.clear();
    // The lines are joined whole, with nothing between them and apostrophes kept. The separator is
    // consumed too, so the next line read is the resolution.
    for (;;) {
        const std::string& line = in.line();
        if (isSetupSeparator(line)) break;
        plotterInitBlock += line;
    }

    plotterResolution = in.integer();
    panelSizeX = static_cast<float>(in.number());
    panelSizeY = static_cast<float>(in.number());
    // Each pointer takes one line, so the order inside the braces is the order in the file and
    // must match the save handler.
    for (std::string* s : {&pageCommand, &nextCopyCommand, &endCommand, &endCutOffCommand, &sizeQueryCommand,
                           &penUpCommand, &penDownCommand, &plotterPort})
        *s = in.text();
    // Has to follow the texts above, because two of the entries show the port just read.
    if (withDialog) fillOutputEntries();
    for (std::string* s : {&coordSeparator, &commandTerminator, &selectPenCommand, &speedCommand, &knifePressureCommand})
        *s = in.text();
    // The first four letters decide, in all capitals or all small letters: "RELATIVE" gives 1,
    // "ABSOLUTE" gives 0, and so does "Relative".
    const std::string coordinates = in.text().substr(0, 4);
    relativeCoordinates = coordinates == "RELA" || coordinates == "rela" ? 1 : 0;
    plotterType = in.text();

    for (int16_t* v : {&skipplot, &plotkaderuit, &penlift, &mescorr})
        *v = in.integer();
    // The line is read in both cases to keep the position. Without the dialog its value is
    // dropped, and the list and THISPLOTDEVICE stay as they are.
    const int16_t output = in.integer();
    if (withDialog) {
        // With the three entries spooler, direct and file, the values -1 (none chosen) to 2 pass
        // and 3 is refused.
        if (output < -1 || output >= static_cast<int>(outport.entries.size()))
            platform::raiseError(platform::errInvalidPropertyValue, file);
        selectListEntry(outport, output);
        // Set after the selection has run its handler, so it ends up as the whole entry text, such
        // as "direct LPT1:".
        THISPLOTDEVICE = selectedEntry(outport);
    }
    for (int16_t* v : {&endpageuit, &overlap, &multiplot, &printpaus})
        *v = in.integer();
    velo = savedVelo = in.integer();
    endcutoff = in.integer();
    knifepres = savedKnifepres = in.integer();
}

void bewaarbutton_Click() {
    showSaveCaption("III");
    if (plotnum.listIndex < 0) {
        // The file name would carry the number 0: nothing is written.
        commands::showMessage(-1, "No plotter number is chosen: the plotter set-up is not saved.");
        showSaveCaption(startup::languageText(801));
        return;
    }
    // The number comes from the dialog's selection, not from plotterNumber: entry 2 writes
    // "qlosetu3.ini".
    const std::string file = setupFileName(static_cast<int16_t>(plotnum.listIndex + 1));
    try {
        // The lines up to the resolution come back as they were: the name, the definition
        // lines and the resolution always come from the numbered file.
        platform::TextLineReader in(file);
        std::vector<std::string> lines;
        // Without a separator the reader runs past the end of the file and raises, which leads to
        // the catch below before anything is written.
        do
            lines.push_back(in.next());
        while (!isSetupSeparator(lines.back()));
        lines.push_back(in.next());

        lines.push_back(vb::strSingle(panelSizeX));
        lines.push_back(vb::strSingle(panelSizeY));
        for (const std::string* s :
             {&pageCommand, &nextCopyCommand, &endCommand, &endCutOffCommand, &sizeQueryCommand, &penUpCommand,
              &penDownCommand, &plotterPort, &coordSeparator, &commandTerminator, &selectPenCommand, &speedCommand,
              &knifePressureCommand})
            lines.push_back(*s);
        lines.push_back(relativeCoordinates != 0 ? "RELATIVE" : "ABSOLUTE");
        lines.push_back(plotterType);
        // The names after the apostrophe are for people: the reader takes the number at the line's
        // start and goes by position. The entries must stay in the order it reads them, with the
        // output number fifth.
        const std::pair<int, const char*> options[] = {
            {skipplot, "' skipplot%="}, {plotkaderuit, "' plotkaderuit%="}, {penlift, "' penlift  ="},
            {mescorr, "' mescorr  ="},  {outport.listIndex, "' diskplot  ="}, {endpageuit, "' endpageuit  ="},
            {overlap, "' overlap  ="},  {multiplot, "' multiplot ="},     {printpaus, "' printpaus ="},
            {velo, "' velo%     ="},    {endcutoff, "' endcutoff ="},     {knifepres, "'knifepres ="}};
        for (const auto& [value, key] : options)
            lines.push_back(numberText(value) + key);
        // A blank line after the last field; the reader stops before it.
        lines.push_back(std::string(42, ' '));

        platform::writeTextLines(file, lines);
        // Reached only when the numbered file was written, so a failure there leaves the active
        // set-up alone.
        platform::copyFile(file, activeSetupFile);
    } catch (const platform::RuntimeError& e) {
        commands::showMessage(-1, "The plotter set-up " + file + " is not saved: " + e.description());
        showSaveCaption(startup::languageText(801));
        return;
    }
    // Ten captions of 5 to 14 letters, with a pause after each, show that the save went through; a
    // failed save has returned before this.
    for (int letters = 5; letters <= 14; ++letters) {
        showSaveCaption(std::string(static_cast<size_t>(letters), 'I'));
        commands::pause(1);
    }
    showSaveCaption(startup::languageText(801));
}

// text may be the same string as rest, which lets a caller peel a list piece by piece:
// "9600,N,8,1" gives "9600" and "N,8,1". It must not be the same string as head, because head is
// shortened before rest is cut from text.
void splitAtComma(const std::string& text, std::string& head, std::string& rest) {
    const auto comma = text.find(',');
    if (comma == std::string::npos) {
        head = text;
        return;
    }
    head = text.substr(0, comma);
    rest = text.substr(comma + 1);
}

} // namespace plot
