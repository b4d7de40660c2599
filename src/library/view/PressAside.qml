import QtQuick
import Velmorin.UI

// A list row put aside for reuse (its item left the list) may come back
// showing another item while a press that began on it is still held. Until
// that press ends, the row takes no part in it: `on` holds from the row's
// pooling (`pooled`) through its reuse (`reused`) to the release, and the
// row turns its controls off while it holds. With no press held as it is
// put aside there is none to keep out, and the row stays as it is (a row
// turned off and on again costs every one of its items a change, at every
// row a scroll brings in).
QtObject {
    id: aside

    property bool on: false

    // The release ends the press first; the row comes back after it.
    property Connections releases: Connections {
        function onDownChanged() {
            if (!PointerPresses.down)
                Qt.callLater(() => aside.on = false); // qmllint disable type
        }

        target: PointerPresses
        enabled: aside.on
    }

    function pooled() {
        on = PointerPresses.down;
    }

    function reused() {
        on = PointerPresses.down;
    }
}
