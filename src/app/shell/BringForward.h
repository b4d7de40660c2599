#pragma once

class QWindow;

namespace app {

// Shows the window again when it was minimised or hidden, raises it and asks
// for the focus (the window manager may only mark it as wanting attention).
void bringForward(QWindow& window);

} // namespace app
