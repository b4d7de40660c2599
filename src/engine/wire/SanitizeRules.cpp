/*
 * Clamps a list of reals into 0..1 in place, searching it read-only first so that a shared list is
 * copied only when a value must change.
 */
#include "engine/wire/SanitizeRules.h"

#include <algorithm>

namespace engine::wire {

void unitValues(QList<double>& values) {
    // Written as a negated range test so that NaN, which fails both comparisons, counts as out of
    // range.
    const auto outOfRange = [](double v) { return !(v >= 0.0 && v <= 1.0); };
    const auto cbegin = values.cbegin();
    const auto firstBad = std::find_if(cbegin, values.cend(), outOfRange);
    if (firstBad == values.cend()) {
        return;
    }
    const qsizetype from = firstBad - cbegin;
    double* data = values.data(); // detaches only now that a value must change
    for (qsizetype i = from; i < values.size(); ++i) {
        data[i] = unitValue(data[i]);
    }
}

} // namespace engine::wire
