import QtQuick
import Velmorin.UI
import Velmorin.Play

// The plate that names the texture on the ATMOS lane: name, fit and kind,
// and (on rows 34 pt or taller) the pack on a second line. The lanes view
// places it.
Item {
    id: plate

    // The ATMOS record (play::Atmos.atmos), undefined when nothing plays.
    property var atmos: undefined
    property string fallbackName: ""
    property real rowH: 34
    readonly property var view: PlayTexts.laneCaption(atmos, fallbackName, rowH)

    implicitWidth: Math.min(210, (view.tall ? tallColumn.implicitWidth : shortRow.implicitWidth) + 18)
    implicitHeight: view.tall ? tallColumn.implicitHeight + 6 : view.shortHeight
    width: implicitWidth
    height: implicitHeight

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: Qt.rgba(Theme.glassBottom.r, Theme.glassBottom.g, Theme.glassBottom.b, 0.78)
        border.width: 0.8
        border.color: Qt.rgba(Theme.aqua.r, Theme.aqua.g, Theme.aqua.b, 0.3)
    }

    Column {
        id: tallColumn

        visible: plate.view.tall
        x: 9
        y: 3
        width: plate.width - 18
        spacing: 1

        Text {
            objectName: "laneCaptionName"
            width: parent.width
            text: plate.view.name
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: Qt.rgba(1, 1, 1, 0.88)
            font: Theme.font(true, false, false, 10.5, Theme.Medium)
        }

        Row {
            spacing: 5

            Text {
                visible: text.length > 0
                text: plate.view.caption
                textFormat: Text.PlainText
                color: Qt.rgba(Theme.aqua.r, Theme.aqua.g, Theme.aqua.b, 0.9)
                font: Theme.font(true, true, false, 9.5, Theme.Regular)
            }

            Text {
                visible: text.length > 0
                text: plate.view.pack
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: Qt.rgba(1, 1, 1, 0.6)
                font: Theme.font(true, false, false, 9.5, Theme.Regular)
            }
        }
    }

    Row {
        id: shortRow

        visible: !plate.view.tall
        x: 9
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6

        Text {
            text: plate.view.name
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: Qt.rgba(1, 1, 1, 0.88)
            font: Theme.font(true, false, false, 10, Theme.Medium)
        }

        Text {
            visible: text.length > 0
            text: plate.view.caption
            textFormat: Text.PlainText
            color: Qt.rgba(Theme.aqua.r, Theme.aqua.g, Theme.aqua.b, 0.9)
            font: Theme.font(true, true, false, 9.5, Theme.Regular)
        }
    }

    HoverHandler {
        id: hover
    }

    ChromeToolTip {
        hovered: hover.hovered
        text: plate.view.tooltip
    }
}
