#include "platform/textmeasure.h"

#include "platform/textcodec.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QFont>
#include <QFontDatabase>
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
    return toQString(lines).toStdString(); // a name's kept characters shown as themselves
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
    // Long walks (chaining a drawing of many figures) show a text for each step, often the same
    // one twice in a row: the last text's measure is kept with the font it was taken in.
    struct Kept {
        QFont windowFont;
        QString text;
        double pointSize = 0;
        double width = 0, height = 0;
        bool taken = false;
    };
    // Never destroyed: a font let go at the program's end could outlive the fonts' own store.
    static Kept& kept = *new Kept;
    const QFont windowFont = QApplication::font();
    if (!kept.taken || kept.text != shown || kept.pointSize != pointSize || !(kept.windowFont == windowFont)) {
        QFont font = windowFont;
        if (pointSize > 0) font.setPointSizeF(pointSize);
        const QFontMetrics metrics(font);
        const QRect box = metrics.boundingRect(QRect(), Qt::AlignLeft | Qt::AlignTop, shown);
        kept = {windowFont, shown, pointSize, static_cast<double>(box.width()),
                static_cast<double>(std::max(box.height(), metrics.height())), true};
    }
    widthPixels = kept.width;
    heightPixels = kept.height;
}

namespace {
bool guiRunning() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}
} // namespace

std::string fixedPitchFamily() {
    if (!guiRunning()) return "monospace";
    return QFontDatabase::systemFont(QFontDatabase::FixedFont).family().toStdString();
}

void measureFixedPitchCell(double pointSize, double& cellWidthPixels, double& lineHeightPixels) {
    if (!guiRunning()) {
        cellWidthPixels = 7;
        lineHeightPixels = 16;
        return;
    }
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(pointSize);
    const QFontMetricsF metrics(font);
    cellWidthPixels = metrics.horizontalAdvance(QLatin1Char('0'));
    lineHeightPixels = metrics.lineSpacing();
}

} // namespace platform
