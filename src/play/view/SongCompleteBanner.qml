import QtQuick
import Velmorin.UI
import Velmorin.Play

// Over the key row once the song is complete: the three ways on (listen to
// it again from the first bar when listening back works, export it, start
// again). `model` is the key row's model, which runs the buttons.
Item {
    id: banner

    property KeyRowModel model: null

    implicitWidth: column.implicitWidth + 68
    implicitHeight: column.implicitHeight + 40
    width: implicitWidth
    height: implicitHeight

    GlassShape {
        anchors.fill: parent
        radius: 18
        tint: "white"
        tintAmount: 0
        edge: Theme.cyan
        edgeAmount: 0.18
        shadow: true
        bodyOpacity: 0.85
    }

    // The banner takes the pointer over its glass: a click or the pointer
    // beside its buttons never reaches the keys under it.
    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.ArrowCursor
        containmentMask: HitShape {
            shape: HitShape.Rounded
            radius: 18
        }
    }

    Column {
        id: column

        anchors.centerIn: parent
        spacing: 14

        Text {
            objectName: "completeMessage"
            anchors.horizontalCenter: parent.horizontalCenter
            text: banner.model ? banner.model.completeMessage : ""
            textFormat: Text.PlainText
            font: Theme.font(true, false, false, 17, Theme.Light)
            color: Qt.rgba(1, 1, 1, 0.78)
        }

        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 12

            QuietButton {
                objectName: "listenButton"
                visible: banner.model !== null && banner.model.listeningOffered
                symbol: "play.fill"
                title: "LISTEN FROM THE TOP"
                onClicked: banner.model.listenFromTop()
            }

            QuietButton {
                objectName: "exportButton"
                symbol: "square.and.arrow.up"
                title: banner.model ? banner.model.exportTitle : "EXPORT"
                onClicked: banner.model.exportMix()
            }

            QuietButton {
                objectName: "startAgainButton"
                symbol: "arrow.counterclockwise"
                title: "START AGAIN"
                onClicked: banner.model.startAgain()
            }
        }
    }
}
