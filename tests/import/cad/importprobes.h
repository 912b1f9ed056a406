// What the on-screen import probes share: a menu item by its caption, the closing message of an
// import, a look at the canvas, and the row, folder and file chosen in the import dialog.
#pragma once

#include "import/cad/importform.h"
#include "platform/canvas.h"
#include "shared/usermessage.h"
#include "shared/view.h"
#include "support/virtualdisplay.h"

#include <QAction>
#include <QString>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace qmtest {

inline QAction* itemCaptioned(const std::vector<QAction*>& items, const QString& caption) {
    for (QAction* a : items)
        if (a->text().trimmed() == caption) return a;
    return nullptr;
}

// The text of the first message with the caption, "(none)" when there was none.
inline std::string messageCaptioned(const std::string& caption) {
    for (const startup::UserMessageCall& c : startup::userMessageCalls)
        if (c.caption == caption) return c.text;
    return "(none)";
}

// Whether a pixel next to drawing point (x, y) on the canvas is not white.
inline bool drawnNear(double x, double y) {
    const auto cx = static_cast<int32_t>(std::lround(x * render::zoom + render::offX));
    const auto cy = static_cast<int32_t>(std::lround(render::offY - y * render::zoom));
    for (int32_t dx = -1; dx <= 1; ++dx)
        for (int32_t dy = -1; dy <= 1; ++dy)
            if (platform::tekening.getPixel(cx + dx, cy + dy) != 0xFFFFFF) return true;
    return false;
}

// Once the import dialog shows: the type row, then up the folder list to the drive's root and
// down through the folders, as the user goes there, and the file (names in any case).
inline bool chooseInImportDialog(int16_t row, const std::vector<std::string>& folders, const std::string& name) {
    namespace dialog = cad::importform;
    if (!pumpUntil([] { return dialog::form.visible; })) return false;
    dialog::setTypelistboxIndex(row);
    for (int up = 0; up < 10 && dialog::dirlistbox.path.size() > 3; ++up) dialog::openFolderListEntry(-2);
    const auto find = [](const std::vector<std::string>& items, const std::string& wanted) {
        return static_cast<int32_t>(std::find_if(items.begin(), items.end(), [&](const std::string& item) {
                                        return QString::fromStdString(item).compare(QString::fromStdString(wanted),
                                                                                    Qt::CaseInsensitive) == 0;
                                    }) - items.begin());
    };
    for (const std::string& folder : folders) {
        const int32_t at = find(dialog::dirlistbox.items, folder);
        if (at == static_cast<int32_t>(dialog::dirlistbox.items.size())) return false;
        dialog::openFolderListEntry(at);
    }
    const int32_t at = find(dialog::filelist.items, name);
    if (at == static_cast<int32_t>(dialog::filelist.items.size())) return false;
    dialog::setFileListIndex(at);
    return true;
}

} // namespace qmtest
