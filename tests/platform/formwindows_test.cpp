// Dialogs and the keyboard (the window system's focus) on the offscreen platform: a dialog that
// holds the keyboard as it hides hands it to the window that owns it; one that hides while
// another window has the keyboard leaves it there. Where the window system cannot be asked whose
// window has the keyboard, a moment without a focused window of the program is not another
// program's keyboard: a window the program focuses takes it.
#include "platform/formwindows.h"
#include "support/testenv.h"
#include "support/virtualdisplay.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

namespace {

class FormWindows : public qmtest::QmTest {};

TEST_F(FormWindows, ADialogGivesTheKeyboardBackOnlyWhenItHoldsIt) {
    const struct {
        const char* what;
        bool otherWindowTakesTheKeyboard;
    } cases[] = {{"the dialog holds the keyboard", false}, {"another window has taken it", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget mainWindow;
        mainWindow.show();
        platform::keepDialogsWithTheirOwners(&mainWindow);
        QWidget dialog(nullptr, Qt::Dialog);
        dialog.show();
        ASSERT_TRUE(
            qmtest::pumpUntil([&] { return QGuiApplication::focusWindow() == dialog.windowHandle(); }, 5000));
        // Stands in for another program's window that the user went to.
        QWindow other;
        if (c.otherWindowTakesTheKeyboard) {
            other.show();
            other.requestActivate();
            ASSERT_TRUE(qmtest::pumpUntil([&] { return QGuiApplication::focusWindow() == &other; }, 5000));
        }
        QWindow* const keyboardAfter = c.otherWindowTakesTheKeyboard ? &other : mainWindow.windowHandle();
        dialog.hide();
        qmtest::pumpUntil([&] { return QGuiApplication::focusWindow() == keyboardAfter; }, 1000);
        // Whatever the hide asked for has come through.
        qmtest::pumpUntil([] { return false; }, 200);
        EXPECT_EQ(QGuiApplication::focusWindow(), keyboardAfter);
    }
}

// A window that had the keyboard closes, leaving no window of the program focused for a moment
// (as a menu or a dialog that closes may); the window the program then focuses takes the keyboard.
TEST_F(FormWindows, WithoutAWindowSystemToAskAWindowTheProgramFocusesTakesTheKeyboard) {
    constexpr int16_t formId = 2;
    QWidget form;
    form.show();
    platform::registerFormWindow(formId, &form);
    {
        QWindow closing;
        closing.show();
        closing.requestActivate();
        ASSERT_TRUE(qmtest::pumpUntil([&] { return QGuiApplication::focusWindow() == &closing; }, 5000));
    }
    ASSERT_EQ(QGuiApplication::focusWindow(), nullptr);
    EXPECT_FALSE(platform::keyboardWithAnotherProgram());
    platform::focusFormWindow(formId);
    EXPECT_TRUE(qmtest::pumpUntil([&] { return QGuiApplication::focusWindow() == form.windowHandle(); }, 5000));
    platform::unregisterFormWindow(formId);
}

} // namespace
