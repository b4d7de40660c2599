#pragma once

// The clamping rules shared by every sanitising step of a decoded snapshot.
// All are pure; lists are changed in place and only touched where needed.

#include <QList>
#include <cmath>
#include <optional>

namespace engine::wire {

// Clamped into lo..hi.
inline qint64 clampInt(qint64 value, qint64 lo, qint64 hi) {
    return value < lo ? lo : (value > hi ? hi : value);
}

// Clamped into lo..hi; NaN gives lo, an infinity the nearer bound.
inline double clampReal(double value, double lo, double hi) {
    if (std::isnan(value)) {
        return lo;
    }
    return value < lo ? lo : (value > hi ? hi : value);
}

// A finite real clamped into 0..1; a non-finite one gives 0.
inline double unitValue(double value) {
    return std::isfinite(value) ? clampReal(value, 0.0, 1.0) : 0.0;
}

// A finite real clamped into lo..hi; a non-finite one gives `otherwise`.
inline double finiteGuarded(double value, double lo, double hi, double otherwise) {
    return std::isfinite(value) ? clampReal(value, lo, hi) : otherwise;
}

// "When present": clamps an optional value that holds one.
inline void clampPresent(std::optional<qint64>& value, qint64 lo, qint64 hi) {
    if (value) {
        *value = clampInt(*value, lo, hi);
    }
}
inline void clampPresent(std::optional<double>& value, double lo, double hi) {
    if (value) {
        *value = clampReal(*value, lo, hi);
    }
}
inline void unitPresent(std::optional<double>& value) {
    if (value) {
        *value = unitValue(*value);
    }
}

// Keeps the first `count` entries; the dropped part is never copied.
template <class T> void keepFirst(QList<T>& list, qsizetype count) {
    if (list.size() > count) {
        list.resize(count);
    }
}

// Every value a unit value. A list already in range is left untouched (not
// detached, not rebuilt).
void unitValues(QList<double>& values);

} // namespace engine::wire
