import QtQuick
import Velmorin.UI
import Velmorin.SongFiles

// The song's title in the top bar, brighter once the song has its own file,
// with an amber dot while it has unsaved changes. Takes no space while the
// engine reports no song. Clicking it does nothing.
Item {
    id: chip

    property SongFiles songFiles: null
    readonly property bool shown: songFiles !== null && songFiles.hasSong
    readonly property bool dotShown: shown && songFiles.unsavedMark

    objectName: "songTitleChip"
    visible: shown
    implicitWidth: shown ? Math.min(240, title.implicitWidth + (dotShown ? 6 + 6 : 0)) : 0
    implicitHeight: shown ? title.implicitHeight : 0
    width: implicitWidth
    height: implicitHeight

    Text {
        id: title

        objectName: "songTitleText"
        anchors.verticalCenter: parent.verticalCenter
        width: Math.min(implicitWidth, 240 - (chip.dotShown ? 12 : 0))
        text: chip.shown ? chip.songFiles.songTitle : ""
        textFormat: Text.PlainText
        elide: Text.ElideMiddle
        maximumLineCount: 1
        color: Qt.rgba(1, 1, 1, chip.shown && chip.songFiles.saved ? 0.78 : 0.5)
        font: Theme.font(true, false, false, 12, Theme.Regular)
    }

    HoverHandler {
        id: chipHover
    }

    ChromeToolTip {
        objectName: "songTitleTip"
        hovered: chipHover.hovered && !dotHover.hovered
        text: chip.shown ? chip.songFiles.chipTooltip : ""
    }

    Item {
        objectName: "unsavedDot"
        visible: chip.dotShown
        x: title.width + 6
        anchors.verticalCenter: parent.verticalCenter
        width: 6
        height: 6
        // Its help shows on the round dot, not on the corners around it.
        containmentMask: HitShape {
            shape: HitShape.Circle
        }

        SoftGlow {
            hollow: true
            anchors.fill: dot
            deviation: 1.2
            cornerRadius: 3
            color: Qt.rgba(Theme.amber.r, Theme.amber.g, Theme.amber.b, 0.7)
        }

        Rectangle {
            id: dot

            anchors.fill: parent
            radius: 3
            color: Qt.rgba(Theme.amber.r, Theme.amber.g, Theme.amber.b, 0.9)
        }

        HoverHandler {
            id: dotHover
        }

        ChromeToolTip {
            objectName: "unsavedDotTip"
            hovered: dotHover.hovered
            text: chip.shown ? chip.songFiles.unsavedDotTooltip : ""
        }
    }
}
