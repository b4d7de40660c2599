#pragma once

namespace play {

// Time curves of the play surface's small motions, as pure functions of
// time in seconds.

// A damped spring from `from` (moving at `velocity`) toward `target`,
// started at `start`. `response` is the period of the undamped spring in
// seconds, `damping` the damping fraction (below 1 it overshoots).
struct Spring {
    double from = 0;
    double velocity = 0;
    double target = 0;
    double start = 0;
    double response = 0.3;
    double damping = 1;

    double value(double t) const;
    double velocityAt(double t) const;
    // Close enough to the target, and slow enough, to stop animating.
    bool settled(double t) const;
    // The same motion redirected at time t toward a new target with a new
    // response and damping, keeping its position and velocity.
    Spring retarget(double t, double newTarget, double newResponse, double newDamping) const;
};

// A cubic Bézier timing curve through (0, 0), (x1, y1), (x2, y2), (1, 1):
// the eased progress for a linear progress x in 0..1.
double cubicBezierEase(double x1, double y1, double x2, double y2, double x);

inline double easeOut(double x) {
    return cubicBezierEase(0, 0, 0.58, 1, x);
}
inline double easeInOut(double x) {
    return cubicBezierEase(0.42, 0, 0.58, 1, x);
}

// A value easing out from `from` to `to` over `duration` seconds from `start`.
struct EaseOut {
    double from = 0;
    double to = 0;
    double start = 0;
    double duration = 0.15;

    double value(double t) const;
    bool done(double t) const { return t >= start + duration; }
};

} // namespace play
// The motion curves the play controls animate with, as functions of the
// time since the change began (seconds), so a view can draw any frame and
// a paused view can be drawn at its end state.
namespace play::motion {

// Progress 0 → 1 of a damped spring with a response (its period when
// undamped) and a damping fraction; overshoots 1 when the damping is below 1.
double spring(double t, double response, double damping);

// An ease-out from 0 to 1 over `duration`.
double easeOut(double t, double duration);

// The scale of a round button after a click: down to `downScale` at once
// (response 0.1 s, damping 0.825), back after `holdSeconds` (response 0.3 s,
// damping 0.5, a short bounce).
double pressScale(double sinceClick, double downScale, double holdSeconds = 0.1);

// How long pressScale moves after the click.
inline constexpr double pressSettleSeconds = 1.3;

} // namespace play::motion
