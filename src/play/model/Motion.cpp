#include "play/model/Motion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace play::motion {

double spring(double t, double response, double damping) {
    if (!(t > 0)) {
        return 0;
    }
    if (!(response > 0)) {
        return 1;
    }
    const double omega = 2 * std::numbers::pi / response;
    const double zeta = std::clamp(damping, 0.0, 1.0);
    if (zeta >= 1) {
        return 1 - std::exp(-omega * t) * (1 + omega * t);
    }
    const double decay = zeta * omega;
    const double omegaD = omega * std::sqrt(1 - zeta * zeta);
    return 1 -
           std::exp(-decay * t) * (std::cos(omegaD * t) + (decay / omegaD) * std::sin(omegaD * t));
}

double easeOut(double t, double duration) {
    if (!(duration > 0) || t >= duration) {
        return 1;
    }
    if (!(t > 0)) {
        return 0;
    }
    const double x = t / duration;
    return 1 - (1 - x) * (1 - x);
}

double pressScale(double sinceClick, double downScale, double holdSeconds) {
    const double depth = downScale - 1;
    if (sinceClick < holdSeconds) {
        return 1 + depth * spring(sinceClick, 0.1, 0.825);
    }
    const double start = 1 + depth * spring(holdSeconds, 0.1, 0.825);
    return start + (1 - start) * spring(sinceClick - holdSeconds, 0.3, 0.5);
}

} // namespace play::motion
