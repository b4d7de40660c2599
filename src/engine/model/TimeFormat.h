#pragma once

#include <QString>

namespace engine {

// Seconds as "m:ss", rounded to the nearest whole second (halves away from
// zero); "-:--" for a negative result, a value that is not finite, or one
// beyond 1e9 in magnitude.
QString formatMinutesSeconds(double seconds);

} // namespace engine
