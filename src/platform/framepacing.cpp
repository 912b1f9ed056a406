/*
 * Holds back a window's repaint requests that come within a frame of its last paint and makes one
 * request for them when the frame ends. The event filter either lets a request through and notes
 * the time, or marks a paint as owed and starts the timer. The timer and paintAllOwed both lead to
 * paintOwedNow, which sends a fresh request through the same filter.
 */
#include "platform/framepacing.h"

#include "platform/clock.h"
#include "platform/events.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform {

namespace {

std::vector<OwedPaint*>& owers() {
    static std::vector<OwedPaint*> all;
    return all;
}

} // namespace

int restOfFrameMilliseconds(double lastPaint) {
    const double left = screenFrameSeconds - (monotonicSeconds() - lastPaint);
    // Rounded up, so 4.2 ms left waits 5: a timer rounded down would paint within the frame.
    return std::clamp(static_cast<int>(std::ceil(left * 1000)), 1, static_cast<int>(screenFrameSeconds * 1000) + 1);
}

OwedPaint::OwedPaint() {
    owers().push_back(this);
}

OwedPaint::~OwedPaint() {
    auto& all = owers();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void paintAllOwed() {
    // A paint can make or end another window (rarely): the list is walked by a copy.
    const std::vector<OwedPaint*> all = owers();
    // The search in the live list skips an owner that an earlier paint destroyed.
    for (OwedPaint* o : all)
        if (std::find(owers().begin(), owers().end(), o) != owers().end()) o->paintOwedNow();
}

WindowPaintPacing::WindowPaintPacing(QWidget* window) : QObject(window), window_(window) {
    frameEnd_.setSingleShot(true);
    connect(&frameEnd_, &QTimer::timeout, this, [this] { paintOwedNow(); });
    window_->installEventFilter(this);
}

WindowPaintPacing::~WindowPaintPacing() = default;

bool WindowPaintPacing::paintDueNow() const {
    return lastPaint_ < 0 || monotonicSeconds() - lastPaint_ >= screenFrameSeconds;
}

void WindowPaintPacing::paintOwedNow() {
    if (!owed_) return;
    owed_ = false;
    frameEnd_.stop();
    // Without this the filter would hold the request below back again when the frame has not
    // passed.
    forced_ = true;
    // The window's own paint request was held back: it is made again, and handled now.
    QEvent request(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(window_, &request);
    forced_ = false;
}

bool WindowPaintPacing::eventFilter(QObject* watched, QEvent* event) {
    if (watched != window_ || event->type() != QEvent::UpdateRequest) return false;
    if (forced_ || paintDueNow()) {
        owed_ = false;
        frameEnd_.stop();
        lastPaint_ = monotonicSeconds();
        return false;
    }
    owed_ = true;
    if (!frameEnd_.isActive()) frameEnd_.start(restOfFrameMilliseconds(lastPaint_));
    return true;
}

} // namespace platform
