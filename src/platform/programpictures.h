// The pictures shipped in the program folder's "pictures" folder (tool buttons, palette arrows,
// the mouse pointers of the canvas tools), read by their names, and the mouse pointers made
// from them. Every window that shows one of these pointers takes it from here, so a tool's
// pointer looks the same over the canvas and over a dialog's picture.
#pragma once

#include <QCursor>
#include <QPixmap>
#include <QString>

#include <string>

namespace platform {

// "pictures/<name>.png", relative to the current folder (the program folder once the main
// window loads).
QString programPicturePath(const std::string& name);

// The picture, or a null pixmap when the file is missing.
QPixmap programPicture(const std::string& name);

// A mouse pointer of the picture, its hot spot in the picture's middle; the fallback shape
// when the picture is missing.
QCursor pictureCursor(const std::string& name, Qt::CursorShape fallback);

} // namespace platform
