import QtQuick
import Velmorin.UI
import Velmorin.Library

// The batch bar at the foot of the browser: while files are ticked, their
// count, the "relabel all as" strip and "clear"; otherwise how many
// corrections wait for the keys. APPLY TO THE KEYS shows while any do.
Item {
    id: root

    required property LibraryModel library
    required property BrowserState browser

    objectName: "batchBar"
    height: Math.max(33, 22)

    Row {
        id: selecting

        objectName: "batchSelecting"
        visible: root.browser.selecting
        height: parent.height
        width: parent.width - (apply.visible ? apply.width + 10 : 0)
        spacing: 10

        Text {
            id: countText

            objectName: "batchCount"
            anchors.verticalCenter: parent.verticalCenter
            text: root.browser.selectionLine
            textFormat: Text.PlainText
            color: Theme.aqua
            font: Theme.trackedFont(true, false, false, 10, Theme.Semibold, 0.8)
        }

        RoleStrip {
            objectName: "batchStrip"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, selecting.width - countText.width - clearText.width - 20)
            title: "relabel all as"
            roles: root.library.requests.libraryRoles
            onPick: role => root.library.relabelSelection(role)
        }

        Text {
            id: clearText

            objectName: "batchClear"
            anchors.verticalCenter: parent.verticalCenter
            text: "clear"
            color: Qt.rgba(1, 1, 1, 0.5)
            font: Theme.font(true, false, false, 10.5, Theme.Medium)

            ClickHandler {
                onTapped: root.library.panel.clearSelection()
            }
        }
    }

    Row {
        id: saved

        objectName: "batchSaved"
        visible: !root.browser.selecting
        height: parent.height
        // The sentence gives way to APPLY TO THE KEYS, cut at its end.
        width: parent.width - (apply.visible ? apply.width + 10 : 0)
        spacing: 8

        Glyph {
            id: savedIcon

            table: LibraryGlyphs
            anchors.verticalCenter: parent.verticalCenter
            width: 12
            height: 12
            name: "info.circle"
            color: Qt.rgba(Theme.pink.r, Theme.pink.g, Theme.pink.b, 0.8)
        }

        Text {
            objectName: "batchSentence"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(0, Math.min(implicitWidth, saved.width - savedIcon.width - saved.spacing))
            text: root.browser.savedSentence
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: Qt.rgba(1, 1, 1, 0.6)
            font: Theme.font(true, false, false, 11, Theme.Regular)
        }
    }

    LibButton {
        id: apply

        objectName: "applyToKeys"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        visible: root.browser.applyShown
        title: "APPLY TO THE KEYS"
        symbol: "arrow.triangle.2.circlepath"
        tint: Theme.aqua
        strong: true
        help: "Use your labels on the keys from the next bar"
        onAction: root.library.applyLabelsToKeys()
    }
}
