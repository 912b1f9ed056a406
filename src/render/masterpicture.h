// Loading the bitmap overlay's picture into render::Masterpicture (bitmapoverlay.h), which the
// redraw paints.
#pragma once

#include <string>

namespace render {

// Loads the picture at path (a path as stored with a drawing) into Masterpicture. False, with
// Masterpicture emptied, when there is no such plain file, when it is no picture the program
// reads (BMP, GIF, JPEG, PNG, TIFF) or is damaged, and when it is larger than 400 million pixels;
// then why, when given, says which.
bool loadMasterPicture(const std::string& path, std::string* why = nullptr);

} // namespace render
