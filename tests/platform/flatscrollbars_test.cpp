// Scroll bars painted flat: their track is one plain colour, the handle and the arrow buttons
// stand out of it, and their parts lie where the application's style puts them, so that the
// mouse finds them where it did.
#include "platform/flatscrollbars.h"
#include "support/testenv.h"

#include <QApplication>
#include <QImage>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyleOptionSlider>

#include <set>

namespace {

class FlatScrollBars : public qmtest::QmTest {};

QStyleOptionSlider optionOf(QScrollBar* bar) {
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.subControls = QStyle::SC_All;
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    if (bar->orientation() == Qt::Horizontal) option.state |= QStyle::State_Horizontal;
    return option;
}

QRect partOf(QScrollBar* bar, QStyle::SubControl part, const QStyle* style) {
    const QStyleOptionSlider option = optionOf(bar);
    return style->subControlRect(QStyle::CC_ScrollBar, &option, part, bar);
}

std::set<QRgb> coloursIn(const QImage& picture, const QRect& r) {
    std::set<QRgb> colours;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            colours.insert(picture.pixel(x, y));
    return colours;
}

TEST_F(FlatScrollBars, TrackIsPlainWithHandleAndArrowsWhereTheStylePutsThem) {
    QPlainTextEdit box;
    box.resize(300, 330);
    box.setLineWrapMode(QPlainTextEdit::NoWrap);
    box.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QString text;
    for (int i = 0; i < 200; ++i)
        text += QString("remark %1, long enough to need the bar across the box as well\n").arg(i);
    box.setPlainText(text);
    box.show();
    QApplication::processEvents();

    platform::paintScrollBarsFlat(&box);
    for (QScrollBar* bar : {box.verticalScrollBar(), box.horizontalScrollBar()}) {
        SCOPED_TRACE(bar->orientation() == Qt::Vertical ? "vertical" : "horizontal");
        bar->setValue(bar->maximum() / 2);
        const QImage picture = bar->grab().toImage();
        // The parts lie where the application's style puts them.
        for (const auto part : {QStyle::SC_ScrollBarSubLine, QStyle::SC_ScrollBarAddLine, QStyle::SC_ScrollBarSlider,
                                QStyle::SC_ScrollBarGroove})
            EXPECT_EQ(partOf(bar, part, bar->style()), partOf(bar, part, QApplication::style())) << part;
        // The track on either side of the handle is one colour.
        const QRect handle = partOf(bar, QStyle::SC_ScrollBarSlider, bar->style());
        const QRect before = partOf(bar, QStyle::SC_ScrollBarSubPage, bar->style());
        const QRect after = partOf(bar, QStyle::SC_ScrollBarAddPage, bar->style());
        ASSERT_TRUE(handle.isValid() && before.isValid() && after.isValid());
        const std::set<QRgb> track = coloursIn(picture, before);
        EXPECT_EQ(track.size(), 1u);
        EXPECT_EQ(coloursIn(picture, after), track);
        // The handle and each arrow button show colours the track has not.
        for (const auto part : {QStyle::SC_ScrollBarSlider, QStyle::SC_ScrollBarSubLine, QStyle::SC_ScrollBarAddLine}) {
            const std::set<QRgb> inside = coloursIn(picture, partOf(bar, part, bar->style()));
            EXPECT_TRUE(inside.size() > 1 || inside != track) << part;
        }
        // The arrows are marked: the buttons hold the text colour somewhere.
        const QRgb mark = bar->palette().color(QPalette::ButtonText).rgb();
        for (const auto part : {QStyle::SC_ScrollBarSubLine, QStyle::SC_ScrollBarAddLine})
            EXPECT_TRUE(coloursIn(picture, partOf(bar, part, bar->style())).count(mark) > 0) << part;
    }
}

} // namespace
