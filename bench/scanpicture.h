// The 3000 x 2000 scan the vectoriser's benchmarks and its end-to-end test trace: discs, rings
// and squares with holes in two rows, and four lines of DejaVu Sans below them, black on white,
// drawn without smoothing.
#pragma once

#include "smallrun.h"

#include <QFont>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>

#include <cstdint>
#include <functional>

namespace qmbench {

constexpr int32_t width = 3000, height = 2000;
inline const char* const dejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A w x h picture, white, with what draw paints in black (brush black, no pen) without
// smoothing.
inline QImage drawnPicture(int w, int h, const std::function<void(QPainter&)>& draw) {
    QImage picture(w, h, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    draw(p);
    return picture;
}

inline QImage shapesAndText() {
    return drawnPicture(width, height, [](QPainter& p) {
        for (int row = 0; row < 2; ++row)
            for (int col = 0; col < 10; ++col) {
                const QPoint c(150 + 300 * col, 150 + 300 * row);
                p.setBrush(Qt::black);
                switch (col % 3) {
                case 0:
                    p.drawEllipse(c, 110, 110);
                    break;
                case 1:
                    p.drawEllipse(c, 120, 90);
                    p.setBrush(Qt::white);
                    p.drawEllipse(c, 60, 40);
                    break;
                default:
                    p.drawRect(c.x() - 100, c.y() - 100, 200, 200);
                    p.setBrush(Qt::white);
                    p.drawRect(c.x() - 30, c.y() - 60, 60, 120);
                    break;
                }
            }
        const int font = QFontDatabase::addApplicationFont(dejaVuSans);
        QFont f(font >= 0 ? QFontDatabase::applicationFontFamilies(font).value(0) : QString("Sans"));
        f.setStyleStrategy(QFont::NoAntialias);
        p.setPen(Qt::black);
        const char* const lines[] = {"SIGNS & LETTERING 0123456789", "Quillomark cuts vinyl: abcdefghijklm",
                                     "nopqrstuvwxyz ABCDEFGHIJKLM", "NOPQRSTUVWXYZ (?!) @ 42 % * #"};
        int y = 700;
        int size = 150;
        for (const char* line : lines) {
            f.setPixelSize(size);
            p.setFont(f);
            p.drawText(40, y + size, QString::fromLatin1(line));
            y += size + 60;
            size = size * 4 / 5;
        }
    });
}

// The scan, or in the suite's run (smallrun.h) its top-left 600 x 400 corner.
inline QImage benchmarkScan() {
    return smallRun() ? shapesAndText().copy(0, 0, 600, 400) : shapesAndText();
}

} // namespace qmbench
