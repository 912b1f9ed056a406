// Loading the bitmap overlay's picture into render::Masterpicture (bitmapoverlay.h), which the
// redraw paints. A load still only records the path and reports whether a picture file is
// there: decoding the file into the picture follows with the overlay commands.
#pragma once

#include <string>
#include <vector>

namespace render {

extern std::vector<std::string> masterPictureLoads; // every path asked for, oldest first

void resetMasterPicture();

// Loads the picture at path (a path as stored with a drawing). Only an existing plain file is
// taken, and only as a picture: a folder, a device or a pipe named in a drawing file is never
// opened. False when there is no such file.
bool loadMasterPicture(const std::string& path);

} // namespace render
