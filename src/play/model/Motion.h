#pragma once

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
