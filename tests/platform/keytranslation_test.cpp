// The main window's key codes. Without a display: the code of each kind of key and the modifier
// bits. On a real X server (Xvfb started by the test, keys typed by xdotool through the X test
// extension): Shift+1 is key 49 with Shift on a US and on a French keyboard, where a code taken
// from what the key shows would be 33 (PgUp) for "!" and 38 (Up) for "&".
#include "platform/keytranslation.h"

#include "support/testenv.h"
#include "support/virtualdisplay.h"
#include "support/childprobe.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QProcess>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace {

using platform::InputEvent;
using platform::virtualKeyCode;

TEST(KeyTranslation, KeysGiveTheirProgramCodes) {
    struct Case {
        int qtKey;
        bool keypad;
        uint32_t xkbKeycode;
        int16_t code;
    };
    const Case cases[] = {
        // The digit row by position: the key of "1" is 49 whatever it shows.
        {Qt::Key_Exclam, false, 10, 49},    // Shift+1 on a US keyboard
        {Qt::Key_Ampersand, false, 10, 49}, // the same key on a French keyboard
        {Qt::Key_1, false, 10, 49},
        {Qt::Key_ParenRight, false, 19, 48}, // Shift+0 on a US keyboard
        {Qt::Key_Eacute, false, 11, 50},     // the key of "2" on a French keyboard
        // Without a position only a digit itself is a digit: "!" must not become PgUp (33) nor
        // "&" Up (38).
        {Qt::Key_1, false, 0, 49},
        {Qt::Key_Exclam, false, 0, 0},
        {Qt::Key_Ampersand, false, 0, 0},
        // The keypad's digits have codes of their own; its other keys are the keys they name.
        {Qt::Key_1, true, 87, 97},
        {Qt::Key_Home, true, 79, 36},
        // Letters by what the key shows.
        {Qt::Key_A, false, 38, 65},
        {Qt::Key_Q, false, 38, 81},
        {Qt::Key_Z, false, 52, 90},
        // Keys by function.
        {Qt::Key_Shift, false, 50, 16},
        {Qt::Key_Control, false, 37, 17},
        {Qt::Key_Escape, false, 9, 27},
        {Qt::Key_PageUp, false, 112, 33},
        {Qt::Key_PageDown, false, 117, 34},
        {Qt::Key_End, false, 115, 35},
        {Qt::Key_Home, false, 110, 36},
        {Qt::Key_Left, false, 113, 37},
        {Qt::Key_Down, false, 116, 40},
        {Qt::Key_Insert, false, 118, 45},
        {Qt::Key_Delete, false, 119, 46},
        {Qt::Key_F6, false, 72, 117},
        {Qt::Key_F12, false, 96, 123},
        {Qt::Key_Return, false, 36, 13},
        {Qt::Key_Space, false, 65, 32},
        {Qt::Key_Eacute, false, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(virtualKeyCode(c.qtKey, c.keypad, c.xkbKeycode), c.code)
            << "Qt key " << std::hex << c.qtKey << std::dec << " at " << c.xkbKeycode;
}

TEST(KeyTranslation, EventsGiveKindCodeAndModifierBits) {
    struct Case {
        QEvent::Type type;
        int qtKey;
        Qt::KeyboardModifiers modifiers;
        InputEvent::Kind kind;
        int code;
        int shift;
    };
    const Case cases[] = {
        // The press of Shift carries Shift, as the handlers expect ("the Shift key with Shift").
        {QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier, InputEvent::keyDown, 16, 1},
        {QEvent::KeyRelease, Qt::Key_Shift, Qt::ShiftModifier, InputEvent::keyUp, 16, 0},
        {QEvent::KeyPress, Qt::Key_X, Qt::ControlModifier | Qt::ShiftModifier, InputEvent::keyDown, 88, 3},
        {QEvent::KeyPress, Qt::Key_B, Qt::AltModifier, InputEvent::keyDown, 66, 4},
        {QEvent::KeyPress, Qt::Key_Left, Qt::ShiftModifier | Qt::KeypadModifier, InputEvent::keyDown, 37, 1},
        {QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier, InputEvent::keyUp, 27, 0},
    };
    for (const Case& c : cases) {
        const QKeyEvent event(c.type, c.qtKey, c.modifiers);
        const InputEvent e = platform::translateKeyEvent(event);
        EXPECT_EQ(e.kind, c.kind) << c.qtKey;
        EXPECT_EQ(e.key, c.code) << c.qtKey;
        EXPECT_EQ(e.shift, c.shift) << c.qtKey;
    }
}

// ---- On a real X server

// Layout files in which the US layout is the French one, so that Xvfb's default keyboard is
// French (Xvfb here takes no layout change once it runs).
QString frenchLayoutFiles(const std::string& dir) {
    const QDir system("/usr/share/X11/xkb");
    const QString root = QString::fromStdString(dir) + "/xkb";
    QDir().mkpath(root + "/symbols");
    for (const QString& entry : system.entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
        if (entry != "symbols") QFile::link(system.filePath(entry), root + "/" + entry);
    const QDir symbols(system.filePath("symbols"));
    for (const QString& entry : symbols.entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
        if (entry != "us") QFile::link(symbols.filePath(entry), root + "/symbols/" + entry);
    QFile::link(symbols.filePath("fr"), root + "/symbols/us");
    return root;
}

// Runs the key probe on the display with xdotool's key chords; returns its report, one line
// per chord: the chord, ":", then each key-down as code:modifier bits.
std::string typeOnDisplay(const qmtest::VirtualDisplay& display, const QString& chords) {
    QProcessEnvironment extra;
    extra.insert("QM_PROBE_CHORDS", chords);
    return display.runProbe("keys", extra);
}

class KeyTranslationOnX : public qmtest::QmTest {};

TEST_F(KeyTranslationOnX, ShiftOneIsKey49WithShiftOnAnyLayout) {
    std::string why;
    qmtest::VirtualDisplay us;
    if (!us.start("", why)) GTEST_SKIP() << "no X server can be started here: " << why;
    EXPECT_EQ(typeOnDisplay(us, "shift+1 1 shift+a"), "shift+1: 16:1 49:1\n"
                                                                "1: 49:0\n"
                                                                "shift+a: 16:1 65:1\n");

    qmtest::VirtualDisplay french;
    ASSERT_TRUE(french.start(frenchLayoutFiles(dir), why)) << why;
    // On the French keyboard "1" is the shifted character of that key, "&" the plain one; "a"
    // lies where the US keyboard has "q".
    EXPECT_EQ(typeOnDisplay(french, "shift+1 ampersand a"), "shift+1: 16:1 49:1\n"
                                                                      "ampersand: 49:0\n"
                                                                      "a: 65:0\n");
}

// The child's window: records the translated key-downs and which keys are held.
class KeyProbeWindow : public QWidget {
  public:
    std::vector<InputEvent> downs;
    std::multiset<int> held;

  protected:
    void keyPressEvent(QKeyEvent* event) override {
        const InputEvent e = platform::translateKeyEvent(*event);
        downs.push_back(e);
        held.insert(e.key);
    }
    void keyReleaseEvent(QKeyEvent* event) override {
        const auto it = held.find(platform::translateKeyEvent(*event).key);
        if (it != held.end()) held.erase(it);
    }
};

} // namespace

namespace qmtest {

// In the child on the X display: shows a window, types each chord of QM_PROBE_CHORDS with
// xdotool and prints what the window received.
int keyTranslationProbe() {
    KeyProbeWindow window;
    window.setFocusPolicy(Qt::StrongFocus);
    window.resize(200, 100);
    window.show();
    window.activateWindow();
    window.setFocus();
    if (!qmtest::pumpUntil([&] {
            return window.windowHandle()->isExposed() &&
                   QGuiApplication::focusWindow() == window.windowHandle();
        })) {
        std::fprintf(stderr, "the probe window got no keyboard focus\n");
        return 3;
    }
    const QStringList chords = qEnvironmentVariable("QM_PROBE_CHORDS").split(' ', Qt::SkipEmptyParts);
    for (const QString& chord : chords) {
        window.downs.clear();
        if (QProcess::execute("xdotool", {"key", chord}) != 0) {
            std::fprintf(stderr, "xdotool could not type %s\n", qPrintable(chord));
            return 4;
        }
        if (!qmtest::pumpUntil([&] { return !window.downs.empty() && window.held.empty(); })) {
            std::fprintf(stderr, "the keys of %s did not all arrive\n", qPrintable(chord));
            return 5;
        }
        std::string line = chord.toStdString() + ":";
        for (const InputEvent& e : window.downs)
            line += " " + std::to_string(e.key) + ":" + std::to_string(e.shift);
        std::printf("%s\n", line.c_str());
    }
    std::fflush(stdout);
    return 0;
}

} // namespace qmtest

QM_CHILD_PROBE_REGISTER("keys", qmtest::keyTranslationProbe);
