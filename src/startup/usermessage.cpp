#include "startup/usermessage.h"

#include "platform/dialogs.h"
#include "platform/runtimeerror.h"

namespace startup {

int16_t showUserMessage(const std::string& text, int32_t mode, const std::string& caption,
                        std::string& button1, std::string& button2, int16_t escAllowed) {
    (void)button1;
    (void)button2;
    (void)escAllowed;
    if (mode % 256 != 1) platform::raiseError(platform::errInvalidCall);
    platform::messageBox(text, caption.empty() ? "Quillomark" : caption, platform::buttonsOk);
    return 1;
}

} // namespace startup
