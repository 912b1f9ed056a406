// The widget that shows a canvas's picture on screen; the only part of the canvas that needs a
// screen. The picture lives in the canvas: the widget paints it and nothing else.
#pragma once

#include <QWidget>

namespace platform {

class Canvas;

class CanvasWidget : public QWidget {
  public:
    explicit CanvasWidget(Canvas& canvas, QWidget* parent = nullptr);
    ~CanvasWidget() override;

    Canvas* canvas() const { return canvas_; }
    // Paints the picture at once (the canvas's refresh).
    void showPicture();
    // The canvas is going away.
    void forgetCanvas() { canvas_ = nullptr; }

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    Canvas* canvas_;
};

} // namespace platform
