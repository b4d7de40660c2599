#pragma once

#include <QtGlobal>

namespace diagnostics {

// The snapshot self-test's one seeded generator: SplitMix64 over a single
// 64-bit state word that starts as the seed itself. Every draw below is
// written out exactly, so that a seed yields the same numbers on every
// machine and build. One generator serves a whole run and is passed by
// reference; it is never copied or reseeded.
class FuzzRandom {
public:
    explicit FuzzRandom(quint64 seed)
        : state_(seed) {}
    FuzzRandom(const FuzzRandom&) = delete;
    FuzzRandom& operator=(const FuzzRandom&) = delete;

    quint64 state() const { return state_; }

    // The next 64-bit value.
    quint64 next();
    // 0 ..< n for n of at least 1 (a multiply-and-reject draw, so a
    // rejected value costs one more next()).
    quint64 below(quint64 n);
    // a ... b, both ends included.
    double closed(double a, double b);
    // a ..< b.
    double halfOpen(double a, double b);
    // Bit 17 of next() is 0.
    bool coin();
    // closed(0, 1).
    double unit() { return closed(0, 1); }

private:
    quint64 state_;
};

} // namespace diagnostics
