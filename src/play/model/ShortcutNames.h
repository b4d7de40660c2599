#pragma once

#include <QString>

// Shortcut names as the platform writes them in tooltips: the Mac's key
// symbols there, key names (Ctrl, Alt, Backspace) everywhere else.
namespace play::shortcuts {

#ifdef Q_OS_MACOS
inline constexpr bool macNames = true;
#else
inline constexpr bool macNames = false;
#endif

// The option key alone ("⌥" / "Alt").
inline QString option() {
    return macNames ? QStringLiteral("⌥") : QStringLiteral("Alt");
}
// The option key with a letter ("⌥A" / "Alt+A").
inline QString optionWith(const QString& key) {
    return macNames ? QStringLiteral("⌥") + key : QStringLiteral("Alt+") + key;
}
// The delete-backwards key ("⌫" / "Backspace").
inline QString backspace() {
    return macNames ? QStringLiteral("⌫") : QStringLiteral("Backspace");
}
// Command with delete-backwards ("⌘⌫" / "Ctrl+Backspace").
inline QString commandBackspace() {
    return macNames ? QStringLiteral("⌘⌫") : QStringLiteral("Ctrl+Backspace");
}

} // namespace play::shortcuts
