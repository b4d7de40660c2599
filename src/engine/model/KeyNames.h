#pragma once

#include <QString>

namespace engine {

// A text that names modifier keys by the Mac's symbols (⌘, ⌥, ⇧), as the
// platform writes it: unchanged on macOS, elsewhere with the key names
// ("⌥-click" reads "Alt-click", "⌘S" reads "Ctrl+S", "⇧-drag" "Shift-drag").
inline QString platformKeys(const QString& text) {
#ifdef Q_OS_MACOS
    return text;
#else
    QString out;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const char16_t u = c.unicode();
        const char* name = u == u'⌘' ? "Ctrl" : u == u'⌥' ? "Alt" : u == u'⇧' ? "Shift" : nullptr;
        if (name == nullptr) {
            out += c;
            continue;
        }
        out += QLatin1String(name);
        if (i + 1 < text.size() && text.at(i + 1).isLetterOrNumber()) {
            out += QLatin1Char('+');
        }
    }
    return out;
#endif
}

} // namespace engine
