// Reading picture files into a canvas: BMP, GIF, JPEG, PNG, TIFF, icons and cursors through Qt's
// image readers, placeable WMF and EMF metafiles drawn at 96 pixels per inch (metafile.h).
#pragma once

#include <cstdint>
#include <string>

namespace platform {

class Canvas;

// The largest picture taken: 400 million pixels (1.6 GB as a canvas).
constexpr int64_t largestPicturePixels = 400'000'000;
// True when a picture of that size can be taken: both sides above 0, at most
// largestPicturePixels pixels together.
bool pictureSizeTaken(int64_t width, int64_t height);

// Decodes the picture file at path (a path as stored with a drawing; only an existing plain file
// is opened) into picture, 24-bit colour, transparent parts white. False, with the picture
// untouched and the reason in why, for a missing file, a folder, a file that is no picture or is
// damaged, and a picture larger than largestPicturePixels.
bool readPictureFile(const std::string& path, Canvas& picture, std::string& why);

} // namespace platform
