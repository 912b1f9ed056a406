// Timed backups: writing one into the current folder, the list of the nine newest that the
// restore offers (older ones are deleted), the restore itself, and when the last backup was
// tried, which keeps the automatic trigger to one backup per interval.
#pragma once

#include <string>
#include <vector>

namespace files {

constexpr size_t backupsKept = 9;

// When writeBackup last ran, in seconds counted across days (clockStamp); -1 none since start
// or since the interval was chosen anew.
extern double lastBackupStamp;

void resetBackups();

// The clock as seconds counted from a fixed day, so that spans across midnight stay positive.
double clockStamp();

// True for a name the backup writer makes: a year letter, a month digit 1 to 9 or A to C, eight
// digits of day and time, and ".bac" in any case. Other ".bac" files are not backups.
bool isBackupFileName(const std::string& name);
// The backup files of the current folder, in the order the folder listing gives.
std::vector<std::string> backupFilesInFolder();
// The list line of a backup: year, month word, day, time, then the name from column 37.
std::string backupListLine(const std::string& name);

// Writes a backup of the drawing (nothing when it holds no more than its outline); every call
// moves the next automatic backup on.
void writeBackup();
// Fills the message dialog's list with the nine newest backups, newest first, and deletes the
// older ones from the folder.
void listBackups();
// Offers the backups; the chosen one replaces the drawing after an undo point that brings the
// drawing before the restore back. Esc or no choice changes nothing.
void restoreBackup();

} // namespace files
