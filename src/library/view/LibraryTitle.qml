import QtQuick
import Velmorin.UI
import Velmorin.Library

// The Library panel's title bar, 26 high: the name and its subtitle on the
// left; on the right the library's note (pink, while one is shown), the
// status dot with the summary line, the mock badge, the Esc hint and the
// close button.
Item {
    id: root

    required property LibraryModel library
    required property LibraryState panel

    implicitHeight: 26

    Row {
        id: left

        anchors.left: parent.left
        anchors.leftMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        spacing: 14

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: "LIBRARY"
            color: Qt.rgba(1, 1, 1, 0.88)
            font: Theme.trackedFont(false, false, false, 15, Theme.Regular, 5)
        }

        Text {
            objectName: "librarySubtitle"
            anchors.verticalCenter: parent.verticalCenter
            text: "your samples, as the instrument hears them"
            color: Qt.rgba(1, 1, 1, 0.4)
            font: Theme.font(true, false, false, 12, Theme.Light)
        }
    }

    Row {
        id: right

        anchors.right: parent.right
        anchors.rightMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        spacing: 14

        Text {
            // What the right group holds besides the note, with the spacing
            // after the note.
            readonly property real others: right.spacing + status.width + (badge.visible ? right.spacing + badge.width : 0) + right.spacing + escHint.width + right.spacing + closeButton.width
            // The note, or none: it fades out with its words.
            readonly property string note: root.library ? root.library.panel.note : ""

            objectName: "libraryNote"
            anchors.verticalCenter: parent.verticalCenter
            // All the room the flexible space leaves, clear of the subtitle
            // by the spacing on both sides of that space.
            width: Math.max(0, Math.min(implicitWidth, root.width - 12 - left.width - 2 * right.spacing - others))
            text: note !== "" ? note : text
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: Qt.rgba(Theme.pink.r, Theme.pink.g, Theme.pink.b, 0.9)
            font: Theme.font(true, false, false, 11, Theme.Regular)
            opacity: note !== "" ? 1 : 0
            visible: opacity > 0 && width >= 1

            Behavior on opacity  {
                NumberAnimation {
                    duration: 200
                    easing.type: Easing.OutQuad
                }
            }
        }

        Row {
            id: status

            anchors.verticalCenter: parent.verticalCenter
            spacing: 6

            Item {
                anchors.verticalCenter: parent.verticalCenter
                width: 6
                height: 6

                SoftGlow {
                    anchors.fill: parent
                    cornerRadius: 3
                    deviation: 1.1
                    color: Qt.rgba(root.panel.statusColor.r, root.panel.statusColor.g, root.panel.statusColor.b, 0.9)
                }

                Rectangle {
                    objectName: "libraryStatusDot"
                    anchors.fill: parent
                    radius: 3
                    color: root.panel.statusColor
                }
            }

            Text {
                objectName: "librarySummary"
                anchors.verticalCenter: parent.verticalCenter
                text: root.panel.summaryLine
                textFormat: Text.PlainText
                color: Qt.rgba(1, 1, 1, 0.5)
                font: Theme.font(true, true, false, 11, Theme.Regular)
            }
        }

        Item {
            id: badge

            objectName: "mockLibraryBadge"
            anchors.verticalCenter: parent.verticalCenter
            visible: root.library !== null && root.library.requests.mockLibrary
            width: badgeText.implicitWidth + 12
            height: 15

            Rectangle {
                anchors.fill: parent
                radius: height / 2
                color: Qt.rgba(Theme.violet.r, Theme.violet.g, Theme.violet.b, 0.9)
            }

            Text {
                id: badgeText

                anchors.centerIn: parent
                text: "MOCK LIBRARY"
                color: Qt.rgba(0, 0, 0, 0.8)
                font: Theme.trackedFont(true, false, false, 9.5, Theme.Bold, 0.8)
            }

            HoverHandler {
                id: badgeHover
            }

            ChromeToolTip {
                hovered: badgeHover.hovered
                text: "Answered in the app (VelmorinMockLibrary). Nothing is sent to the server."
            }
        }

        Item {
            id: escHint

            anchors.verticalCenter: parent.verticalCenter
            width: escText.implicitWidth + 14
            height: 18

            Rectangle {
                anchors.fill: parent
                radius: height / 2
                color: "transparent"
                border.width: 1
                border.color: Qt.rgba(1, 1, 1, 0.18)
            }

            Text {
                id: escText

                anchors.centerIn: parent
                text: "esc"
                color: Qt.rgba(1, 1, 1, 0.45)
                font: Theme.font(true, false, false, 10, Theme.Medium)
            }
        }

        // The circle is the button.
        Item {
            id: closeButton

            objectName: "libraryClose"
            anchors.verticalCenter: parent.verticalCenter
            width: 24
            height: 24
            containmentMask: HitShape {
                shape: HitShape.Circle
            }

            Rectangle {
                anchors.fill: parent
                radius: 12
                color: Qt.rgba(1, 1, 1, 0.06)
            }

            Glyph {
                table: LibraryGlyphs
                anchors.centerIn: parent
                width: 10
                height: 10
                name: "xmark"
                weight: 1.3
                color: Qt.rgba(1, 1, 1, 0.55)
            }

            HoverHandler {
                id: closeHover

                cursorShape: Qt.PointingHandCursor
            }

            ClickHandler {
                onTapped: root.library.closeLibrary()
            }

            ChromeToolTip {
                hovered: closeHover.hovered
                text: root.panel.closeHelp
            }
        }
    }
}
