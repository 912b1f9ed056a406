#include "startup/usermessage.h"

#include "platform/dialogs.h"

namespace startup {

int16_t showUserMessage(const std::string& text, int32_t mode, const std::string& caption, std::string&,
                        std::string&, int16_t) {
    if ((mode & 0xFF) != 1) return 27;
    platform::messageBox(text, caption.empty() ? "Quillomark" : caption, platform::buttonsOk);
    return 1;
}

} // namespace startup
