/*
 * Replaces only the painting of a scroll area's two scroll bars. A proxy over a second instance of
 * the application's style draws the bar from fills and triangles, while the rectangles of its
 * parts still come from the base style. Both bars share one style object, which holds no state of
 * its own: colours, range and pressed part are read from the option at each paint.
 */
#include "platform/flatscrollbars.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QPainter>
#include <QPolygon>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyleOptionSlider>

#include <algorithm>

namespace platform {

namespace {

class FlatScrollBarStyle : public QProxyStyle {
  public:
    // Built from the style's name, because a proxy given the application's style object itself
    // would take ownership of it.
    FlatScrollBarStyle() : QProxyStyle(QApplication::style()->name()) {}

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override {
        const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
        if (control != CC_ScrollBar || bar == nullptr) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        const QPalette& p = bar->palette;
        const bool enabled = (bar->state & State_Enabled) != 0;
        const bool horizontal = bar->orientation == Qt::Horizontal;
        const QColor track = p.color(QPalette::Window).darker(108);
        const QColor face = p.color(QPalette::Button);
        const QColor pressed = face.darker(115);
        const QColor edge = p.color(QPalette::Window).darker(140);
        const QColor mark = enabled ? p.color(QPalette::ButtonText) : p.color(QPalette::Disabled, QPalette::ButtonText);
        // The track goes first, over the whole bar, since the boxes and arrows are painted on top
        // of it.
        painter->fillRect(bar->rect, track);
        // Sunken applies to the bar as a whole, so the active part must match too, or all three
        // boxes would darken together.
        const auto isPressed = [bar](SubControl part) {
            return (bar->activeSubControls & part) != 0 && (bar->state & State_Sunken) != 0;
        };
        const auto box = [&](const QRect& r, SubControl part) {
            if (!r.isValid()) return;
            painter->fillRect(r, isPressed(part) ? pressed : face);
            // right() and bottom() are the last pixel inside a QRect, so the one-pixel edges stay
            // within the box.
            painter->fillRect(QRect(r.left(), r.top(), r.width(), 1), edge);
            painter->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), edge);
            painter->fillRect(QRect(r.left(), r.top(), 1, r.height()), edge);
            painter->fillRect(QRect(r.right(), r.top(), 1, r.height()), edge);
        };
        // A small filled triangle pointing along the bar, to its end or back to its start.
        const auto arrow = [&](const QRect& r, bool towardsEnd) {
            if (!r.isValid()) return;
            // A 16 by 16 button gives size 4: towards the end, the tip lies 2 pixels past the
            // centre and the base 2 before it, reaching 4 to each side. A negative d swaps tip and
            // base.
            const int size = std::max(2, std::min(r.width(), r.height()) / 4);
            const int d = towardsEnd ? size : -size;
            const QPoint c = r.center();
            QPolygon tip;
            if (horizontal)
                tip << QPoint(c.x() + d / 2, c.y()) << QPoint(c.x() - d / 2, c.y() - size) << QPoint(c.x() - d / 2, c.y() + size);
            else
                tip << QPoint(c.x(), c.y() + d / 2) << QPoint(c.x() - size, c.y() - d / 2) << QPoint(c.x() + size, c.y() - d / 2);
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing, false);
            painter->setPen(Qt::NoPen);
            painter->setBrush(mark);
            painter->drawPolygon(tip);
            painter->restore();
        };
        const QRect before = subControlRect(CC_ScrollBar, bar, SC_ScrollBarSubLine, widget);
        const QRect after = subControlRect(CC_ScrollBar, bar, SC_ScrollBarAddLine, widget);
        box(before, SC_ScrollBarSubLine);
        arrow(before, false);
        box(after, SC_ScrollBarAddLine);
        arrow(after, true);
        // With nothing to scroll, or a disabled bar, the track stays without a handle.
        if (enabled && bar->maximum > bar->minimum)
            box(subControlRect(CC_ScrollBar, bar, SC_ScrollBarSlider, widget), SC_ScrollBarSlider);
    }
};

} // namespace

void paintScrollBarsFlat(QAbstractScrollArea* area) {
    auto* style = new FlatScrollBarStyle;
    // setStyle takes no ownership, so the area as parent deletes the style.
    style->setParent(area);
    area->verticalScrollBar()->setStyle(style);
    area->horizontalScrollBar()->setStyle(style);
}

} // namespace platform
