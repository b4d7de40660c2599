import QtQuick
import Velmorin.UI
import Velmorin.Library

// The top bar's LIBRARY button: glyph, name, shortcut and, when the library
// needs attention, a dot (cyan on a first run, amber while every folder is
// offline and nothing can play), on a glass capsule. A tap opens or closes
// the Library; the capsule is its hit area.
Item {
    id: root

    required property LibraryModel library
    readonly property bool hover: hoverHandler.hovered

    objectName: "libraryTopButton"
    implicitWidth: row.implicitWidth + 26
    implicitHeight: 26
    width: implicitWidth
    height: implicitHeight
    containmentMask: HitShape {
        shape: HitShape.Capsule
    }

    LibraryState {
        id: libraryState

        library: root.library
    }

    SoftGlow {
        hollow: true
        anchors.fill: parent
        cornerRadius: height / 2
        deviation: root.hover ? 3.2 : 2.1
        color: Qt.rgba(Theme.aqua.r, Theme.aqua.g, Theme.aqua.b, root.hover ? 0.32 : 0.12)
    }

    GlassShape {
        anchors.fill: parent
        opacity: 0.7
        tint: "white"
        tintAmount: 0
        edge: Theme.aqua
        edgeAmount: root.hover ? 0.5 : 0.26
    }

    Row {
        id: row

        anchors.centerIn: parent
        spacing: 7

        Item {
            anchors.verticalCenter: parent.verticalCenter
            width: 12
            height: 12

            SourceGlow {
                anchors.fill: glyph
                source: glyph
                deviation: 1.4
                color: Qt.rgba(Theme.aqua.r, Theme.aqua.g, Theme.aqua.b, 0.8)
            }

            Glyph {
                id: glyph
                table: LibraryGlyphs

                anchors.fill: parent
                name: "books.vertical.fill"
                color: Theme.aqua
            }
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: "LIBRARY"
            color: Qt.rgba(1, 1, 1, root.hover ? 0.98 : 0.86)
            font: Theme.trackedFont(false, false, false, 11.5, Theme.Regular, 2.4)
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: libraryState.shortcut
            color: Qt.rgba(1, 1, 1, 0.5)
            font: Theme.font(true, false, false, 9.5, Theme.Medium)
        }

        Item {
            anchors.verticalCenter: parent.verticalCenter
            visible: libraryState.attention
            width: 5
            height: 5

            SoftGlow {
                anchors.fill: parent
                cornerRadius: 2.5
                deviation: 1.05
                color: libraryState.attentionColor
            }

            Rectangle {
                objectName: "libraryAttentionDot"
                anchors.fill: parent
                radius: 2.5
                color: libraryState.attentionColor
            }
        }
    }

    HoverHandler {
        id: hoverHandler

        cursorShape: Qt.PointingHandCursor
    }

    ClickHandler {
        onTapped: root.library.toggleLibrary()
    }

    ChromeToolTip {
        objectName: "libraryTopButtonTip"
        hovered: hoverHandler.hovered
        text: libraryState.buttonHelp
    }
}
