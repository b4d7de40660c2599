import QtQuick
import Velmorin

// The client's visible toasts, oldest on top, centred; new rows slide in from
// the top edge with a fade, and leave the same way.
ListView {
    id: view

    required property var client

    model: client ? client.toasts : null
    interactive: false
    spacing: 8
    implicitHeight: contentHeight
    height: contentHeight

    delegate: Item {
        id: slot

        required property var model
        required property int index

        width: view.width
        height: toast.height

        ToastRow {
            id: toast

            anchors.horizontalCenter: parent.horizontalCenter
            client: view.client
            toastId: slot.model.id
            kind: slot.model.kind
            title: slot.model.title
            detail: slot.model.detail
            path: slot.model.path
            hasPath: slot.model.hasPath
            folder: slot.model.folder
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

    displaced: Transition {
        NumberAnimation {
            property: "y"
            duration: 350
            easing.type: Easing.OutBack
            easing.overshoot: 0.6
        }
    }
}
