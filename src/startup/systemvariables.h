// Program-wide values set at start: the version text and the timing of automatic backups.
#pragma once

#include <cstdint>
#include <string>

namespace startup {

// 1 once the program has started; scales the pauses that let the user read progress.
extern int16_t releaseMode;
extern std::string versionText; // "Version 2.97 ", with the trailing blank
extern int32_t backupInterval;  // seconds between automatic backups
extern int16_t backupOn;        // 1: automatic backups on
extern int32_t nextBackupTime;  // seconds after midnight of the next backup; 0 at the next command

void resetSystemVariables();

} // namespace startup
