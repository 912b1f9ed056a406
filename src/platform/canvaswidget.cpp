/*
 * Shows the canvas's image on screen and spaces out the repaints asked of it. showPicture paints
 * at once or, within a frame of the last paint, marks one as owed and starts a single-shot timer.
 * The timer, or a caller of paintOwedNow, pays it. A paint of any cause settles the debt in
 * paintEvent.
 */
#include "platform/canvaswidget.h"

#include "platform/canvas.h"
#include "platform/clock.h"
#include "platform/events.h"

#include <QPaintEvent>
#include <QPainter>

namespace platform {

CanvasWidget::CanvasWidget(Canvas& canvas, QWidget* parent) : QWidget(parent), canvas_(&canvas) {
    // Qt clears nothing beforehand, so paintEvent must fill the whole area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    frameEnd_.setSingleShot(true);
    connect(&frameEnd_, &QTimer::timeout, this, [this] { paintOwedNow(); });
    // The former widget lets go first; its destructor then leaves this attachment alone.
    if (canvas.widget() && canvas.widget() != this) canvas.widget()->forgetCanvas();
    canvas.attachWidget(this);
}

CanvasWidget::~CanvasWidget() {
    if (canvas_ && canvas_->widget() == this) canvas_->attachWidget(nullptr);
}

void CanvasWidget::showPicture() {
    if (!isVisible()) return;
    if (lastPaint_ >= 0 && monotonicSeconds() - lastPaint_ < screenFrameSeconds) {
        // The paint already owed shows this picture too.
        if (!paintOwed_) {
            paintOwed_ = true;
            frameEnd_.start(restOfFrameMilliseconds(lastPaint_));
        }
        return;
    }
    repaint();
}

void CanvasWidget::paintOwedNow() {
    if (paintOwed_ && isVisible()) repaint();
    // A hidden widget's debt is dropped: Qt paints it anyway when it is shown.
    paintOwed_ = false;
    frameEnd_.stop();
}

QSize CanvasWidget::sizeHint() const {
    return canvas_ ? QSize(canvas_->width(), canvas_->height()) : QWidget::sizeHint();
}

void CanvasWidget::paintEvent(QPaintEvent* event) {
    ++paints_;
    paintOwed_ = false;
    frameEnd_.stop();
    QPainter painter(this);
    const QRect area = event->rect();
    // Beyond the picture the widget shows the canvas's back colour.
    QColor back = Qt::white;
    if (canvas_) {
        painter.drawImage(area.topLeft(), canvas_->image(), area);
        const int32_t c = canvas_->backColour;
        // Red is the lowest byte: 0x0000FF gives QColor(255, 0, 0).
        back = QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
        const QRect picture(0, 0, canvas_->width(), canvas_->height());
        const QRegion rest = QRegion(area) - QRegion(picture);
        for (const QRect& r : rest)
            painter.fillRect(r, back);
    } else {
        painter.fillRect(area, back);
    }
    lastPaint_ = monotonicSeconds();
}

} // namespace platform
