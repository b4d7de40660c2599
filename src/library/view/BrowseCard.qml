import QtQuick
import QtQuick.Controls
import Velmorin.UI
import Velmorin.Library

// The BROWSE card: one page of the user's files under the filter. The heading
// carries the page range, a spinner while a page comes and the page arrows;
// the body the filter bar and column titles (once there are folders), the
// rows (a list that builds only the rows in view), each with its role picker
// strip while open, and the batch bar while files are ticked or corrections
// wait to reach the keys.
LibCard {
    id: root

    required property LibraryModel library

    objectName: "browseCard"
    title: "BROWSE"
    symbol: "list.bullet.rectangle"
    padding: 0

    BrowserState {
        id: browser

        library: root.library
    }

    accessory: [
        BusyDot {
            objectName: "browseSpinner"
            anchors.verticalCenter: parent.verticalCenter
            running: root.library.requests.loading
        },
        Text {
            objectName: "browseRange"
            anchors.verticalCenter: parent.verticalCenter
            text: browser.rangeText
            textFormat: Text.PlainText
            color: Qt.rgba(1, 1, 1, 0.5)
            font: Theme.font(true, true, false, 10.5, Theme.Regular)
        },
        PageArrow {
            objectName: "pageBack"
            anchors.verticalCenter: parent.verticalCenter
            symbol: "chevron.left"
            usable: browser.canBack
            onAction: root.library.turnLibraryPage(-1)
        },
        PageArrow {
            objectName: "pageForward"
            anchors.verticalCenter: parent.verticalCenter
            symbol: "chevron.right"
            usable: browser.canForward
            onAction: root.library.turnLibraryPage(1)
        }
    ]

    Item {
        id: body

        anchors.fill: parent

        Column {
            id: heading

            width: parent.width
            visible: browser.hasFolders
            height: visible ? implicitHeight : 0

            Item {
                width: parent.width
                height: 40

                FilterBar {
                    x: 10
                    y: 8
                    width: parent.width - 20
                    height: 24
                    library: root.library
                    browser: browser
                }
            }

            Rectangle {
                width: parent.width
                height: 1
                color: Qt.rgba(1, 1, 1, 0.06)
            }

            HeaderRow {
                x: 10
                width: parent.width - 20
                library: root.library
                browser: browser
            }

            Rectangle {
                width: parent.width
                height: 1
                color: Qt.rgba(1, 1, 1, 0.06)
            }
        }

        ListView {
            id: list

            objectName: "browseList"
            y: heading.height
            width: parent.width
            height: Math.max(0, parent.height - y - batch.height)
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: root.library.requests.rows
            reuseItems: true
            // Only the rows in view are made: rows made ahead cost every
            // frame of a scroll and every page turn as much as those shown,
            // and reusing one as it comes into view is quick.
            cacheBuffer: 0

            ScrollBar.vertical: ScrollBar {
                policy: ScrollBar.AsNeeded
            }

            // A new page (turned, or another filter's) is read from its top,
            // even while the wheel still moves the old one.
            Connections {
                target: root.library.requests.rows

                function onPageShown() {
                    list.positionViewAtBeginning();
                }
            }

            delegate: BrowseRow {
                width: list.width // qmllint disable unqualified
                library: root.library // qmllint disable unqualified
            }

            footer: Item {
                width: list.width // qmllint disable unqualified
                height: empty.visible ? empty.implicitHeight : 0

                Text {
                    id: empty

                    objectName: "browseEmpty"
                    width: parent.width
                    visible: text !== ""
                    topPadding: 40
                    horizontalAlignment: Text.AlignHCenter
                    text: browser.emptyText // qmllint disable unqualified
                    textFormat: Text.PlainText
                    color: Qt.rgba(1, 1, 1, 0.35)
                    font: Theme.font(true, false, false, 11.5, Theme.Regular)
                }
            }
        }

        // In front of the rows, an area redrawn whole whenever they move.
        // The software renderer keeps one dirty rectangle per moved node and
        // merges them one by one; with this whole rectangle dirty first, each
        // row's rectangle falls inside it and costs nothing. It paints
        // nothing itself.
        RedrawArea {
            objectName: "rowsRedrawArea"
            x: list.x
            y: list.y
            width: list.width
            height: list.height
            visible: GraphicsInfo.api === GraphicsInfo.Software
            revision: list.contentY
        }

        Column {
            id: batch

            anchors.bottom: parent.bottom
            width: parent.width
            visible: browser.batchShown
            height: visible ? implicitHeight : 0

            Rectangle {
                width: parent.width
                height: 1
                color: Qt.rgba(1, 1, 1, 0.06)
            }

            Item {
                width: parent.width
                height: batchBar.height + 16

                BatchBar {
                    id: batchBar

                    x: 12
                    y: 8
                    width: parent.width - 24
                    library: root.library
                    browser: browser
                }
            }
        }
    }
}
