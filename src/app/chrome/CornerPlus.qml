import QtQuick
import Velmorin
import Velmorin.UI

// A small round glass button with a plus; a tap says `tapped`.
Item {
    id: button

    signal tapped
    property string tooltip: ""

    implicitWidth: 22
    implicitHeight: 22

    GlassShape {
        anchors.fill: parent
        radius: width / 2
        tint: "white"
        tintAmount: 0
        edge: Theme.cyan
        edgeAmount: 0.14
        shadow: false
        bodyOpacity: 0.6
    }

    Glyph {
        anchors.centerIn: parent
        width: 11
        height: 11
        name: "plus"
        color: Qt.rgba(Theme.cyan.r, Theme.cyan.g, Theme.cyan.b, 0.75)
        weight: 1.1
    }

    // The whole circle, and only the circle, is the button.
    MouseArea {
        id: area

        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        containmentMask: HitShape {
            shape: HitShape.Circle
        }
        onClicked: button.tapped()
    }

    ChromeToolTip {
        hovered: area.containsMouse
        text: button.tooltip
    }
}
