/*
 * Asks through the shared message window for an automatic backup interval, or for leave to delete
 * backups, and changes something only on the expected answer. The interval is kept in seconds and
 * the due time in seconds since midnight, the form in which the check before each command compares
 * it with the clock.
 */
#include "commands/backupcommands.h"

#include "render/menustate.h"
#include "files/backups.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/vbrules.h"
#include "shared/languagetexts.h"
#include "shared/systemvariables.h"
#include "shared/usermessage.h"

#include <cstdint>
#include <string>

namespace commands {

namespace {

constexpr int16_t textBackupInterval = 472;
constexpr int16_t textDeleteBackups = 467;
// A due time past this is moved to the next command.
constexpr int32_t lastIntervalStart = 86300;

} // namespace

void askBackupInterval() {
    startup::backlistbox = {"1", "5", "10", "15", "30", "60"};
    std::string answer = "0     ";
    std::string second;
    const int16_t result = startup::showUserMessage(startup::languageText(textBackupInterval),
                                                    startup::messageList, "", answer, second, 1);
    // The preset answer of 0, left as it is, counts as no choice and keeps the old interval.
    const double minutes = vb::val(answer);
    if (result != startup::answerValueGiven || minutes <= 0) return;
    startup::backupInterval = vb::CLng(minutes * 60.0);
    // At 36000 seconds a choice of 10 minutes gives 36600; at 86000 it gives 86600, past 86300, so
    // 0 is stored.
    const int32_t next = vb::CLng(platform::secondsSinceMidnight()) + startup::backupInterval;
    startup::nextBackupTime = next > lastIntervalStart ? 0 : next;
    // A newly chosen interval starts afresh: a due time of 0 means a backup at the next command.
    files::lastBackupStamp = -1;
    refreshMenuState();
}

void deleteBackups() {
    std::string first, second;
    if (startup::showUserMessage(startup::languageText(textDeleteBackups), startup::messageYesNo, "", first,
                                 second, 1) != startup::answerFirstButton)
        return;
    for (const std::string& name : files::backupFilesInFolder())
        platform::deleteFile(name);
}

} // namespace commands
