#pragma once

#include <QtGlobal>
#include <initializer_list>

namespace enginesim {

// A small deterministic generator (SplitMix64): the same seed gives the same song on every
// machine, unlike the standard distributions whose output is not fixed across libraries.
class Random {
public:
    explicit Random(quint64 seed)
        : state_(seed) {}

    // A generator for one purpose, derived from a seed and a few salts.
    static Random derived(quint64 seed, std::initializer_list<quint64> salts) {
        Random r(seed);
        for (const quint64 salt : salts) {
            r.state_ ^= salt * 0x9E3779B97F4A7C15ULL;
            r.next();
        }
        return r;
    }

    quint64 next() {
        quint64 z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }

    // 0 <= value < 1
    double unit() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }

    // 0 <= value < count (count > 0)
    int below(int count) { return static_cast<int>(next() % static_cast<quint64>(count)); }

    double between(double low, double high) { return low + (high - low) * unit(); }

private:
    quint64 state_;
};

} // namespace enginesim
