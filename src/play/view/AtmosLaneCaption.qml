import QtQuick
import Velmorin.UI
import Velmorin.Play

// The plate that names the texture on the ATMOS lane: name, fit and kind,
// and (on rows 34 pt or taller) the pack on a second line. It takes its
// widest line's width, up to 210 pt and the room its row leaves; every text
// is cut at its tail to its share of its line. The lanes view places it.
Item {
    id: plate

    // The ATMOS record (play::Atmos.atmos), undefined when nothing plays.
    property var atmos: undefined
    property string fallbackName: ""
    property real rowH: 34
    // The width the row leaves the plate.
    property real room: 210
    readonly property var view: PlayTexts.laneCaption(atmos, fallbackName, rowH)
    // From the texts' own widths in their fonts, which do not follow the
    // plate's.
    readonly property var widths: PlayTexts.laneCaptionWidths(view.tall, nameWidth.advanceWidth, view.caption.length > 0 ? captionWidth.advanceWidth : 0, view.tall && view.pack.length > 0 ? packWidth.advanceWidth : 0, room)

    implicitWidth: widths.plate
    implicitHeight: view.tall ? tallColumn.implicitHeight + 6 : view.shortHeight
    width: implicitWidth
    height: implicitHeight
    // The rounded plate, not its corners, shows the tooltip.
    containmentMask: HitShape {
        shape: HitShape.Rounded
        radius: 8
    }

    TextMetrics {
        id: nameWidth

        text: plate.view.name
        font: plate.view.tall ? tallName.font : shortName.font
    }

    TextMetrics {
        id: captionWidth

        text: plate.view.caption
        font: tallCaption.font
    }

    TextMetrics {
        id: packWidth

        text: plate.view.pack
        font: tallPack.font
    }

    OutlinedRect {
        anchors.fill: parent
        radius: 8
        color: Qt.rgba(Theme.glassBottom.r, Theme.glassBottom.g, Theme.glassBottom.b, 0.78)
        outlineWidth: 0.8
        outlineColor: Qt.rgba(Theme.aqua.r, Theme.aqua.g, Theme.aqua.b, 0.3)
    }

    Column {
        id: tallColumn

        visible: plate.view.tall
        x: 9
        y: 3
        spacing: 1

        Text {
            id: tallName

            objectName: "laneCaptionName"
            width: plate.widths.name
            text: plate.view.name
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: Qt.rgba(1, 1, 1, 0.88)
            font: Theme.font(true, false, false, 10.5, Theme.Medium)
        }

        Row {
            spacing: 5

            Text {
                id: tallCaption

                visible: text.length > 0 && width >= 1
                width: plate.widths.caption
                elide: Text.ElideRight
                text: plate.view.caption
                textFormat: Text.PlainText
                color: Qt.rgba(Theme.aqua.r, Theme.aqua.g, Theme.aqua.b, 0.9)
                font: Theme.font(true, true, false, 9.5, Theme.Regular)
            }

            Text {
                id: tallPack

                visible: text.length > 0 && width >= 1
                width: plate.widths.pack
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
            id: shortName

            visible: width >= 1
            width: plate.widths.name
            text: plate.view.name
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: Qt.rgba(1, 1, 1, 0.88)
            font: Theme.font(true, false, false, 10, Theme.Medium)
        }

        Text {
            visible: text.length > 0 && width >= 1
            width: plate.widths.caption
            elide: Text.ElideRight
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
