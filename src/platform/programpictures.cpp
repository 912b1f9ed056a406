/*
 * Loads PNG pictures by name and makes centred mouse pointers from them, with a null pixmap
 * leading to the fallback shape.
 */
#include "platform/programpictures.h"

#include <QFile>

namespace platform {

QString programPicturePath(const std::string& name) {
    return QString::fromStdString("pictures/" + name + ".png");
}

QPixmap programPicture(const std::string& name) {
    const QString path = programPicturePath(name);
    return QFile::exists(path) ? QPixmap(path) : QPixmap();
}

QCursor pictureCursor(const std::string& name, Qt::CursorShape fallback) {
    const QPixmap p = programPicture(name);
    // Halves round down: a picture 25 wide puts the hot spot at 12.
    return p.isNull() ? QCursor(fallback) : QCursor(p, p.width() / 2, p.height() / 2);
}

} // namespace platform
