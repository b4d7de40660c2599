import QtQuick
import Velmorin
import Velmorin.UI
import Velmorin.Play

// The client's visible toasts, oldest on top, each row centred and as wide as
// its content; the view is as wide as its widest row. New rows slide in from
// the top edge with a fade, and leave the same way.
ListView {
    id: view

    required property var client
    // The client's link to the engine (Features.link): Reveal goes to it.
    property ClientLink link: null
    property real widest: 0

    // The widest row, leaving rows included while they slide out.
    function measure() {
        let w = 0;
        for (let i = 0; i < contentItem.children.length; ++i) {
            const row = contentItem.children[i];
            if (row.objectName === "toastRow")
                w = Math.max(w, row.implicitWidth);
        }
        widest = w;
    }

    model: client ? client.toasts : null
    interactive: false
    spacing: 8
    implicitWidth: widest
    // A view of no height makes no rows, so it starts at one point.
    implicitHeight: count > 0 ? Math.max(contentHeight, 1) : 0
    width: implicitWidth
    height: implicitHeight

    delegate: ToastRow {
        id: toastRow

        required property var model
        // Set as its toast goes: the row slides and fades out acting on
        // nothing more.
        property bool going: false

        objectName: "toastRow"
        // Centred by a shift rather than by x: the view sets each row's x
        // as it places and slides it, which would end a binding there and
        // leave a row where it was when a wider one joins.
        transform: Translate {
            x: (view.width - toastRow.width) / 2 // qmllint disable unqualified
        }
        // The view's client, link and measure, reached from the delegate.
        client: view.client // qmllint disable unqualified
        link: view.link // qmllint disable unqualified
        toastId: model.id
        kind: model.kind
        title: model.title
        detail: model.detail
        path: model.path
        hasPath: model.hasPath
        folder: model.folder
        onImplicitWidthChanged: view.measure() // qmllint disable unqualified
        Component.onCompleted: view.measure() // qmllint disable unqualified
        // Qt.callLater is a method the linter (Qt 6.4) does not know.
        Component.onDestruction: Qt.callLater(view.measure) // qmllint disable unqualified type
        ListView.onRemove: going = true

        LeavingGuard {
            shown: !toastRow.going
            containmentMask: HitShape {
                shape: HitShape.Capsule
            }
        }
    }

    add: Transition {
        ParallelAnimation {
            NumberAnimation {
                property: "opacity"
                from: 0
                to: 1
                duration: 350
                easing.type: Easing.OutCubic
            }

            NumberAnimation {
                property: "y"
                from: -54
                duration: 350
                easing.type: Easing.OutBack
                easing.overshoot: 0.6
            }
        }
    }

    remove: Transition {
        ParallelAnimation {
            NumberAnimation {
                property: "opacity"
                to: 0
                duration: 300
                easing.type: Easing.OutCubic
            }

            NumberAnimation {
                property: "y"
                to: -54
                duration: 300
                easing.type: Easing.InOutCubic
            }
        }
    }

    // A row pushed aside while it still fades in (a toast that comes as the
    // one above it leaves) has its fade cut short: this one finishes it, or
    // the row would stay half shown, or unseen, for the rest of its time.
    displaced: Transition {
        ParallelAnimation {
            NumberAnimation {
                property: "y"
                duration: 350
                easing.type: Easing.OutBack
                easing.overshoot: 0.6
            }

            NumberAnimation {
                property: "opacity"
                to: 1
                duration: 350
                easing.type: Easing.OutCubic
            }
        }
    }
}
