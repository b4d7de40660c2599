import QtQuick
import Velmorin.UI
import Velmorin.SongFiles

// "Recover the song you were playing?": shown while the song files offer an
// autosaved song back. START FRESH keeps the empty song (nothing is sent);
// RECOVER asks the engine for the copy. It slides in from the top edge and
// fades, and leaves the same way when the offer goes.
Item {
    id: root

    property SongFiles songFiles: null

    readonly property bool offered: songFiles !== null && songFiles.hasRecoverOffer
    // 0 gone, 1 in place.
    property real progress: offered ? 1 : 0
    // The last offer's line stays while the card leaves.
    property string detail: ""

    objectName: "recoverCard"
    visible: progress > 0
    implicitWidth: row.implicitWidth
    implicitHeight: card.height * progress
    width: implicitWidth
    height: implicitHeight
    clip: false

    onOfferedChanged: {
        if (offered)
            detail = songFiles.recoverDetail;
    }
    Component.onCompleted: {
        if (offered)
            detail = songFiles.recoverDetail;
    }

    Behavior on progress  {
        ResponseSpring {
            response: 0.35
            dampingFraction: 0.85
        }
    }

    SoftGlow {
        hollow: true
        anchors.fill: card
        offsetY: 8
        deviation: 5.7
        cornerRadius: card.radius
        color: Qt.rgba(0, 0, 0, 0.65)
        opacity: card.opacity
    }

    OutlinedRect {
        id: card

        y: -(1 - root.progress) * height
        opacity: root.progress
        width: row.implicitWidth
        height: row.implicitHeight
        radius: 16
        color: Qt.rgba(21 / 255, 23 / 255, 30 / 255, 0.97)
        outlineWidth: 1
        outlineColor: Qt.rgba(Theme.cyan.r, Theme.cyan.g, Theme.cyan.b, 0.45)

        // The card floats over the song map: it takes the presses and the
        // hover on itself, so that nothing reaches the map beneath.
        MouseArea {
            objectName: "recoverCardBody"
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            hoverEnabled: true
            cursorShape: Qt.ArrowCursor
            containmentMask: HitShape {
                shape: HitShape.Rounded
                radius: card.radius
            }
        }
    }

    Row {
        id: row

        y: card.y
        opacity: card.opacity
        leftPadding: 16
        rightPadding: 12
        topPadding: 12
        bottomPadding: 12
        spacing: 14

        Item {
            anchors.verticalCenter: parent.verticalCenter
            width: 22
            height: 22

            SourceGlow {
                anchors.fill: icon
                source: icon
                deviation: 2.1
                color: Qt.rgba(Theme.cyan.r, Theme.cyan.g, Theme.cyan.b, 0.6)
            }

            Glyph {
                id: icon
                table: SongFileGlyphs

                anchors.fill: parent
                name: "arrow.counterclockwise.circle.fill"
                color: Theme.cyan
            }
        }

        Column {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 3
            width: Math.min(420, Math.max(headline.implicitWidth, detailText.implicitWidth))

            Text {
                id: headline

                objectName: "recoverHeadline"
                width: parent.width
                text: root.songFiles ? root.songFiles.recoverHeadline : ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: Qt.rgba(1, 1, 1, 0.95)
                font: Theme.font(true, false, false, 14, Theme.Medium)
            }

            Text {
                id: detailText

                objectName: "recoverDetail"
                width: parent.width
                text: root.detail
                textFormat: Text.PlainText
                elide: Text.ElideMiddle
                maximumLineCount: 1
                color: Qt.rgba(1, 1, 1, 0.6)
                font: Theme.font(true, false, false, 11, Theme.Regular)
            }
        }

        Item {
            id: startFresh

            objectName: "startFreshButton"
            anchors.verticalCenter: parent.verticalCenter
            width: freshText.implicitWidth + 28
            height: 28

            SoftGlow {
                hollow: true
                anchors.fill: parent
                deviation: 4.2
                cornerRadius: height / 2
                color: Qt.rgba(Theme.cyan.r, Theme.cyan.g, Theme.cyan.b, 0.12)
            }

            GlassShape {
                anchors.fill: parent
                radius: height / 2
                tint: "white"
                tintAmount: 0
                edge: Theme.cyan
                edgeAmount: 0.26
                shadow: false
                opacity: 0.7
            }

            Text {
                id: freshText

                anchors.centerIn: parent
                text: "START FRESH"
                color: Qt.rgba(1, 1, 1, 0.75)
                font: Theme.trackedFont(false, false, false, 11, Theme.Regular, 1.6)
            }

            MouseArea {
                id: freshArea

                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                containmentMask: HitShape {
                    shape: HitShape.Capsule
                }
                onClicked: {
                    if (root.songFiles)
                        root.songFiles.startFresh();
                }
            }

            ChromeToolTip {
                hovered: freshArea.containsMouse
                text: root.songFiles ? root.songFiles.startFreshTooltip : ""
            }
        }

        Rectangle {
            id: recover

            objectName: "recoverButton"
            anchors.verticalCenter: parent.verticalCenter
            width: recoverText.implicitWidth + 32
            height: 28
            radius: 14
            color: Theme.cyan

            Text {
                id: recoverText

                anchors.centerIn: parent
                text: "RECOVER"
                color: Qt.rgba(0, 0, 0, 0.85)
                font: Theme.trackedFont(false, false, false, 11, Theme.Semibold, 1.6)
            }

            MouseArea {
                id: recoverArea

                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                containmentMask: HitShape {
                    shape: HitShape.Capsule
                }
                onClicked: {
                    if (root.songFiles)
                        root.songFiles.recoverSong();
                }
            }

            ChromeToolTip {
                hovered: recoverArea.containsMouse
                text: root.songFiles ? root.songFiles.recoverTooltip : ""
            }
        }
    }

    // Leaving, its buttons do nothing more and the map beneath stays out of
    // reach until it has gone.
    LeavingGuard {
        anchors.fill: card
        shown: root.offered
        fading: card
        containmentMask: HitShape {
            shape: HitShape.Rounded
            radius: card.radius
        }
    }
}
