#include "render/masterpicture.h"

#include "platform/picturefile.h"
#include "render/bitmapoverlay.h"

namespace render {

bool loadMasterPicture(const std::string& path) {
    std::string why;
    if (platform::readPictureFile(path, Masterpicture, why)) return true;
    Masterpicture.reset(0, 0);
    return false;
}

} // namespace render
