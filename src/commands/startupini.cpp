/*
 * Keeps the start-up settings as one table of lines, each pairing a key with a function that gives
 * its value and, where it is restored, one that takes it back. writeStartupIni walks the table in
 * order; readStartupIni builds the same table and matches the file's lines against the keys, so a
 * setting added to startupLines with both functions is saved and restored. The functions work on
 * the live settings, not on copies. Values are applied in the file's order, which matters for the
 * window's place and state.
 */
#include "commands/startupini.h"

#include "commands/mainwindowlayout.h"
#include "files/exportfolders.h"
#include "import/cad/importfolders.h"
#include "platform/files.h"
#include "platform/vbrules.h"
#include "shared/languagetexts.h"
#include "shared/mainwindowstate.h"
#include "shared/systemvariables.h"
#include "shared/windowsettings.h"

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace startup {

namespace {

const std::string startupIniName = "startup.ini";

// ---- The settings file's lines

// One line of "startup.ini": its key as written (blanks and "=" included), its value as written,
// and what reading it back does (nothing for the lines that are only written).
struct StartupLine {
    std::string key;
    std::function<std::string()> value;
    std::function<void(const std::string&)> read;
};

std::string numberText(double v) { return vb::strDouble(v); }
float singleOf(const std::string& value) { return vb::CSng(vb::val(value)); }

// Relies on the place and size having been read already: the writer puts them before the state, so
// the values set here replace the file's and are not overwritten by later lines.
void readWindowState(const std::string& value) {
    using namespace commands;
    const double v = vb::val(value);
    if (v == windowMinimised) {
        // A window saved minimised comes back in the normal state at a place of its own.
        mainWindowTop = 100;
        mainWindowLeft = 100;
        setMainWindowHeight(8000);
        setMainWindowWidth(12000);
        setMainWindowState(windowNormal);
        return;
    }
    // Only the normal state is pulled back: a left of 9500 becomes 8000, while in another state it
    // stays 9500.
    if (v == windowNormal && mainWindowLeft > 8000) mainWindowLeft = 8000;
    setMainWindowState(vb::CInt(v));
}

// The unit list's entry. A value that names no entry would leave the list without a unit and,
// raised as an invalid property value, end the start-up: it is ignored and the unit stays.
void readUnitEntry(const std::string& value) {
    // Rounded and range-checked as a double, so a huge number is refused before the cast to 16
    // bits. With three entries, 2.5 rounds to 2 and is taken, while 3 is ignored.
    const double entry = vb::roundHalfEven(vb::val(value));
    if (entry >= 0 && entry < static_cast<double>(commands::cmlistbox.items.size()))
        commands::setUnitListIndex(static_cast<int16_t>(entry));
}

// The returned function keeps a reference, so the variable must live at least as long as the table
// line.
std::function<void(const std::string&)> readsText(std::string& variable) {
    return [&variable](const std::string& value) { variable = value; };
}

// The null reader keeps a flag out of the keys that readStartupIni matches, so a flag's line in
// the file changes nothing there.
StartupLine flagLine(const char* key, const int16_t& flag) {
    return {key, [&flag] { return numberText(flag); }, nullptr};
}

StartupLine textLine(const std::string& key, std::string& variable) {
    return {key, [&variable] { return variable; }, readsText(variable)};
}

StartupLine exportDriveLine(const char* key, files::ExportFolderType type) {
    // This is a reference to the array's slot, so capturing it by reference binds the slot itself
    // and stays valid after the function returns.
    int16_t& drive = files::exportDriveNumbers[static_cast<size_t>(type)];
    return {key, [&drive] { return numberText(drive); },
            [&drive](const std::string& value) { drive = optionalInt(value); }};
}

StartupLine exportPathLine(const char* key, files::ExportFolderType type) {
    return textLine(key, files::exportPaths[static_cast<size_t>(type)]);
}

// The 62 lines in the order they are written.
std::vector<StartupLine> startupLines() {
    using namespace commands;
    // These 16 lines, the 32 import lines and the 14 export lines make up the 62. The place and
    // size must stay ahead of the window state, because readWindowState may replace them.
    std::vector<StartupLine> lines = {
        {"formtop     =", [] { return vb::strSingle(mainWindowTop); },
         [](const std::string& v) { mainWindowTop = singleOf(v); }},
        {"formleft    =", [] { return vb::strSingle(mainWindowLeft); },
         [](const std::string& v) { mainWindowLeft = singleOf(v); }},
        {"formheight  =", [] { return vb::strSingle(mainWindowHeight); },
         [](const std::string& v) { setMainWindowHeight(singleOf(v)); }},
        {"formwidth   =", [] { return vb::strSingle(mainWindowWidth); },
         [](const std::string& v) { setMainWindowWidth(singleOf(v)); }},
        {"windowstate =", [] { return numberText(mainWindowState); }, readWindowState},
        flagLine("xtoolbar    =", showTopToolbar),
        flagLine("xtooltext   =", showToolbarTexts),
        flagLine("ytoolbar    =", showLeftToolbar),
        flagLine("drawingscrol=", showScrollBars),
        {"cmorinch    =", [] { return numberText(cmlistbox.listIndex); }, readUnitEntry},
        flagLine("linealen    =", showRulers),
        {"importtype  =", [] { return numberText(cad::importtype); },
         [](const std::string& v) { cad::importtype = vb::CInt(vb::val(v)); }},
        textLine("importdrive =", cad::importdrive),
        textLine("importmap   =", cad::importmap),
        {"importextens=", [] { return cad::importFilePattern; }, nullptr},
        flagLine("linealen    =", showRulers),
    };
    // Indexed by import type, so the keys must stand in the order of cad::importPaths. With one
    // key too few the last element would be a null pointer, from which no std::string can be
    // built.
    static const std::array<const char*, cad::importTypeCount> importPathKeys = {
        "QLOIMPORTPATH$    =", "EPSIMPORTPATH$ =", "AIIMPORTPATH$ =",  "STARIMPORTPATH$ =",
        "DC2IMPORTPATH$ =",    "DRWIMPORTPATH$ =", "DXFIMPORTPATH$ =", "PLTIMPORTPATH$ =",
        "HPGIMPORTPATH$ =",    "GIFIMPORTPATH$ =", "BMPIMPORTPATH$ =", "WMFIMPORTPATH$ =",
        "EMFIMPORTPATH$ =",    "JPGIMPORTPATH$ =", "ICOIMPORTPATH$ =", "CURIMPORTPATH$ ="};
    static const std::array<const char*, cad::importTypeCount> importDriveKeys = {
        "QLOIMPORTDRIVE$ =", "EPSIMPORTDRIVE$ =", "AIIMPORTDRIVE$ =",  "STARIMPORTDRIVE$ =",
        "DC2IMPORTDRIVE$ =", "DRWIMPORTDRIVE$ =", "DXFIMPORTDRIVE$ =", "PLTIMPORTDRIVE$ =",
        "HPGIMPORTDRIVE$ =", "GIFIMPORTDRIVE$ =", "BMPIMPORTDRIVE$ =", "WMFIMPORTDRIVE$ =",
        "EMFIMPORTDRIVE$ =", "JPGIMPORTDRIVE$ =", "ICOIMPORTDRIVE$ =", "CURIMPORTDRIVE$ ="};
    for (size_t t = 0; t < cad::importTypeCount; ++t)
        lines.push_back(textLine(importPathKeys[t], cad::importPaths[t]));
    for (size_t t = 0; t < cad::importTypeCount; ++t)
        lines.push_back(textLine(importDriveKeys[t], cad::importDrives[t]));
    using namespace files;
    // The elements of a braced list are const, so each is copied into line and that copy is moved.
    // Keys are matched as spelled here, so a changed spelling leaves the line of an existing file
    // unread.
    for (StartupLine line :
         {exportDriveLine("QLOEXPORTDRIVEnr% =", exportQlo), exportPathLine("QLOEXPORTPATH$    =", exportQlo),
          exportDriveLine("EPSEXPORTDRIVEnr% =", exportEps), exportPathLine("ESPEXPORTPATH$    =", exportEps),
          exportDriveLine("AIEXPORTDRIVEnr%  =", exportAi), exportPathLine("AIEXPORTPATH$     =", exportAi),
          exportDriveLine("DC2EXPORTDRIVEnr% =", exportDc2), exportPathLine("DC2EXPORTPATH$    =", exportDc2),
          exportDriveLine("PLTEXPORTDRIVEnr% =", exportPlt), exportPathLine("PLTEXPORTPATH$    =", exportPlt),
          exportDriveLine("HPGEXPORTDRIVEnr% =", exportHpg), exportPathLine("HPGEXPORTPATH$    =", exportHpg),
          exportPathLine("DXFEXPORTPATH$    =", exportDxf), exportDriveLine("DXFEXPORTDRIVEnr% =", exportDxf)})
        lines.push_back(std::move(line));
    return lines;
}

// The key a line is read by: the key as written without its blanks and "=".
std::string readKey(const std::string& key) {
    // "formtop     =" gives "formtop", which a written line such as "formtop     = 100" starts
    // with.
    std::string k;
    for (char c : key)
        if (c != ' ' && c != '=') k += c;
    return k;
}

} // namespace

// Changes the GIF type alone; the other import folders keep their values.
void pointGifImportAtDrawings() {
    cad::importDrives[cad::importTypeGif] = programDrive;
    cad::importPaths[cad::importTypeGif] = programFolder + "\\Drawings";
}

void readStartupIni() {
    // Done before the file is looked for, so -1 also stands when the file or a drive's line is
    // absent.
    files::exportDriveNumbers.fill(-1);
    if (!platform::fileExists(startupIniName)) {
        pointGifImportAtDrawings();
        return;
    }
    const std::vector<StartupLine> lines = startupLines();
    // Holds pointers into lines, so lines must not grow or go away while the keys are in use.
    std::vector<std::pair<std::string, const StartupLine*>> keys;
    for (const StartupLine& line : lines)
        if (line.read) keys.emplace_back(readKey(line.key), &line);
    // Matching does not stop at the first hit, so a new key must not begin with an existing one. A
    // key that stands twice in the file ends with its later value.
    for (const std::string& line : platform::readTextLines(startupIniName)) {
        std::string value;
        valueAfterEquals(line, value);
        // A key counts only where the writer puts it, at the start of the line: found anywhere,
        // a folder named after a key ("D:\formtop") would set that key's setting too.
        for (const auto& [key, setting] : keys)
            if (line.compare(0, key.size(), key) == 0) setting->read(value);
    }
}

void writeStartupIni() {
    // The lines are gathered in memory first, so an error while a value is fetched leaves the file
    // untouched.
    std::vector<std::string> lines;
    for (const StartupLine& line : startupLines())
        lines.push_back(line.key + line.value());
    platform::writeTextLines(startupIniName, lines);
}

} // namespace startup
