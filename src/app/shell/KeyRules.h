#pragma once

#include <QString>
#include <QtGlobal>

namespace app {

class KeyboardTarget;

// One key-down as the rules see it. Modifiers are Qt's: Control stands for
// ⌘, Alt for ⌥, Meta for ⌃. Positions (the digits 1-4 under Shift, A, K, L)
// are read from the native scan code when the event has one.
struct KeyPress {
    int key = 0;          // Qt::Key
    quint32 scanCode = 0; // native (X11/xkb) key code, 0 when unknown
    Qt::KeyboardModifiers modifiers;
    QString text;        // what the key types, Shift included
    bool repeat = false; // the key is being held down
};

// Where the keyboard focus is in the main window.
enum class KeyFocus {
    surface,   // the instrument's own views: every rule applies
    textField, // a text field: only ⌘K, ⌘L and Escape of an open panel act
};

// Decides one key-down: true when it is consumed (an instrument key),
// false when it goes on to the focused control and the menus.
bool handleKeyDown(const KeyPress& press, KeyFocus focus, KeyboardTarget& target);

// Positional key codes (xkb key codes, evdev + 8) of the keys the rules
// know by position.
namespace scan {
inline constexpr quint32 digit1 = 10;
inline constexpr quint32 digit2 = 11;
inline constexpr quint32 digit3 = 12;
inline constexpr quint32 digit4 = 13;
inline constexpr quint32 keyA = 38;
inline constexpr quint32 keyK = 45;
inline constexpr quint32 keyL = 46;
} // namespace scan

} // namespace app
