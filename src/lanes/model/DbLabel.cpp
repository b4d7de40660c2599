#include "lanes/model/DbLabel.h"

#include "engine/wire/DecimalText.h"

#include <cmath>

namespace lanes {

namespace {
constexpr QChar minusSign(0x2212);
constexpr double bottomDb = -59.95;
} // namespace

QString dbLabel(double db) {
    if (!(db > bottomDb)) {
        // Also the label of a value that is no number.
        return QString(minusSign) + QStringLiteral("60");
    }
    const double r = std::round(db * 10) / 10; // halves away from zero
    if (std::fabs(r) < 0.05) {
        return QStringLiteral("0.0");
    }
    return (r > 0 ? QStringLiteral("+") : QString(minusSign)) +
           engine::wire::printfFixed(std::fabs(r), 1);
}

} // namespace lanes
