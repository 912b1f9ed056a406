// Program-wide values set at start: the version text, the timing of automatic backups and the
// data folder; the start values of every shared setting, the data folders made on first use, and
// the start-up settings file "startup.ini" (window place, display unit, import and export
// folders) read at start and written at exit.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace startup {

// 1 once the program has started; scales the pauses that let the user read progress.
extern int16_t releaseMode;
extern std::string versionText; // "Version 2.97 ", with the trailing blank
extern std::string versionDate; // "Apr. 2020"
extern int32_t backupInterval;  // seconds between automatic backups
extern int16_t backupOn;        // 1: automatic backups on
extern int32_t nextBackupTime;  // seconds after midnight of the next backup; 0 at the next command
// The data folder as the program writes it: drive ("C:", the root platform::mapWindowsPath maps
// to the home folder) and folder without drive.
extern std::string programDrive;
extern std::string programFolder; // "\Quillomark"

// The sample drawing and pictures shipped in the program's folder; the first start copies them
// into the Drawings folder, and again at every start while "copydemo.ini" is there.
inline const std::string sampleDrawingName = "demo.qlo";
inline const std::array<std::string, 2> sampleBitmapNames = {"demo1.gif", "demo2.gif"};

void resetSystemVariables();

// Gives every shared setting its start value, makes the data folders that are missing (with the
// samples and two client folders on first use), starts a new drawing, reads "startup.ini",
// applies the saved display unit and captions the tool bar's texts from language text 4. Each
// step shows its progress line ("loading fonts 1  " .. "loading fonts 6  ") after the text the
// start dialog's infobox held. Runs after the language texts are loaded without unit names and
// before the menus; a folder or file that cannot be made or read raises the run-time error.
void initSystemVariables();

// Sets the export drive numbers to -1, then restores from "startup.ini" in the program's folder
// the window's place and state, the unit list's entry and the import and export folders; without
// the file the GIF import folder becomes the Drawings folder. A key counts only at the start of
// its line; a unit entry outside the list, or a value out of range, is ignored. A file that
// cannot be read is told in a message box and taken as missing.
void readStartupIni();

// Writes "startup.ini" in the program's folder: 62 lines of a key, "=" and the value, CR LF,
// through a temporary file and a rename, so a failed write (a run-time error) keeps the old file.
void writeStartupIni();

} // namespace startup
