/*
 * Turns a Qt key event into the program's key code and modifier bits. translateKeyEvent settles
 * the direction, passes on the key's position where the platform gives a usable one, and
 * virtualKeyCode picks the code by a fixed order of tests: keypad digit, digit row by position,
 * digit by Qt key, letter, function key, then the table.
 */
#include "platform/keytranslation.h"

#include <QGuiApplication>
#include <QKeyEvent>

namespace platform {

namespace {

// X and Wayland number the keys by position (the kernel's key number plus 8): the digit row
// "1" .. "9", "0" is 10 .. 19 on every keyboard.
constexpr uint32_t xkbDigitOne = 10, xkbDigitZero = 19;

// Platforms whose native scan code is that position number.
bool nativeScanCodeIsXkbKeycode() {
    const QString name = QGuiApplication::platformName();
    return name == QLatin1String("xcb") || name.startsWith(QLatin1String("wayland"));
}

struct KeyPair {
    int qtKey;
    int16_t code;
};

// Searched from the top for an exact match. Qt reports Shift+Tab as Key_Backtab, so that gives the
// Tab code too, and the Shift bit tells them apart.
constexpr KeyPair functionKeys[] = {
    {Qt::Key_Backspace, vkBackspace},
    {Qt::Key_Tab, vkTab},
    {Qt::Key_Backtab, vkTab},
    {Qt::Key_Return, vkEnter},
    {Qt::Key_Enter, vkEnter},
    {Qt::Key_Shift, vkShift},
    {Qt::Key_Control, vkControl},
    {Qt::Key_Alt, vkAlt},
    {Qt::Key_AltGr, vkAlt},
    {Qt::Key_Pause, vkPause},
    {Qt::Key_CapsLock, vkCapsLock},
    {Qt::Key_Escape, vkEscape},
    {Qt::Key_Space, vkSpace},
    {Qt::Key_PageUp, vkPageUp},
    {Qt::Key_PageDown, vkPageDown},
    {Qt::Key_End, vkEnd},
    {Qt::Key_Home, vkHome},
    {Qt::Key_Left, vkLeft},
    {Qt::Key_Up, vkUp},
    {Qt::Key_Right, vkRight},
    {Qt::Key_Down, vkDown},
    {Qt::Key_Insert, vkInsert},
    {Qt::Key_Delete, vkDelete},
    {Qt::Key_NumLock, vkNumLock},
    {Qt::Key_ScrollLock, vkScrollLock},
};

} // namespace

int16_t virtualKeyCode(int qtKey, bool keypad, uint32_t xkbKeycode) {
    const bool qtDigit = qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9;
    // Tested before the digit row, so keypad 5 gives 101 and not 53. With Num Lock off the keypad
    // sends keys such as End, which fall through to the table.
    if (keypad && qtDigit) return static_cast<int16_t>(vkNumpad0 + (qtKey - Qt::Key_0));
    if (xkbKeycode >= xkbDigitOne && xkbKeycode <= xkbDigitZero) {
        const uint32_t position = xkbKeycode - xkbDigitOne; // 0 for "1" .. 9 for "0"
        // The "0" key sits last in the row but has the lowest code: keycode 10 gives 49, 18 gives
        // 57 and 19 gives 48.
        return static_cast<int16_t>(position == 9 ? vkDigit0 : vkDigit0 + 1 + static_cast<int>(position));
    }
    // Reached when there is no usable position (0 lies outside the row's range): the digit Qt
    // reports decides.
    if (qtDigit) return static_cast<int16_t>(vkDigit0 + (qtKey - Qt::Key_0));
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return static_cast<int16_t>(vkLetterA + (qtKey - Qt::Key_A));
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return static_cast<int16_t>(vkF1 + (qtKey - Qt::Key_F1));
    for (const KeyPair& k : functionKeys)
        if (k.qtKey == qtKey) return k.code;
    return 0;
}

InputEvent translateKeyEvent(const QKeyEvent& event) {
    InputEvent e;
    // A shortcut override is the key press asking whether the key is an accelerator.
    const bool down = event.type() == QEvent::KeyPress || event.type() == QEvent::ShortcutOverride;
    e.kind = down ? InputEvent::keyDown : InputEvent::keyUp;
    if (!down && event.type() != QEvent::KeyRelease) return e;
    const Qt::KeyboardModifiers m = event.modifiers();
    // Elsewhere the scan code counts differently and could pass for a digit key, so 0 is given
    // instead.
    const uint32_t xkbKeycode = nativeScanCodeIsXkbKeycode() ? event.nativeScanCode() : 0;
    e.key = virtualKeyCode(event.key(), m.testFlag(Qt::KeypadModifier), xkbKeycode);
    // The bits add up: Shift with Ctrl gives 3.
    e.shift = (m.testFlag(Qt::ShiftModifier) ? modifierShift : 0) |
              (m.testFlag(Qt::ControlModifier) ? modifierCtrl : 0) |
              (m.testFlag(Qt::AltModifier) ? modifierAlt : 0);
    return e;
}

} // namespace platform
