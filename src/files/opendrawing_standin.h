// Stand-in for the drawing-file reader until it is merged: records the files it is asked to
// read. Tests reset the record themselves (resetOpenDrawingStandin in their fixture).
#pragma once

#include <string>
#include <vector>

namespace files {

extern std::vector<std::string> getfileCalls;
void resetOpenDrawingStandin();

// Reads the drawing file at path; a name ending in ".BAC" is a backup, always opened as a new
// drawing and kept out of the recent-files list.
void getfile(const std::string& path);

} // namespace files
