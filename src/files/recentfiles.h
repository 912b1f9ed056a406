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

void resetRecentFiles();

// A line of the list as path and import type: split at its last apostrophe, so that a path that
// holds one ("O'Neil.qlo") stays whole; a line without one is all path.
void splitRecentFileLine(const std::string& line, std::string& path, std::string& type);

// Makes sure recent.ini exists, reads its first ten lines into recentFileLines and captions the
// recent-files menu items from them: the path in lower case, the data folder's Drawings folder
// cut off and a client folder shown as "..".
void loadRecentFiles();

// Puts path with its import type (0 the program's own drawing) at the top of recent.ini; the
// same path in any letter case moves up from where it stood. The file is rewritten as exactly
// ten lines and the menu is rebuilt.
void addRecentFile(const std::string& path, int16_t type);

// The answer to "may the current drawing go?": 1 go on without asking when the drawing holds
// no more than its outline, else the user's answer to language text textNumber (1 go on,
// 2 keep the drawing, 27 Esc).
int16_t confirmDiscardDrawing(int16_t textNumber);

} // namespace files
