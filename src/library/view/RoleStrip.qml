import QtQuick
import Velmorin.UI
import Velmorin.Library

// A strip of the fifteen role chips after a title ("RELABEL AS"); scrolls
// sideways when narrower than its chips. `current` highlights one chip.
Item {
    id: root

    property string title: ""
    property string current: ""
    property var roles: []

    signal pick(string role)

    implicitWidth: titleText.implicitWidth + chips.contentWidth + 21
    height: 33

    OutlinedRect {
        anchors.fill: parent
        radius: 10
        color: Qt.rgba(Theme.glassBottom.r, Theme.glassBottom.g, Theme.glassBottom.b, 0.8)
        outlineWidth: 1
        outlineColor: Qt.rgba(1, 1, 1, 0.1)
    }

    Text {
        id: titleText

        x: 8
        anchors.verticalCenter: parent.verticalCenter
        text: root.title.toUpperCase()
        textFormat: Text.PlainText
        color: Qt.rgba(1, 1, 1, 0.45)
        font: Theme.trackedFont(true, false, false, 9, Theme.Medium, 0.8)
    }

    // The mouse wheel (turned either way) scrolls the chips sideways while
    // they do not all fit.
    WheelHandler {
        objectName: "roleStripWheel"
        target: null
        enabled: chips.contentWidth > chips.width
        onWheel: event => {
            const delta = event.angleDelta.x !== 0 ? event.angleDelta.x : event.angleDelta.y;
            const most = Math.max(0, chips.contentWidth - chips.width);
            chips.contentX = Math.max(0, Math.min(most, chips.contentX - delta / 2));
        }
    }

    Flickable {
        id: chips

        objectName: "roleStripChips"
        x: titleText.x + titleText.implicitWidth + 5
        width: Math.max(0, parent.width - x - 8)
        height: parent.height
        contentWidth: chipRow.implicitWidth
        contentHeight: height
        clip: true
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds

        Row {
            id: chipRow

            anchors.verticalCenter: parent.verticalCenter
            spacing: 4

            Repeater {
                model: root.roles

                StripChip {
                    required property string modelData

                    role: modelData
                    current: modelData === root.current // qmllint disable unqualified
                    onAction: root.pick(modelData) // qmllint disable unqualified
                }
            }
        }
    }
}
