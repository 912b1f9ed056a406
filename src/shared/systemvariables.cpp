/*
 * Holds the program-wide start values; the reset repeats the same literals as the definitions, so
 * a new default has to be entered in both places to stay the same.
 */
#include "shared/systemvariables.h"

#include <string>

namespace startup {

int16_t releaseMode = 1;
std::string versionText = "Version 2.97 ";
std::string versionDate = "Apr. 2020";
int32_t backupInterval = 900;
int16_t backupOn = 1;
int32_t nextBackupTime = 0;
std::string programDrive = "C:";
std::string programFolder = "\\Quillomark";

void resetSystemVariables() {
    releaseMode = 1;
    versionText = "Version 2.97 ";
    versionDate = "Apr. 2020";
    backupInterval = 900;
    backupOn = 1;
    nextBackupTime = 0;
    programDrive = "C:";
    programFolder = "\\Quillomark";
}

} // namespace startup
