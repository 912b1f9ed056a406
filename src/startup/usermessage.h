// The program's one modal message and question dialog. For now only its note layout (one OK
// button) is shown, through a plain message box; the dialog itself comes with the start-up
// dialogs.
#pragma once

#include <cstdint>
#include <string>

namespace startup {

// mode = layout + 256 * default button. Layout 1 shows the text with one OK button and returns
// 1; any other layout is answered 27 (cancelled) for now. An empty caption keeps the dialog's own.
int16_t showUserMessage(const std::string& text, int32_t mode, const std::string& caption,
                        std::string& button1, std::string& button2, int16_t escAllowed);

} // namespace startup
