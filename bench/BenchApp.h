#pragma once

namespace bench {

// Makes the one GUI application the drawing benchmarks need (offscreen unless
// QT_QPA_PLATFORM says otherwise), the first time it is called.
void ensureGuiApplication();

} // namespace bench
