/*
 * Escapes text one code point at a time; since "_" itself becomes "_x5f_", a bare underscore in
 * the result always belongs to an escape.
 */
#include "platform/BusNameText.h"

namespace platform {

QString busNameText(const QString& text) {
    QString written;
    // UCS-4 turns a surrogate pair into one code.
    for (const char32_t point : text.toUcs4()) {
        const bool plain = (point >= U'a' && point <= U'z') || (point >= U'A' && point <= U'Z') ||
                           (point >= U'0' && point <= U'9') || point == U'-';
        if (plain) {
            written += QChar(static_cast<char16_t>(point));
        } else {
            written += QStringLiteral("_x") + QString::number(point, 16) + u'_';
        }
    }
    return written;
}

} // namespace platform
