#include "platform/textmeasure.h"

#include "platform/textcodec.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QRect>
#include <QString>

#include <algorithm>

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

void useWindowFont() {
    QFont font(windowFontFamily);
    font.setPointSizeF(windowFontPoints);
    QApplication::setFont(font);
}

void measureLabelText(const std::string& text, double& widthPixels, double& heightPixels, double pointSize) {
    const QString shown = QString::fromStdString(labelTextUtf8(text));
    QFont font = QApplication::font();
    if (pointSize > 0) font.setPointSizeF(pointSize);
    const QFontMetrics metrics(font);
    const QRect box = metrics.boundingRect(QRect(), Qt::AlignLeft | Qt::AlignTop, shown);
    widthPixels = box.width();
    heightPixels = std::max(box.height(), metrics.height());
}

} // namespace platform
