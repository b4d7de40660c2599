/*
 * Formats a number of seconds for display.
 */
#include "engine/model/TimeFormat.h"

#include <cmath>

namespace engine {

QString formatMinutesSeconds(double seconds) {
    static const QString unknown = QStringLiteral("-:--");
    if (!std::isfinite(seconds) || std::fabs(seconds) > 1e9) {
        return unknown;
    }
    const auto n = static_cast<long long>(std::round(seconds));
    // Tested after rounding: -0.4 becomes 0 and shows as 0:00, while -0.6 becomes -1 and is
    // unknown.
    if (n < 0) {
        return unknown;
    }
    return QStringLiteral("%1:%2").arg(n / 60).arg(n % 60, 2, 10, QLatin1Char('0'));
}

} // namespace engine
