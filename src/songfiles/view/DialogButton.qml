import QtQuick
import QtQuick.Controls
import Velmorin.UI

// A button of the song files' questions: the default one filled with cyan,
// the others a faint outline; a ring shows where the keyboard's focus is.
Button {
    id: control

    property bool isDefault: false

    implicitWidth: Math.max(92, contentItem.implicitWidth + 28)
    implicitHeight: 30
    focusPolicy: Qt.StrongFocus

    contentItem: Text {
        text: control.text
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        color: control.isDefault ? Qt.rgba(0.03, 0.03, 0.1, 0.95) : Qt.rgba(1, 1, 1, 0.9)
        font: Theme.font(true, false, false, 13, control.isDefault ? Theme.Semibold : Theme.Medium)
    }

    background: OutlinedRect {
        radius: 8
        color: control.isDefault ? Qt.rgba(Theme.cyan.r, Theme.cyan.g, Theme.cyan.b, control.down ? 0.7 : 0.92) : Qt.rgba(1, 1, 1, control.down ? 0.16 : (control.hovered ? 0.1 : 0.05))
        outlineWidth: 1
        outlineColor: control.isDefault ? "transparent" : Qt.rgba(1, 1, 1, 0.22)

        Rectangle {
            objectName: "focusRing"
            anchors.fill: parent
            anchors.margins: -3
            radius: 11
            color: "transparent"
            border.width: 2
            border.color: Qt.rgba(Theme.cyan.r, Theme.cyan.g, Theme.cyan.b, 0.8)
            visible: control.activeFocus
        }
    }
}
