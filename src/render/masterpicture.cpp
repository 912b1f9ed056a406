/*
 * Reads a picture file into the shared Masterpicture; a failed read empties it, so no earlier
 * picture stays behind.
 */
#include "render/masterpicture.h"

#include "platform/picturefile.h"
#include "render/bitmapoverlay.h"

namespace render {

bool loadMasterPicture(const std::string& path, std::string* why) {
    std::string reason;
    if (platform::readPictureFile(path, Masterpicture, reason)) return true;
    if (why) *why = reason;
    Masterpicture.reset(0, 0);
    return false;
}

} // namespace render
