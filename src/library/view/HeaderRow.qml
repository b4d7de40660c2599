import QtQuick
import Velmorin.UI
import Velmorin.Library

// The column titles over the browser's rows, in the rows' widths. A sortable
// title sorts by its column: ascending, then descending, then ascending
// again; the active one is aqua with its chevron.
Item {
    id: root

    required property LibraryModel library
    required property BrowserState browser

    objectName: "headerRow"
    height: 24

    component Title: Item {
        id: title

        required property LibraryModel library
        required property BrowserState browser
        property string text: ""
        property string sortKey: ""
        // `sort` is read first, so that every title follows each change.
        readonly property string sort: title.browser.sort
        readonly property bool on: sort !== "" && sortKey !== "" && title.browser.sortActive(sortKey)

        height: parent.height

        // The title and its chevron: only what is drawn answers the
        // pointer, not the rest of the column.
        Row {
            objectName: "sortFace"
            anchors.verticalCenter: parent.verticalCenter
            spacing: 3

            Text {
                id: word

                anchors.verticalCenter: parent.verticalCenter
                text: title.text
                color: title.on ? Qt.rgba(Theme.aqua.r, Theme.aqua.g, Theme.aqua.b, 0.9) : Qt.rgba(1, 1, 1, 0.4)
                font: Theme.trackedFont(true, false, false, 9, Theme.Medium, 0.7)
            }

            Glyph {
                table: LibraryGlyphs
                objectName: "sortChevron"
                anchors.verticalCenter: parent.verticalCenter
                visible: title.on
                width: 7
                height: 7
                weight: 1.4
                name: title.sort !== "" && title.browser.sortDescending() ? "chevron.down" : "chevron.up"
                color: word.color
            }

            HoverHandler {
                id: titleHover

                enabled: title.sortKey !== ""
                cursorShape: Qt.PointingHandCursor
            }

            ClickHandler {
                enabled: title.sortKey !== ""
                onTapped: title.library.toggleSort(title.sortKey)
            }

            ChromeToolTip {
                hovered: title.sortKey !== "" && titleHover.hovered
                text: "Sort"
            }
        }
    }

    Row {
        x: 4
        width: parent.width - 8
        height: parent.height
        spacing: 8

        Item {
            width: 20
            height: 1
        }

        Item {
            width: 24
            height: 1
        }

        Title {
            library: root.library
            browser: root.browser
            objectName: "sortName"
            width: parent.width - 20 - 24 - 104 - 70 - 70 - 36 - 112 - 7 * 8
            text: "NAME \u00b7 PACK"
            sortKey: "name"
        }

        Title {
            library: root.library
            browser: root.browser
            objectName: "sortRole"
            width: 104
            text: "ROLE"
            sortKey: "role"
        }

        Title {
            library: root.library
            browser: root.browser
            objectName: "sortKey"
            width: 70
            text: "KEY"
            sortKey: "key"
        }

        Title {
            library: root.library
            browser: root.browser
            objectName: "sortBpm"
            width: 70
            text: "BPM"
            sortKey: "bpm"
        }

        Title {
            library: root.library
            browser: root.browser
            objectName: "sortBars"
            width: 36
            text: "BARS"
        }

        Title {
            library: root.library
            browser: root.browser
            objectName: "sortConf"
            width: 112
            text: "HEARD FROM"
            sortKey: "conf"
        }
    }
}
