// The backup commands of the Extra menu that are not the writing and the restore themselves:
// choosing the interval of automatic backups and deleting the backups of the current folder.
#pragma once

namespace commands {

// Offers 1, 5, 10, 15, 30 and 60 minutes; a chosen interval sets the time of the next backup
// (at the next command when that falls past the day) and the menu captions.
void askBackupInterval();

// Asks first; on yes deletes every backup file of the current folder. Other ".bac" files stay.
void deleteBackups();

} // namespace commands
