/*
 * Turns one 64-bit state word into bounded integers, doubles and coin flips. Each draw takes its
 * bits from next(), which advances the state, so adding or reordering calls shifts all later
 * results of a seed. closed() builds on below(), while halfOpen() and coin() use the raw bits.
 */
#include "diagnostics/model/FuzzRandom.h"

namespace diagnostics {
namespace {

struct Product {
    quint64 high = 0;
    quint64 low = 0;
};

// The full 128-bit product of two 64-bit words.
Product multiply(quint64 a, quint64 b) {
    const quint64 aLow = a & 0xFFFFFFFFu;
    const quint64 aHigh = a >> 32;
    const quint64 bLow = b & 0xFFFFFFFFu;
    const quint64 bHigh = b >> 32;
    const quint64 lowLow = aLow * bLow;
    const quint64 highLow = aHigh * bLow;
    const quint64 lowHigh = aLow * bHigh;
    const quint64 highHigh = aHigh * bHigh;
    // Three terms below 2^32 cannot overflow 64 bits; the part above 32 bits is the carry into the
    // high word.
    const quint64 middle = (lowLow >> 32) + (highLow & 0xFFFFFFFFu) + (lowHigh & 0xFFFFFFFFu);
    return {highHigh + (highLow >> 32) + (lowHigh >> 32) + (middle >> 32),
            (middle << 32) | (lowLow & 0xFFFFFFFFu)};
}

constexpr quint64 kTwoTo53 = quint64{1} << 53;
constexpr double kInverseTwoTo53 = 1.0 / 9007199254740992.0;

} // namespace

quint64 FuzzRandom::next() {
    state_ += 0x9E3779B97F4A7C15u;
    quint64 z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
}

quint64 FuzzRandom::below(quint64 n) {
    Product m = multiply(next(), n);
    // The threshold is below n, so the costly modulo is needed only here. For n = 3 it is 1: a low
    // word of 0 is redrawn, which leaves each result equally likely. With n = 0 the test fails and
    // the result is 0, without a division.
    if (m.low < n) {
        // (2^64 - n) mod n, in 64-bit arithmetic.
        const quint64 threshold = (0 - n) % n;
        while (m.low < threshold) {
            m = multiply(next(), n);
        }
    }
    return m.high;
}

double FuzzRandom::closed(double a, double b) {
    const quint64 r = below(kTwoTo53 + 1);
    // Returned directly because the formula below may round to a neighbour of b.
    if (r == kTwoTo53) {
        return b;
    }
    return (b - a) * (static_cast<double>(r) * kInverseTwoTo53) + a;
}

double FuzzRandom::halfOpen(double a, double b) {
    for (;;) {
        const quint64 r = next() & (kTwoTo53 - 1);
        const double v = (b - a) * (static_cast<double>(r) * kInverseTwoTo53) + a;
        // Rounding can land on b although the fraction is below 1, so such a draw is repeated; a
        // and b must differ.
        if (v != b) {
            return v;
        }
    }
}

bool FuzzRandom::coin() {
    return ((next() >> 17) & 1u) == 0;
}

} // namespace diagnostics
