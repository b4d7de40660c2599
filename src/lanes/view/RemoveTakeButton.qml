import QtQuick
import Velmorin.UI
import Velmorin.Lanes

// The take's remove button: hold 0.3 s to remove; a short press shows HOLD.
Row {
    id: root

    property EngineClient client: null
    property var row: ({})
    property real size: 20

    signal removeRequested

    spacing: 5

    Rectangle {
        objectName: "removeLabel-" + (root.row.role || "")
        visible: ring.label.length > 0
        anchors.verticalCenter: parent.verticalCenter
        width: labelText.implicitWidth + 10
        height: 14
        radius: 7
        color: Qt.rgba(Theme.glassBottom.r, Theme.glassBottom.g, Theme.glassBottom.b, 0.92)

        property alias text: labelText.text
        property alias textColor: labelText.color

        Text {
            id: labelText

            anchors.centerIn: parent
            text: ring.label
            textFormat: Text.PlainText
            font: Theme.trackedFont(true, false, false, 8.5, Theme.Semibold, 0.6)
            color: ring.labelColor
        }
    }

    RemoveTakeRing {
        id: ring

        objectName: "remove-" + (root.row.role || "")
        width: root.size
        height: root.size
        anchors.verticalCenter: parent.verticalCenter
        client: root.client
        pending: root.row.pendingRemove === true
        debugHold: root.row.debugHold
        onRemoveRequested: root.removeRequested()

        ChromeToolTip {
            hovered: ring.hovered
            text: "Remove this take (hold)"
        }
    }
}
