// The timing of automatic backups, set at start-up and changed by the backup commands.
#pragma once

#include <cstdint>

namespace startup {

extern int32_t backupInterval; // seconds between automatic backups
extern int16_t backupOn;       // 1: automatic backups on
extern int32_t nextBackupTime; // seconds after midnight of the next backup; 0 at the next command

void resetSystemVariables();

} // namespace startup
