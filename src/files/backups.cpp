#include "files/backups.h"

#include "shared/selection.h"
#include "files/drawingfile.h"
#include "files/opendrawing.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/vbrules.h"
#include "shared/languagetexts.h"
#include "shared/usermessage.h"
#include "render/undoring.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <functional>

namespace files {

double lastBackupStamp = -1;

void resetBackups() {
    lastBackupStamp = -1;
}

namespace {

constexpr int16_t textRestoreBackup = 466;
constexpr size_t backupNameLength = 14; // ten characters from the clock and ".bac"
const std::string monthCharacters = "123456789ABC";
const char* const monthWords[] = {" jan.", " feb.", " mrc.", " apr.", " may.", " jun.",
                                  " jul.", " aug.", " sep.", " oct.", " nov.", " dec."};
// The year character's code plus this is the year ("R" 2020).
constexpr int yearBase = 1938;
// A chosen line holds at least the date and time; the file name is read from column 25 on.
constexpr size_t shortestChosenLine = 23;
constexpr size_t nameSearchStart = 24;

// Days from 1 March of year 0 (proleptic Gregorian calendar) to the date.
int64_t dayNumber(int year, int month, int day) {
    const int64_t y = month <= 2 ? year - 1 : year;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yearOfEra = y - era * 400;
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra;
}

std::string upperCase(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string trimBlanks(const std::string& s) {
    const size_t first = s.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

} // namespace

double clockStamp() {
    const platform::DateTime t = platform::now();
    return static_cast<double>(dayNumber(t.year, t.month, t.day)) * 86400.0 + t.hour * 3600.0 +
           t.minute * 60.0 + t.second + t.fraction;
}

bool isBackupFileName(const std::string& name) {
    if (name.size() != backupNameLength) return false;
    if (name[0] < 'A' || name[0] > 'Z') return false;
    if (monthCharacters.find(name[1]) == std::string::npos) return false;
    for (size_t i = 2; i < 10; ++i)
        if (name[i] < '0' || name[i] > '9') return false;
    return upperCase(name.substr(10)) == ".BAC";
}

std::vector<std::string> backupFilesInFolder() {
    std::vector<std::string> names = platform::listFolder(platform::currentFolder(), "*.bac");
    std::erase_if(names, [](const std::string& n) { return !isBackupFileName(n); });
    return names;
}

std::string backupListLine(const std::string& name) {
    const size_t month = monthCharacters.find(name.at(1));
    const std::string monthWord = month == std::string::npos ? std::string(1, name[1]) : monthWords[month];
    return vb::strDouble(static_cast<unsigned char>(name.at(0)) + yearBase) + " " + monthWord +
           name.substr(2, 2) + "  " + name.substr(4, 2) + ":" + name.substr(6, 2) + ":" + name.substr(8, 2) +
           std::string(13, ' ') + name;
}

void writeBackup() {
    lastBackupStamp = clockStamp();
    std::string path = backupPath;
    writeDrawingFile(path);
}

void listBackups() {
    std::vector<std::string>& list = startup::backlistbox;
    list = backupFilesInFolder();
    // The names are year, month, day and time in characters whose codes rise with time, so the
    // plain character order, descending, puts the newest first.
    std::sort(list.begin(), list.end(), std::greater<>());
    while (list.size() > backupsKept) {
        platform::deleteFile(list.back());
        list.pop_back();
    }
    for (std::string& entry : list)
        entry = backupListLine(entry);
}

void restoreBackup() {
    listBackups();
    std::string chosen = "11111"; // comes back holding the chosen line
    std::string second;
    const int16_t answer = startup::showUserMessage(startup::languageText(textRestoreBackup),
                                                    startup::messageList, "", chosen, second, 1);
    if (answer != startup::answerValueGiven) return;

    std::string caption = startup::languageText(textRestoreBackup);
    store::pushUndoState(caption, 0, edit::aantalfiguren, vb::CLng(edit::selectionList[0].startRow),
                         vb::CLng(platform::secondsSinceMidnight()));
    chosen = upperCase(chosen);
    if (chosen.size() < shortestChosenLine) return;
    // The upper-case name marks the file as a backup for the reader, which finds the file
    // whatever the case of its name on disk.
    getfile(trimBlanks(chosen.substr(std::min(nameSearchStart, chosen.size()))));
}

} // namespace files
