/*
 * Formats doubles through std::to_chars, which ignores the locale, into a stack buffer sized for
 * the longest result.
 */
#include "engine/wire/DecimalText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace engine::wire {

QString printfFixed(double value, int decimals) {
    // The largest double has 309 digits before the point.
    constexpr int mostDecimals = 40;
    // A sign, 309 digits, the point and 40 decimals make 351 characters, so 352 are enough.
    std::array<char, 310 + 2 + mostDecimals> buffer{};
    const auto [end, error] =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed,
                      std::clamp(decimals, 0, mostDecimals));
    if (error != std::errc()) {
        return {};
    }
    return QString::fromLatin1(buffer.data(), end - buffer.data());
}

QString printfSigned(double value, int decimals) {
    const QString digits = printfFixed(value, decimals);
    // signbit also sees the minus of -0.0, which a test for value < 0 would miss.
    return std::signbit(value) || digits.isEmpty() ? digits : QLatin1Char('+') + digits;
}

} // namespace engine::wire
