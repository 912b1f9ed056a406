// The Info window on the offscreen platform: where it stands, that it never takes the focus or
// the mouse while it starts disabled, and that a key typed into it while it is enabled and
// active reaches the running command.
#include "shared/infowindow.h"

#include "shared/inputstate.h"
#include "shared/mainwindowstate.h"
#include "render/fittedview.h"
#include "render/redraw.h"
#include "shared/labelform.h"
#include "shared/languagetexts.h"
#include "shared/usermessage.h"
#include "store/segmentbuffer.h"
#include "support/testenv.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QWindow>

#include <algorithm>

namespace {

class InfoWindow : public qmtest::QmTest {
  protected:
    void SetUp() override {
        QmTest::SetUp();
        startup::loadLabelForm();
        window = startup::labelWindow();
    }

    static void settle() {
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
    }

    QWidget* window = nullptr;
};

TEST_F(InfoWindow, ShownItStandsWhereItsStateSaysAndTakesNeitherFocusNorMouse) {
    commands::activeFormId = 1;
    startup::infoText = "reading\r\ndrawing.qlo";
    startup::showInfoWindow();
    settle();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "Info");
    EXPECT_EQ(window->frameGeometry().topLeft(), QPoint(7455 / 15, 3780 / 15));
    EXPECT_FALSE(window->isEnabled()); // no mouse input
    // The window system is told not to give it the focus (the offscreen platform activates
    // every window it shows all the same); disabled, it never becomes the program's active form.
    EXPECT_TRUE(window->windowHandle()->flags() & Qt::WindowDoesNotAcceptFocus);
    EXPECT_TRUE(window->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_EQ(commands::activeFormId, 1);
    QLabel* label = window->findChild<QLabel*>("Label");
    EXPECT_EQ(label->text(), "reading\ndrawing.qlo");
    EXPECT_EQ(label->geometry(), QRect(120 / 15, 0, 4455 / 15, 5000 / 15));
    // Disabled, it still paints its text in the text colour, not greyed out.
    const QImage painted = label->grab().toImage();
    int darkest = 255;
    for (int y = 0; y < painted.height(); ++y)
        for (int x = 0; x < painted.width(); ++x)
            darkest = std::min(darkest, qGray(painted.pixel(x, y)));
    EXPECT_EQ(darkest, qGray(label->palette().color(QPalette::Active, QPalette::WindowText).rgb()));

    // Callers move and size it; it follows when shown again or repainted.
    startup::infoLeft = 1500;
    startup::infoWidth = 6000;
    startup::infoLabelWidth = 5700;
    startup::infoText = "plotting";
    startup::repaintInfoWindow();
    EXPECT_EQ(window->frameGeometry().left(), 100);
    EXPECT_EQ(label->width(), 5700 / 15);
    EXPECT_EQ(label->text(), "plotting");

    startup::hideInfoWindow();
    EXPECT_FALSE(window->isVisible());
}

// A fitted view of a drawing of polylines long enough that the redraw pumps events many times
// before it ends.
class InfoWindowDuringACommand : public InfoWindow {
  protected:
    void SetUp() override {
        InfoWindow::SetUp();
        qmtest::useFittedView();
        for (int32_t r = 7; r + 2 <= 50000; r += 3)
            qmtest::putRows(r, {{-2, 2}, {400, 100}, {500, 100}});
        store::recountUsedRows();
        startup::languageTexts[854] = "stopped";
    }

    // Types Esc into the Info window while the redraw runs.
    void redrawWithEscTyped() {
        QCoreApplication::postEvent(window,
                                    new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, "\x1b"));
        render::redrawCanvas();
    }
};

TEST_F(InfoWindowDuringACommand, EscTypedIntoItWhileEnabledAndActiveStopsTheCommand) {
    startup::infoEnabled = true;
    startup::showInfoWindow();
    window->activateWindow();
    settle();
    ASSERT_TRUE(window->isActiveWindow());
    EXPECT_EQ(commands::activeFormId, 5);

    redrawWithEscTyped();
    EXPECT_LT(store::curRow, store::MAXPOINTER); // the walk stopped early
    ASSERT_EQ(startup::userMessageCalls.size(), 1u);
    EXPECT_EQ(startup::userMessageCalls[0].text, "stopped");
}

TEST_F(InfoWindowDuringACommand, DisabledItPassesNoKeyOn) {
    startup::showInfoWindow();
    settle();
    redrawWithEscTyped();
    EXPECT_EQ(store::curRow, store::MAXPOINTER);
    EXPECT_TRUE(startup::userMessageCalls.empty());
}

TEST_F(InfoWindow, ItsKeysReachTheInputStateOnlyWhileItIsEnabledAndActive) {
    struct Case {
        bool enabled;
        int16_t active;
        int16_t code;
        const char* text;
    };
    const Case cases[] = {{true, 5, 'q', "Q"}, {true, 1, 0, ""}, {false, 5, 0, ""}};
    for (const Case& c : cases) {
        commands::lastKeyCode = 0;
        commands::lastKeyText.clear();
        startup::infoEnabled = c.enabled;
        commands::activeFormId = c.active;
        startup::Label_KeyPress('q');
        EXPECT_EQ(commands::lastKeyCode, c.code) << c.enabled << c.active;
        EXPECT_EQ(commands::lastKeyText, c.text) << c.enabled << c.active;
    }
}

} // namespace
