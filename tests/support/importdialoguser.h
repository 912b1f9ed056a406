// What a user does in the main window's menus and the import dialog, for the import probes on a
// real X server.
#pragma once

#include "import/cad/importform.h"
#include "support/userinput.h"
#include "support/virtualdisplay.h"

#include <QAction>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace qmtest {

// The menu item with the caption, or null.
inline QAction* itemCaptioned(const std::vector<QAction*>& items, const QString& caption) {
    for (QAction* a : items)
        if (a->text().trimmed() == caption) return a;
    return nullptr;
}

// The row and the file in the drive's root chosen in the import dialog, once it shows; false
// when the dialog does not show or the file is not listed.
inline bool chooseInImportDialog(int16_t row, const std::string& name) {
    namespace dialog = cad::importform;
    if (!pumpUntil([] { return dialog::form.visible; })) return false;
    dialog::setTypelistboxIndex(row);
    // Up the folder list to the drive's root, as the user goes there.
    for (int up = 0; up < 10 && dialog::dirlistbox.path.size() > 3; ++up)
        dialog::openFolderListEntry(-2);
    const auto& names = dialog::filelist.items;
    const auto at = std::find(names.begin(), names.end(), name);
    if (at == names.end()) return false;
    dialog::setFileListIndex(static_cast<int32_t>(at - names.begin()));
    return true;
}

} // namespace qmtest
