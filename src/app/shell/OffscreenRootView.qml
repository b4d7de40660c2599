import QtQuick
import Velmorin

// The main window's content for a picture (the test hooks' window render): a
// window that never shows, holding the root view built anew over the
// application's client and features with the offscreen flag on. Whoever
// makes it sizes it to the content and grabs it once.
Window {
    color: "#0A0B0F"

    // Sized by bindings, which follow the window's frame at once, rather
    // than by anchors, which wait for the view to be complete: the surface
    // is then made at its final size and nothing in it moves there.
    RootView {
        width: parent.width
        height: parent.height
        client: AppShell.client
        features: AppShell.features
        motion: AppShell.windowState.motion
        offscreen: true
    }
}
