// The widget that shows a canvas's picture on screen; the only part of the canvas that needs a
// screen. The picture lives in the canvas: the widget paints it and nothing else.
#pragma once

#include "platform/framepacing.h"

#include <QTimer>
#include <QWidget>

#include <cstdint>

namespace platform {

class Canvas;

class CanvasWidget : public QWidget, public OwedPaint {
  public:
    explicit CanvasWidget(Canvas& canvas, QWidget* parent = nullptr);
    ~CanvasWidget() override;

    Canvas* canvas() const { return canvas_; }
    // The canvas's refresh: paints the picture at once, unless the last paint ended less than
    // a frame of the screen (1/60 s) ago; the paint is then owed and done when the frame has
    // passed (at the first event pump after it) or by platform::paintPendingUpdates. A screen
    // shows no more than a frame at a time, and a full paint costs far more than the drawing
    // between two refreshes of an import.
    void showPicture();
    void paintOwedNow() override;
    // Paints done since the widget was made, for tests.
    int64_t paintCount() const { return paints_; }
    // The canvas is going away.
    void forgetCanvas() { canvas_ = nullptr; }

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    Canvas* canvas_;
    double lastPaint_ = -1; // monotonicSeconds when the last paint (of any cause) ended
    int64_t paints_ = 0;
    bool paintOwed_ = false; // a refresh not yet painted
    QTimer frameEnd_;        // the owed paint's time
};

} // namespace platform
