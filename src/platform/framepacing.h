// Paints at most once a frame of the screen. A window whose contents change many times a second
// while work runs (a log that grows, a picture drawn path by path) shows the user no more than a
// frame at a time: a paint asked for within a frame of the last one is owed, and done when the
// frame has passed (by a timer, at the first event pump after that) or at once by
// paintPendingUpdates, before a pause. Nothing asked for is lost; only paints no screen would
// show are left out.
#pragma once

#include <QObject>
#include <QTimer>

class QWidget;

namespace platform {

// Something that can owe a paint and do it at once when asked.
class OwedPaint {
  public:
    OwedPaint();
    virtual ~OwedPaint();
    OwedPaint(const OwedPaint&) = delete;
    OwedPaint& operator=(const OwedPaint&) = delete;
    // Does the owed paint, if any, now.
    virtual void paintOwedNow() = 0;
};

// Does every owed paint now (paintPendingUpdates does this first).
void paintAllOwed();
// What is left of the frame that began with a paint at lastPaint (monotonicSeconds), in whole
// milliseconds: at least one, so that a timer's paint comes after the frame, not within it.
int restOfFrameMilliseconds(double lastPaint);

// Paces the paints of a top-level window: its update requests within a frame of its last paint
// wait for the frame's end.
class WindowPaintPacing : public QObject, public OwedPaint {
  public:
    explicit WindowPaintPacing(QWidget* window);
    ~WindowPaintPacing() override;

    void paintOwedNow() override;
    // Whether a paint asked for now would be done now.
    bool paintDueNow() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* window_;
    QTimer frameEnd_;
    double lastPaint_ = -1; // monotonicSeconds when the last paint began
    bool owed_ = false;
    bool forced_ = false;
};

} // namespace platform
