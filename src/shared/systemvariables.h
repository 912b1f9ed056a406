// Program-wide values set at start: the version text, the timing of automatic backups and the
// data folder. The start-up that sets them is startup/systeminit.h; "startup.ini" is
// commands/startupini.h.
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

} // namespace startup
