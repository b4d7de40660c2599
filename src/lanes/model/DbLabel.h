#pragma once

#include <QString>

namespace lanes {

// A fader value as the channel strip prints it: "−60" at the bottom, "0.0"
// near zero, otherwise a sign and one decimal ("+3.0", "−6.0"). The minus is
// U+2212, not the hyphen.
QString dbLabel(double db);

} // namespace lanes
