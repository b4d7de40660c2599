#include "ui/SpringSteps.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ui {

namespace {

constexpr double stepSeconds = 0.016;

// What one step does to the distance of a spring of this response and
// damping fraction (up to critical damping): its two poles, of magnitude
// `decay`, turned by an angle whose cosine is `turn`.
struct Pole {
    double decay;
    double turn;
};

Pole stepPole(double response, double damping) {
    const double omega = 2 * std::numbers::pi / std::max(response, 0.02);
    const double zeta = std::clamp(damping, 0.0, 1.0);
    return {std::exp(-zeta * omega * stepSeconds),
            std::cos(omega * std::sqrt(1 - zeta * zeta) * stepSeconds)};
}

} // namespace

// Over one step the velocity keeps (1 − drag) and the distance's two poles
// multiply to 1 − drag and add to 2 − drag − pull × step.
double SpringSteps::drag(double response, double damping) {
    const Pole p = stepPole(response, damping);
    return 1 - p.decay * p.decay;
}

double SpringSteps::pull(double response, double damping) {
    const Pole p = stepPole(response, damping);
    return (2 - drag(response, damping) - 2 * p.decay * p.turn) / stepSeconds;
}

} // namespace ui
