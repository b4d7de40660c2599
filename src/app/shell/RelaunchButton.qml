import QtQuick
import Velmorin
import Velmorin.UI

// RELAUNCH: a glass capsule with a cyan rim and glow.
Item {
    id: root

    signal clicked

    implicitWidth: label.implicitWidth + 32
    implicitHeight: 30
    Accessible.role: Accessible.Button
    Accessible.name: "RELAUNCH"
    Accessible.onPressAction: root.clicked()

    SoftGlow {
        hollow: true
        anchors.fill: glass
        deviation: 6.3
        cornerRadius: height / 2
        color: Qt.rgba(Theme.cyan.r, Theme.cyan.g, Theme.cyan.b, 0.45)
    }

    GlassShape {
        id: glass

        anchors.fill: parent
        radius: height / 2
        tint: "white"
        tintAmount: 0
        edge: Theme.cyan
        edgeAmount: 0.6
        shadow: false
        bodyOpacity: 0.7
    }

    Row {
        id: label

        anchors.centerIn: parent
        spacing: 7
        opacity: 0.9

        Image {
            anchors.verticalCenter: parent.verticalCenter
            source: "qrc:/qt/qml/Velmorin/UI/icons/arrow-clockwise.svg"
            sourceSize.width: 11
            sourceSize.height: 11
            width: 11
            height: 11
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: "RELAUNCH"
            color: "white"
            font: Theme.trackedFont(false, false, false, 11.5, Theme.Regular, 2.4)
        }
    }

    MouseArea {
        id: area

        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        // The whole capsule, and only the capsule, is the button.
        containmentMask: HitShape {
            shape: HitShape.Capsule
        }
        onClicked: root.clicked()
    }

    ChromeToolTip {
        hovered: area.containsMouse
        text: "Start the sound engine again"
    }
}
