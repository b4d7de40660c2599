import QtQuick
import Qt5Compat.GraphicalEffects
import Velmorin.UI
import Velmorin.Lanes

// The export choices: the mix alone, or the mix with a WAV per lane.
Item {
    id: root

    property QtObject client: null
    property QtObject link: null
    readonly property int laneCount: client && client.lanes ? client.lanes.count : 0

    width: 264
    height: column.implicitHeight + 16

    function startExport(stems) {
        if (root.link)
            root.link.startExport(stems);
        if (root.client)
            root.client.exportMenuOpen = false;
    }

    RectangularGlow {
        anchors.fill: panel
        glowRadius: 8
        spread: 0
        cornerRadius: 14 + glowRadius
        color: Qt.rgba(Theme.teal.r, Theme.teal.g, Theme.teal.b, 0.1)
    }

    DropShadow {
        anchors.fill: panel
        source: panel
        transparentBorder: true
        verticalOffset: 8
        radius: 20
        samples: 41
        color: Qt.rgba(0, 0, 0, 0.7)
    }

    Rectangle {
        id: panel

        anchors.fill: parent
        radius: 14

        gradient: Gradient {
            GradientStop {
                position: 0
                color: Qt.rgba(28 / 255, 31 / 255, 40 / 255, 1)
            }
            GradientStop {
                position: 1
                color: Qt.rgba(17 / 255, 19 / 255, 25 / 255, 1)
            }
        }
    }

    // The 1 pt border, white at the top to teal at the bottom.
    Rectangle {
        id: rim

        anchors.fill: parent
        radius: 14
        visible: false

        gradient: Gradient {
            GradientStop {
                position: 0
                color: Theme.whiteOpacity(0.24)
            }
            GradientStop {
                position: 1
                color: Qt.rgba(Theme.teal.r, Theme.teal.g, Theme.teal.b, 0.25)
            }
        }
    }

    Rectangle {
        id: rimMask

        anchors.fill: parent
        radius: 14
        color: "transparent"
        border.width: 1
        border.color: "white"
        visible: false
    }

    OpacityMask {
        anchors.fill: parent
        source: rim
        maskSource: rimMask
    }

    // Clicks that hit no row stay in the menu.
    MouseArea {
        anchors.fill: parent
    }

    Column {
        id: column

        x: 8
        y: 8
        width: root.width - 16
        spacing: 4

        Text {
            leftPadding: 10
            bottomPadding: 2
            text: "EXPORT"
            textFormat: Text.PlainText
            font: Theme.trackedFont(false, false, false, 10, Theme.Semibold, 1)
            color: Theme.whiteOpacity(0.45)
        }

        ExportMenuRow {
            objectName: "exportMix"
            width: column.width
            symbol: "waveform"
            title: "Mix"
            detail: "one stereo WAV · 24-bit"
            onActivated: root.startExport(false)
        }

        ExportMenuRow {
            objectName: "exportStems"
            width: column.width
            symbol: "square.stack.3d.down.right"
            title: "Mix + stems"
            detail: LanesText.stemsDetail(root.laneCount)
            onActivated: root.startExport(true)
        }
    }
}
