import QtQuick
import Velmorin.UI
import Velmorin.Library

// One sample folder in the sources card: its badge, name (and SCANNING while
// the scan reaches it), path or where it went offline, and counts; under the
// pointer, while its removal is asked or while the browser shows only it, its
// SHOW, RESCAN and REMOVE buttons.
Item {
    id: root

    required property LibraryModel library
    required property LibraryState panel
    required property var rootId
    readonly property var info: {
        panel.revision;
        return panel.rootRow(rootId);
    }
    readonly property bool reachable: info.reachable === true
    readonly property bool showing: info.showing === true
    readonly property bool asked: info.asked === true
    readonly property bool hover: hoverHandler.hovered
    readonly property color badgeColor: reachable ? Theme.aqua : Theme.desaturated(Theme.pink, 1)

    objectName: "rootRow"
    implicitHeight: Math.max(30, texts.implicitHeight) + 12
    opacity: reachable ? 1 : 0.85
    // Put aside when its folder leaves the list, it acts on no press that
    // began before it came back showing another folder.
    enabled: !aside.on
    ListView.onPooled: aside.pooled()
    ListView.onReused: aside.reused()

    PressAside {
        id: aside
    }

    OutlinedRect {
        anchors.fill: parent
        radius: 10
        color: Qt.rgba(1, 1, 1, root.hover ? 0.05 : 0.025)
        outlineWidth: 1
        outlineColor: root.showing ? Qt.rgba(Theme.violet.r, Theme.violet.g, Theme.violet.b, 0.4) : Qt.rgba(1, 1, 1, 0.05)

        Behavior on color  {
            ColorAnimation {
                duration: 120
                easing.type: Easing.OutQuad
            }
        }
    }

    HoverHandler {
        id: hoverHandler
    }

    Item {
        id: badge

        x: 8
        anchors.verticalCenter: parent.verticalCenter
        width: 30
        height: 30
        opacity: root.reachable ? 1 : 0.6

        Rectangle {
            anchors.fill: parent
            radius: 7
            color: Qt.rgba(root.badgeColor.r, root.badgeColor.g, root.badgeColor.b, 0.12)
        }

        Glyph {
            table: LibraryGlyphs
            anchors.centerIn: parent
            width: 15
            height: 15
            name: root.reachable ? "folder.fill" : "externaldrive.badge.exclamationmark"
            color: Qt.rgba(root.badgeColor.r, root.badgeColor.g, root.badgeColor.b, 0.85)
        }
    }

    Column {
        id: texts

        // Before the buttons: the row's spacing, the least flexible space
        // and the spacing again (26); while they are away, the spacing and
        // the flexible space before the row's padding (16).
        readonly property real end: buttons.wanted ? buttons.x - 26 : root.width - 8 - 16

        x: badge.x + badge.width + 10
        anchors.verticalCenter: parent.verticalCenter
        width: Math.max(0, end - x)
        spacing: 2

        Row {
            id: titleLine

            width: parent.width
            spacing: 6

            Text {
                objectName: "rootTitle"
                width: Math.min(implicitWidth, parent.width - (scanBadge.visible ? scanBadge.width + 6 : 0))
                text: root.info.title ?? ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                color: Qt.rgba(1, 1, 1, root.reachable ? 0.9 : 0.5)
                font: Theme.font(true, false, false, 12.5, Theme.Medium)
            }

            Item {
                id: scanBadge

                objectName: "rootScanning"
                anchors.verticalCenter: parent.verticalCenter
                visible: root.info.scanningThis === true
                width: scanText.implicitWidth + 10
                height: 14

                Rectangle {
                    anchors.fill: parent
                    radius: 7
                    color: "transparent"
                    border.width: 1
                    border.color: Qt.rgba(Theme.violet.r, Theme.violet.g, Theme.violet.b, 0.6)
                }

                Text {
                    id: scanText

                    anchors.centerIn: parent
                    text: "SCANNING"
                    color: Theme.violet
                    font: Theme.trackedFont(true, false, false, 8.5, Theme.Bold, 0.6)
                }
            }
        }

        Text {
            id: pathLine

            objectName: "rootPath"
            width: parent.width
            text: root.info.pathLine ?? ""
            textFormat: Text.PlainText
            elide: Text.ElideMiddle
            maximumLineCount: 1
            color: root.reachable ? Qt.rgba(1, 1, 1, 0.36) : Qt.rgba(Theme.amber.r, Theme.amber.g, Theme.amber.b, 0.9)
            font: Theme.font(true, false, false, 10, Theme.Regular)

            HoverHandler {
                id: pathHover
            }

            ChromeToolTip {
                hovered: pathHover.hovered
                text: root.info.pathHelp ?? ""
            }
        }

        Text {
            objectName: "rootCounts"
            width: parent.width
            text: root.info.countsLine ?? ""
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: Qt.rgba(1, 1, 1, root.reachable ? 0.5 : 0.35)
            font: Theme.font(true, true, false, 10, Theme.Regular)
        }
    }

    Row {
        id: buttons

        readonly property bool wanted: root.hover || root.asked || root.showing

        objectName: "rootButtons"
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6
        opacity: wanted ? 1 : 0
        visible: opacity > 0

        Behavior on opacity  {
            NumberAnimation {
                duration: 120
                easing.type: Easing.OutQuad
            }
        }

        LibButton {
            objectName: "rootShow"
            title: root.showing ? "SHOWING" : "SHOW"
            symbol: "line.3.horizontal.decrease"
            tint: Theme.violet
            help: "Browse only this folder"
            onAction: root.library.browseOnlyFolder(root.rootId)
        }

        LibButton {
            objectName: "rootRescan"
            title: "RESCAN"
            symbol: "arrow.clockwise"
            tint: Theme.aqua
            usable: !root.panel.scanning
            help: "Find new, changed and removed files (unchanged files are not analysed again)"
            onAction: root.library.requests.rescanFolder(root.rootId)
        }

        LibButton {
            objectName: "rootRemove"
            title: root.asked ? "REMOVE?" : "REMOVE"
            symbol: "minus"
            tint: root.asked ? Theme.pink : "white"
            help: "Take this folder out. Your corrections are kept if you add it again."
            onAction: root.library.removeLibraryRoot(root.rootId)
        }
    }
}
