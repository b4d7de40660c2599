import QtQuick
import Velmorin.UI
import Velmorin.Summon

// A detected value of the seed: a dot, the value and its confidence in a
// capsule, warm when it can be used; a click uses it when it is clickable.
// The capsule is its hit area.
Item {
    id: badge

    // {"text", "detail", "dot", "warm", "clickable", "help"}; empty: hidden.
    property var badge: ({})

    readonly property bool shown: badge.badge.text !== undefined
    readonly property color dotColor: badge.badge.dot === "aqua" ? Theme.aqua : badge.badge.dot === "tempo" ? "#8FEFFF" : badge.badge.dot === "cyan" ? Qt.rgba(Theme.cyan.r, Theme.cyan.g, Theme.cyan.b, 0.5) : Qt.rgba(1, 1, 1, 0.4)

    signal clicked

    visible: shown
    width: shown ? content.width + 20 : 0
    height: 26
    containmentMask: HitShape {
        shape: HitShape.Capsule
    }
    anchors.verticalCenter: parent ? parent.verticalCenter : undefined

    OutlinedRect {
        anchors.fill: parent
        radius: height / 2
        color: badge.badge.warm ? Qt.rgba(0x4F / 255, 0xE3 / 255, 1, 0.14) : Qt.rgba(1, 1, 1, 0.05)
        outlineWidth: 1
        outlineColor: badge.badge.warm ? Qt.rgba(0x4F / 255, 0xE3 / 255, 1, 0.55) : Qt.rgba(1, 1, 1, 0.14)
    }

    Row {
        id: content

        anchors.centerIn: parent
        spacing: 6

        Item {
            width: 9
            height: 9
            anchors.verticalCenter: parent.verticalCenter

            SoftGlow {
                hollow: true
                anchors.fill: parent
                cornerRadius: 4.5
                deviation: 1.5
                color: Qt.rgba(badge.dotColor.r, badge.dotColor.g, badge.dotColor.b, badge.dotColor.a * 0.8)
            }

            Rectangle {
                anchors.fill: parent
                radius: 4.5
                color: badge.dotColor
            }
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            text: badge.shown ? badge.badge.text : ""
            font: Theme.font(true, false, false, 12, Theme.Regular)
            color: Qt.rgba(1, 1, 1, 0.88)
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            visible: badge.shown && badge.badge.detail.length > 0
            textFormat: Text.PlainText
            text: badge.shown ? badge.badge.detail : ""
            font: Theme.font(true, true, false, 9.5, Theme.Regular)
            color: Qt.rgba(1, 1, 1, 0.45)
        }
    }

    HoverHandler {
        id: hover
    }

    ClickHandler {
        enabled: badge.shown && badge.badge.clickable === true
        onTapped: badge.clicked()
    }

    ChromeToolTip {
        hovered: hover.hovered && badge.shown && badge.badge.help.length > 0
        text: badge.shown ? badge.badge.help : ""
    }
}
