import QtQuick
import Velmorin.UI
import Velmorin.Play

// The record column, 80 pt wide: the cable, the REC button and its caption.
// A click does what R does (the recorder's recKey); without a recorder the
// column shows the idle state.
Column {
    id: column

    property EngineClient client: null
    property bool motion: true
    property string recState: "idle"
    property string target: "YOU"
    property bool overdub: false
    property bool songLoop: false
    readonly property bool lit: PlayTexts.recLit(recState)

    signal recKey

    width: 80
    spacing: 6

    Rectangle {
        anchors.horizontalCenter: parent.horizontalCenter
        width: 2
        height: 22
        radius: 1
        gradient: Gradient {
            GradientStop {
                position: 0
                color: Qt.rgba(1, 1, 1, 0)
            }

            GradientStop {
                position: 1
                color: column.lit ? Qt.rgba(Theme.pink.r, Theme.pink.g, Theme.pink.b, 0.8) : Qt.rgba(1, 1, 1, 0.35)
            }
        }
    }

    Item {
        anchors.horizontalCenter: parent.horizontalCenter
        width: 74
        height: 74

        RecButtonItem {
            id: button

            objectName: "recButton"
            x: -bleed
            y: -bleed
            width: parent.width + 2 * bleed
            height: parent.height + 2 * bleed
            client: column.client
            motion: column.motion
            recState: column.recState
            onClicked: column.recKey()
        }

        ChromeToolTip {
            hovered: button.hovered
            text: PlayTexts.recTooltip(column.recState, column.target, column.overdub, column.songLoop)
        }
    }

    Text {
        objectName: "recCaption"
        anchors.horizontalCenter: parent.horizontalCenter
        text: PlayTexts.recCaption(column.recState, column.target, column.overdub)
        textFormat: Text.PlainText
        color: column.lit ? Qt.rgba(Theme.pink.r, Theme.pink.g, Theme.pink.b, 0.95) : Qt.rgba(1, 1, 1, 0.55)
        font: Theme.trackedFont(true, false, false, 8.5, Theme.Semibold, 0.8)
        wrapMode: Text.NoWrap
    }
}
