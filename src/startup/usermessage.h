// The program's one modal message and question dialog. For now only its one-button note: the
// dialog with its other layouts follows with the dialogs issue.
#pragma once

#include <cstdint>
#include <string>

namespace startup {

// The low 8 bits of mode choose the layout; layout 1 shows the text with one OK button and
// returns 1. Empty caption and button texts keep the dialog's own. Other layouts raise error 5
// until the dialog is built.
int16_t showUserMessage(const std::string& text, int32_t mode, const std::string& caption,
                        std::string& button1, std::string& button2, int16_t escAllowed);

} // namespace startup
