#include "startup/systemvariables.h"

namespace startup {

int16_t releaseMode = 1;
std::string versionText = "Version 2.97 ";
int32_t backupInterval = 900;
int16_t backupOn = 1;
int32_t nextBackupTime = 0;

void resetSystemVariables() {
    releaseMode = 1;
    versionText = "Version 2.97 ";
    backupInterval = 900;
    backupOn = 1;
    nextBackupTime = 0;
}

} // namespace startup
