/*
 * Undoes minimising and hiding first, so that raising and activating act on a shown window.
 */
#include "app/shell/BringForward.h"

#include <QWindow>

namespace app {

void bringForward(QWindow& window) {
    if (window.windowStates().testFlag(Qt::WindowMinimized)) {
        // Clears only the minimised flag, so a maximised window comes back maximised.
        window.setWindowStates(window.windowStates() & ~Qt::WindowMinimized);
    }
    if (!window.isVisible()) {
        window.show();
    }
    window.raise();
    window.requestActivate();
    window.alert(0); // until it becomes active
}

} // namespace app
