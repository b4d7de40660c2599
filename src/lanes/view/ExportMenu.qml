import QtQuick
import Velmorin.UI
import Velmorin.Lanes

// The export choices: the mix alone, or the mix with a WAV per lane.
Item {
    id: root

    property EngineClient client: null
    property ClientLink link: null
    // The client's lane list is a final class, which Qt 6.4 cannot declare to
    // QML: the lint does not know its type.
    readonly property int laneCount: client && client.lanes ? client.lanes.count : 0 // qmllint disable type

    // While set, the menu holds the keys: the arrows, Return and typed
    // letters move through and choose its rows.
    property bool holdsKeys: false

    // A row was chosen and the export asked for.
    signal exportStarted

    width: 264
    height: column.implicitHeight + 16

    function startExport(stems) {
        if (root.link)
            root.link.startExport(stems);
        root.exportStarted();
    }

    // The tinted glow and the drop shadow around the panel.
    SoftGlow {
        anchors.fill: parent
        deviation: 5.6
        cornerRadius: 14
        color: Qt.rgba(Theme.teal.r, Theme.teal.g, Theme.teal.b, 0.1)
    }

    SoftGlow {
        anchors.fill: parent
        offsetY: 8
        deviation: 7
        cornerRadius: 14
        color: Qt.rgba(0, 0, 0, 0.7)
    }

    // The body, the 1 pt rim inside its edge (a gradient over the body),
    // and the body again inside the rim.
    Rectangle {
        anchors.fill: parent
        radius: 14
        gradient: panelFill
    }

    Rectangle {
        anchors.fill: parent
        radius: 14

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
        anchors.fill: parent
        anchors.margins: 1
        radius: 14 - 1
        gradient: panelFill
    }

    Gradient {
        id: panelFill

        GradientStop {
            position: 0
            color: Qt.rgba(28 / 255, 31 / 255, 40 / 255, 1)
        }
        GradientStop {
            position: 1
            color: Qt.rgba(17 / 255, 19 / 255, 25 / 255, 1)
        }
    }

    // Clicks that hit no row stay in the menu.
    MouseArea {
        anchors.fill: parent
    }

    MenuKeys {
        id: keys

        objectName: "exportMenuKeys"
        active: root.holdsKeys
        rows: [mix.title, stems.title]
        onChosen: row => root.startExport(row === 1)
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
            id: mix

            objectName: "exportMix"
            width: column.width
            highlighted: keys.current === 0
            onHoveredChanged: keys.pointer(0, hovered)
            symbol: "waveform"
            title: "Mix"
            detail: "one stereo WAV · 24-bit"
            onActivated: root.startExport(false)
        }

        ExportMenuRow {
            id: stems

            objectName: "exportStems"
            width: column.width
            highlighted: keys.current === 1
            onHoveredChanged: keys.pointer(1, hovered)
            symbol: "square.stack.3d.down.right"
            title: "Mix + stems"
            detail: LanesText.stemsDetail(root.laneCount)
            onActivated: root.startExport(true)
        }
    }
}
