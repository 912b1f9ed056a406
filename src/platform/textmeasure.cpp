#include "platform/textmeasure.h"

#include "platform/textcodec.h"

#include <QApplication>
#include <QFontMetrics>
#include <QRect>
#include <QString>

#include <cmath>

namespace platform {

std::string labelTextUtf8(const std::string& text) {
    std::string lines;
    lines.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        lines += text[i];
    }
    return cp1252ToUtf8(lines);
}

void measureLabelText(const std::string& text, double& widthPixels, double& heightPixels) {
    const QString shown = QString::fromStdString(labelTextUtf8(text));
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        // Without a window system: the average cell of an 8-point font.
        int lines = 1, longest = 0, current = 0;
        for (QChar c : shown) {
            if (c == '\n') {
                ++lines;
                current = 0;
            } else {
                longest = std::max(longest, ++current);
            }
        }
        widthPixels = 6.0 * longest;
        heightPixels = 13.0 * lines;
        return;
    }
    const QFontMetrics metrics(QApplication::font());
    const QRect box = metrics.boundingRect(QRect(), Qt::AlignLeft | Qt::AlignTop, shown);
    widthPixels = box.width();
    heightPixels = std::max(box.height(), metrics.height());
}

} // namespace platform
