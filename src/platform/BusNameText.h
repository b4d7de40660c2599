#pragma once

#include <QString>

namespace platform {

// `text` in the characters a session-bus name may hold, one to one: ASCII
// letters, digits and "-" stay; every other character, "_" included, is
// written as "_x", its code in lowercase hexadecimal, and "_" (so "é2" is
// "_xe9_2"). Two different texts never give the same result.
QString busNameText(const QString& text);

} // namespace platform
