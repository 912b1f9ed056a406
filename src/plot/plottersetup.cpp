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
        try {
            return vb::CInt(v);
        } catch (const platform::RuntimeError& e) {
            platform::raiseError(e.number(), file_);
        }
    }
    // A panel size in steps, kept as a Single. The plotter takes its coordinates as whole
    // numbers of 32 bits: a size beyond them (or beyond a Single, which would read as infinite)
    // is error 6 naming the file, as a 16-bit field out of range is.
    float panelSize() {
        const double v = number();
        try {
            const float size = vb::CSng(v);
            vb::CLng(size);
            return size;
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

    // The whole file is read and checked before anything takes its values: a set-up that fails
    // part-way leaves the record and the dialog's lists as they were.
    struct Read {
        int16_t number = 0, resolution = 0, relative = 0, output = 0;
        std::string name, initBlock, coordinates, type;
        float sizeX = 0, sizeY = 0;
        std::string page, nextCopy, end, endCutOff, sizeQuery, penUp, penDown, port;
        std::string separator, terminator, selectPen, speed, pressure;
        int16_t skip = 0, frameOff = 0, lift = 0, correction = 0, pageOff = 0, overlapMm = 0, cuts = 0, pause = 0,
                speedCm = 0, cutOff = 0, pressureG = 0;
    } r;

    r.number = in.integer();
    if (withDialog && r.number - 1 < 0) platform::raiseError(platform::errInvalidPropertyValue, file);
    in.line();
    in.line();
    const std::string& header = in.line();
    r.name = header.size() > 4 ? header.substr(4) : std::string();
    for (;;) {
        const std::string& line = in.line();
        if (isSetupSeparator(line)) break;
        r.initBlock += line;
    }

    r.resolution = in.integer();
    r.sizeX = in.panelSize();
    r.sizeY = in.panelSize();
    for (std::string* s : {&r.page, &r.nextCopy, &r.end, &r.endCutOff, &r.sizeQuery, &r.penUp, &r.penDown, &r.port})
        *s = in.text();
    for (std::string* s : {&r.separator, &r.terminator, &r.selectPen, &r.speed, &r.pressure})
        *s = in.text();
    r.coordinates = in.text().substr(0, 4);
    r.relative = r.coordinates == "RELA" || r.coordinates == "rela" ? 1 : 0;
    r.type = in.text();
    for (int16_t* v : {&r.skip, &r.frameOff, &r.lift, &r.correction})
        *v = in.integer();
    r.output = in.integer();
    // The output list holds the set-up's three entries once they are filled.
    if (withDialog && (r.output < -1 || r.output >= 3)) platform::raiseError(platform::errInvalidPropertyValue, file);
    for (int16_t* v : {&r.pageOff, &r.overlapMm, &r.cuts, &r.pause, &r.speedCm, &r.cutOff, &r.pressureG})
        *v = in.integer();

    plotterNumber = r.number;
    if (withDialog) {
        const auto entry = static_cast<int16_t>(plotterNumber - 1);
        setListEntry(plotnum, entry, std::to_string(plotterNumber));
        selectListEntry(plotnum, entry);
    }
    plotterName = r.name;
    plotterInitBlock = r.initBlock;
    plotterResolution = r.resolution;
    panelSizeX = r.sizeX;
    panelSizeY = r.sizeY;
    pageCommand = r.page;
    nextCopyCommand = r.nextCopy;
    endCommand = r.end;
    endCutOffCommand = r.endCutOff;
    sizeQueryCommand = r.sizeQuery;
    penUpCommand = r.penUp;
    penDownCommand = r.penDown;
    plotterPort = r.port;
    if (withDialog) fillOutputEntries();
    coordSeparator = r.separator;
    commandTerminator = r.terminator;
    selectPenCommand = r.selectPen;
    speedCommand = r.speed;
    knifePressureCommand = r.pressure;
    relativeCoordinates = r.relative;
    plotterType = r.type;
    skipplot = r.skip;
    plotkaderuit = r.frameOff;
    penlift = r.lift;
    mescorr = r.correction;
    if (withDialog) {
        selectListEntry(outport, r.output);
        THISPLOTDEVICE = selectedEntry(outport);
    }
    endpageuit = r.pageOff;
    overlap = r.overlapMm;
    multiplot = r.cuts;
    printpaus = r.pause;
    velo = savedVelo = r.speedCm;
    endcutoff = r.cutOff;
    knifepres = savedKnifepres = r.pressureG;
}

void bewaarbutton_Click() {
    showSaveCaption("III");
    if (plotnum.listIndex < 0) {
        // The file name would carry the number 0: nothing is written.
        commands::showMessage(-1, "No plotter number is chosen: the plotter set-up is not saved.");
        showSaveCaption(startup::languageText(801));
        return;
    }
    const std::string file = setupFileName(static_cast<int16_t>(plotnum.listIndex + 1));
    try {
        // The lines up to the resolution come back as they were: the name, the definition
        // lines and the resolution always come from the numbered file.
        platform::TextLineReader in(file);
        std::vector<std::string> lines;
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
        const std::pair<int, const char*> options[] = {
            {skipplot, "' skipplot%="}, {plotkaderuit, "' plotkaderuit%="}, {penlift, "' penlift  ="},
            {mescorr, "' mescorr  ="},  {outport.listIndex, "' diskplot  ="}, {endpageuit, "' endpageuit  ="},
            {overlap, "' overlap  ="},  {multiplot, "' multiplot ="},     {printpaus, "' printpaus ="},
            {velo, "' velo%     ="},    {endcutoff, "' endcutoff ="},     {knifepres, "'knifepres ="}};
        for (const auto& [value, key] : options)
            lines.push_back(numberText(value) + key);
        lines.push_back(std::string(42, ' '));

        platform::writeTextLines(file, lines);
        platform::copyFile(file, activeSetupFile);
    } catch (const platform::RuntimeError& e) {
        commands::showMessage(-1, "The plotter set-up " + file + " is not saved: " + e.description());
        showSaveCaption(startup::languageText(801));
        return;
    }
    for (int letters = 5; letters <= 14; ++letters) {
        showSaveCaption(std::string(static_cast<size_t>(letters), 'I'));
        commands::pause(1);
    }
    showSaveCaption(startup::languageText(801));
}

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
