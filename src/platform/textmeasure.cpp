#include "platform/textmeasure.h"

#include "platform/textcodec.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QFont>
#include <QFontMetrics>
#include <QStringList>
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
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        // Without the application there is no window font and no window to lay out (a benchmark,
        // a tool run from the program's library): every character counts as a cell of the
        // window font's average size, so a form's layout stays defined instead of the fonts
        // ending the process.
        constexpr double cellWidth = 7, lineHeight = 16;
        qsizetype widest = 0;
        const QStringList lines = shown.split('\n');
        for (const QString& line : lines)
            widest = std::max(widest, line.size());
        widthPixels = cellWidth * static_cast<double>(widest);
        heightPixels = lineHeight * static_cast<double>(lines.size());
        return;
    }
    QFont font = QApplication::font();
    if (pointSize > 0) font.setPointSizeF(pointSize);
    const QFontMetrics metrics(font);
    const QRect box = metrics.boundingRect(QRect(), Qt::AlignLeft | Qt::AlignTop, shown);
    widthPixels = box.width();
    heightPixels = std::max(box.height(), metrics.height());
}

} // namespace platform
