/*
 * Evaluates damped springs and ease curves in closed form, so a value at any time needs no earlier
 * frames. The methods of Spring all rest on displacement, which works relative to the target and
 * the start time; retarget reads position and velocity there and starts a new Spring from them.
 * EaseOut goes through the Bézier solver by way of the one-argument easeOut. The functions in
 * play::motion are separate unit curves with their own formulas, and pressScale joins two runs of
 * spring there.
 */
#include "play/model/Motion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace play {

namespace {

struct Terms {
    double omega; // undamped angular frequency
    double zeta;  // damping fraction
    double a;     // displacement at the start
    double v0;    // velocity at the start
};

Terms terms(const Spring& s) {
    // The lower limit keeps a response of zero from dividing by zero.
    const double response = std::max(s.response, 1e-3);
    return {2 * std::numbers::pi / response, std::max(s.damping, 0.0), s.from - s.target,
            s.velocity};
}

// Displacement from the target and its velocity, dt seconds after the start.
std::pair<double, double> displacement(const Spring& s, double dt) {
    const Terms k = terms(s);
    // Times before the start count as the start itself, so the spring rests at its initial
    // displacement.
    dt = std::max(dt, 0.0);
    if (k.zeta < 1) {
        const double wd = k.omega * std::sqrt(1 - k.zeta * k.zeta);
        // b is chosen so that the velocity at dt = 0 comes out as v0: there v is -zeta * omega * a
        // + b * wd.
        const double b = (k.v0 + k.zeta * k.omega * k.a) / wd;
        const double e = std::exp(-k.zeta * k.omega * dt);
        const double c = std::cos(wd * dt);
        const double sn = std::sin(wd * dt);
        const double x = e * (k.a * c + b * sn);
        const double v = -k.zeta * k.omega * x + e * (-k.a * wd * sn + b * wd * c);
        return {x, v};
    }
    // Critically damped (an over-damped spring is treated the same way).
    const double b = k.v0 + k.omega * k.a;
    const double e = std::exp(-k.omega * dt);
    const double x = (k.a + b * dt) * e;
    const double v = b * e - k.omega * x;
    return {x, v};
}

} // namespace

double Spring::value(double t) const {
    return target + displacement(*this, t - start).first;
}

double Spring::velocityAt(double t) const {
    return displacement(*this, t - start).second;
}

bool Spring::settled(double t) const {
    const auto [x, v] = displacement(*this, t - start);
    // Both tests are needed: a bouncing spring crosses its target at speed, where the displacement
    // alone is near zero. The limits are absolute, not scaled to the distance travelled.
    return std::abs(x) < 1e-4 && std::abs(v) < 1e-3;
}

Spring Spring::retarget(double t, double newTarget, double newResponse, double newDamping) const {
    // The values follow the field order of Spring, and the new start is t, so the new curve begins
    // where the old one is at that moment.
    return Spring{value(t), velocityAt(t), newTarget, t, newResponse, newDamping};
}

double cubicBezierEase(double x1, double y1, double x2, double y2, double x) {
    if (!(x > 0)) {
        return 0;
    }
    if (x >= 1) {
        return 1;
    }
    // One coordinate of the curve at parameter u. The end points are 0 and 1, so the first point's
    // term drops out and the last leaves u cubed.
    const auto curve = [](double p1, double p2, double u) {
        const double v = 1 - u;
        return 3 * v * v * u * p1 + 3 * v * u * u * p2 + u * u * u;
    };
    const auto slope = [](double p1, double p2, double u) {
        const double v = 1 - u;
        return 3 * v * v * p1 + 6 * v * u * (p2 - p1) + 3 * u * u * (1 - p2);
    };
    // Newton steps on x(u) = x, then bisection if they stall.
    double u = x;
    for (int i = 0; i < 8; ++i) {
        const double err = curve(x1, x2, u) - x;
        if (std::abs(err) < 1e-7) {
            return curve(y1, y2, u);
        }
        const double d = slope(x1, x2, u);
        // A nearly flat slope would throw the next step far off, so bisection takes over.
        if (std::abs(d) < 1e-6) {
            break;
        }
        u = std::clamp(u - err / d, 0.0, 1.0);
    }
    double lo = 0;
    double hi = 1;
    u = x;
    // Halving relies on the x coordinate rising with u, which holds while x1 and x2 lie in 0 to 1.
    for (int i = 0; i < 40; ++i) {
        const double cx = curve(x1, x2, u);
        if (std::abs(cx - x) < 1e-7) {
            break;
        }
        (cx < x ? lo : hi) = u;
        u = (lo + hi) / 2;
    }
    return curve(y1, y2, u);
}

double EaseOut::value(double t) const {
    // Testing the duration first keeps zero out of the division below. Before the start the
    // progress is negative, which eases to 0 and gives `from`.
    if (duration <= 0 || t >= start + duration) {
        return to;
    }
    return from + (to - from) * easeOut((t - start) / duration);
}

} // namespace play
namespace play::motion {

double spring(double t, double response, double damping) {
    if (!(t > 0)) {
        return 0;
    }
    if (!(response > 0)) {
        return 1;
    }
    const double omega = 2 * std::numbers::pi / response;
    // Damping above 1 is treated as critical, and the branch below keeps omegaD from being zero
    // when it divides.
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
    // A quadratic, not the Bézier curve of play::easeOut: halfway through the time it gives 0.75.
    return 1 - (1 - x) * (1 - x);
}

double pressScale(double sinceClick, double downScale, double holdSeconds) {
    const double depth = downScale - 1;
    if (sinceClick < holdSeconds) {
        return 1 + depth * spring(sinceClick, 0.1, 0.825);
    }
    // The way back starts from the scale actually reached at holdSeconds, not from downScale, so
    // the two halves meet without a jump.
    const double start = 1 + depth * spring(holdSeconds, 0.1, 0.825);
    return start + (1 - start) * spring(sinceClick - holdSeconds, 0.3, 0.5);
}

} // namespace play::motion
