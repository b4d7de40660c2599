import QtQuick
import Velmorin.UI
import Velmorin.Play

// A small glass capsule with a symbol and a title; brighter at once under
// the pointer. The capsule is its hit area.
Item {
    id: button

    property string symbol
    property string title
    readonly property bool hovered: mouse.containsMouse

    signal clicked

    implicitWidth: content.implicitWidth + 32
    implicitHeight: 30
    width: implicitWidth
    height: implicitHeight

    SoftGlow {
        hollow: true
        anchors.fill: parent
        deviation: button.hovered ? 6.3 : 4.2
        cornerRadius: height / 2
        color: Qt.rgba(Theme.cyan.r, Theme.cyan.g, Theme.cyan.b, button.hovered ? 0.32 : 0.12)
    }

    GlassShape {
        anchors.fill: parent
        radius: height / 2
        tint: "white"
        tintAmount: 0
        edge: Theme.cyan
        edgeAmount: button.hovered ? 0.5 : 0.26
        shadow: false
        bodyOpacity: 0.7
    }

    Row {
        id: content

        anchors.centerIn: parent
        spacing: 7
        opacity: button.hovered ? 0.97 : 0.8

        Image {
            anchors.verticalCenter: parent.verticalCenter
            // An 11-pt symbol.
            width: 15
            height: 15
            sourceSize.width: 30
            sourceSize.height: 30
            source: PlayTexts.symbolUrl(button.symbol)
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: button.title
            textFormat: Text.PlainText
            font: Theme.trackedFont(false, false, false, 11, Theme.Semibold, 1.1)
            color: "white"
        }
    }

    MouseArea {
        id: mouse

        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        containmentMask: HitShape {
            shape: HitShape.Capsule
        }
        onClicked: button.clicked()
    }
}
