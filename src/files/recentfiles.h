// The recent-files list recent.ini in the current folder (ten lines of path, apostrophe and
// import type, newest first), its lines as read and the recent-files menu built from them, and
// the question asked before the current drawing is replaced.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace files {

inline const std::string recentFileName = "recent.ini";
constexpr size_t recentFileSlots = 10;

// The raw lines of recent.ini after loadRecentFiles, entry 0 the top line; entry 10 is never
// filled from the file.
extern std::array<std::string, recentFileSlots + 1> recentFileLines;

// Whether the user has been told that recent.ini cannot be read or written.
extern bool recentFilesFailureTold;

void resetRecentFiles();

// A line of the list as path and import type: split at its last apostrophe, so that a path that
// holds one ("O'Neil.qlo") stays whole; a line without one is all path.
void splitRecentFileLine(const std::string& line, std::string& path, std::string& type);

// Makes sure recent.ini exists, reads its first ten lines into recentFileLines and captions the
// recent-files menu items from them: the path as the user reads it (platform::shownPath) with
// its letters as they are, the data folder's Drawings folder cut off and a client folder shown
// as "..". A list that cannot be made or read (a folder of that name, no read permission) is
// reported once and the menu stays as it was.
void loadRecentFiles();

// Puts path with its import type (0 the program's own drawing) at the top of recent.ini; an
// entry naming the same file (its path in another form or letter case) gives up its place. The
// file is rewritten as exactly ten lines and the menu is rebuilt. A list that cannot be read or
// written is reported once and left as it is: the open, save or import that adds to it has done
// its work all the same.
void addRecentFile(const std::string& path, int16_t type);

// The answer to "may the current drawing go?": 1 go on without asking when the drawing holds
// no more than its outline, else the user's answer to language text textNumber (1 go on,
// 2 keep the drawing, 27 Esc).
int16_t confirmDiscardDrawing(int16_t textNumber);

} // namespace files
