import QtQuick
import QtQuick.Controls
import Velmorin.UI
import Velmorin.Library

// The sources card: the user's sample folders with their counts, the
// offline drives that match no folder, the new-folders banner, the scorer's
// line and the scan (its job bar, or how the last scan ended). RESCAN ALL and
// ADD FOLDER sit in the heading.
LibCard {
    id: root

    required property LibraryModel library
    required property LibraryState panel

    signal addFolder

    objectName: "sourcesCard"
    title: "SOURCES"
    symbol: "folder"
    padding: 10

    accessory: [
        LibButton {
            objectName: "rescanAll"
            visible: root.panel.hasRoots
            title: "RESCAN ALL"
            symbol: "arrow.clockwise"
            tint: Theme.aqua
            usable: !root.panel.scanning
            help: "Look for new, changed and removed files in every folder"
            onAction: root.library.requests.rescanAll()
        },
        LibButton {
            objectName: "sourcesAddFolder"
            title: "ADD FOLDER"
            symbol: "plus"
            tint: Theme.cyan
            strong: true
            help: "Choose one or more folders to add (each is scanned)"
            onAction: root.addFolder()
        }
    ]

    Column {
        id: content

        // What the folder list leaves to the items below it.
        readonly property real belowList: (banner.visible ? banner.height + spacing : 0) + (qualitySlot.visible ? qualitySlot.height + spacing : 0) + (scanLine.visible ? scanLine.height + spacing : 0) + (lastScan.visible ? lastScan.height + spacing : 0) + (empty.visible ? empty.height + spacing : 0)

        width: parent.width
        spacing: 6

        Text {
            id: empty

            objectName: "sourcesEmpty"
            visible: !root.panel.hasRoots
            width: parent.width
            topPadding: 8
            bottomPadding: 8
            leftPadding: 4
            rightPadding: 4
            text: root.panel.emptyText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Qt.rgba(1, 1, 1, 0.4)
            font: Theme.font(true, false, false, 11.5, Theme.Regular)
        }

        // Only the rows in sight are made: a library of many folders opens
        // and closes at once.
        ListView {
            id: list

            objectName: "sourcesList"
            width: parent.width
            height: Math.max(0, Math.min(contentHeight, root.bodyHeight - content.belowList))
            clip: true
            spacing: 6
            boundsBehavior: Flickable.StopAtBounds
            visible: count > 0 || root.panel.unmountedRows.length > 0
            reuseItems: true
            model: root.library ? root.library.requests.roots : null

            delegate: RootRow {
                width: ListView.view.width
                library: root.library // qmllint disable unqualified
                panel: root.panel // qmllint disable unqualified
            }

            footer: Column {
                width: list.width // qmllint disable unqualified
                topPadding: list.count > 0 && root.panel.unmountedRows.length > 0 ? 6 : 0 // qmllint disable unqualified
                spacing: 6

                // Each offline entry is known by its place in the engine's
                // list of drives.
                Repeater {
                    model: KeyedList {
                        keyField: "place"
                        values: root.panel.unmountedRows // qmllint disable unqualified
                    }

                    UnmountedRow {
                        required property var modelData

                        width: parent.width
                        entry: modelData
                    }
                }

                // Folders past the most the list keeps are counted, not hidden.
                Text {
                    objectName: "rootsLeftOut"
                    visible: text.length > 0
                    width: parent.width
                    leftPadding: 4
                    text: root.panel.rootsLeftOut // qmllint disable unqualified
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Qt.rgba(1, 1, 1, 0.4)
                    font: Theme.font(true, false, false, 10.5, Theme.Regular)
                }
            }

            // While the list is taller than its room, a bar at its edge says
            // there is more.
            ScrollIndicator.vertical: MoreIndicator {
                objectName: "sourcesMore"
                overflows: list.contentHeight > list.height + 0.5
                parent: root
                x: root.width - root.padding + 2
                y: 31 + root.padding + list.y
                height: list.height
            }
        }

        Item {
            id: banner

            objectName: "newFoldersBanner"
            visible: root.panel.bannerShown
            width: parent.width
            height: Math.max(bannerText.implicitHeight, rescan.height) + 12

            OutlinedRect {
                anchors.fill: parent
                radius: 10
                color: Qt.rgba(Theme.aqua.r, Theme.aqua.g, Theme.aqua.b, 0.05)
                outlineWidth: 1
                outlineColor: Qt.rgba(Theme.aqua.r, Theme.aqua.g, Theme.aqua.b, 0.18)
            }

            Glyph {
                id: bannerIcon
                table: LibraryGlyphs

                x: 8
                anchors.verticalCenter: parent.verticalCenter
                width: 13
                height: 13
                name: "folder.badge.plus"
                color: Qt.rgba(Theme.aqua.r, Theme.aqua.g, Theme.aqua.b, 0.85)
            }

            Text {
                id: bannerText

                objectName: "newFoldersText"
                // The banner's spacing, the least flexible space and the
                // spacing again (22) before RESCAN.
                x: bannerIcon.x + bannerIcon.width + 8
                anchors.verticalCenter: parent.verticalCenter
                width: Math.max(0, rescan.x - 22 - x)
                text: root.panel.bannerText
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                color: Qt.rgba(1, 1, 1, 0.72)
                font: Theme.font(true, false, false, 11, Theme.Regular)
            }

            LibButton {
                id: rescan

                objectName: "newFoldersRescan"
                anchors.right: parent.right
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                title: "RESCAN"
                symbol: "arrow.clockwise"
                tint: Theme.aqua
                usable: !root.panel.scanning
                help: "Scan the folder that has them (new files are analysed)"
                onAction: root.library.requests.scanNewFolders()
            }
        }

        QualityLine {
            id: qualitySlot

            visible: root.panel.qualityShown
            width: parent.width
            height: implicitHeight
            library: root.library
        }

        JobBar {
            id: scanLine

            visible: root.panel.scanning
            width: parent.width
            height: implicitHeight
            library: root.library
            panel: root.panel
        }

        Text {
            id: lastScan

            objectName: "lastScanLine"
            visible: !root.panel.scanning && text !== ""
            width: parent.width
            text: root.panel.lastScanLine
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            color: Qt.rgba(Theme.pink.r, Theme.pink.g, Theme.pink.b, 0.85)
            font: Theme.font(true, false, false, 10.5, Theme.Regular)
        }
    }
}
