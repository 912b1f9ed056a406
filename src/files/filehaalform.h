// The open dialog filehaalform, for now a plain file chooser: shown modeless by the open
// command, its OK takes the chosen file as selectedFilePath and runs command 1001, its Cancel
// empties the path and runs command 0. Stand-in until the open dialog with its client manager
// is built.
#pragma once

#include <string>

namespace files::filehaalform {

extern bool visible;

void resetFilehaalform();

// Shows the chooser without waiting for it; on a screen (not headless) a file dialog opens.
void show();
void OKButton_Click(const std::string& path);
void CancelButton_Click();

} // namespace files::filehaalform
