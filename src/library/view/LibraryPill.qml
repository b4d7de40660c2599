import QtQuick
import Velmorin.UI
import Velmorin.Library

// The top bar's scan pill, shown while a scan runs and the Library is
// closed: a progress ring (faint, without an arc, until the scan knows its
// total) and the scan's progress. A tap opens the Library; the capsule is its
// hit area.
Item {
    id: root

    required property LibraryModel library
    property bool motion: true
    readonly property bool hover: hoverHandler.hovered
    readonly property bool shown: libraryState.pillShown

    objectName: "libraryPill"
    implicitWidth: row.implicitWidth + 20
    implicitHeight: 22
    // No room in the top bar while hidden.
    width: visible ? implicitWidth : 0
    height: implicitHeight
    containmentMask: HitShape {
        shape: HitShape.Capsule
    }
    opacity: shown ? 1 : 0
    visible: opacity > 0

    Behavior on opacity  {
        NumberAnimation {
            duration: 200
            easing.type: Easing.OutQuad
        }
    }

    LibraryState {
        id: libraryState

        library: root.library
    }

    OutlinedRect {
        anchors.fill: parent
        radius: height / 2
        color: Qt.rgba(0x0D / 255, 0x14 / 255, 0x30 / 255, 0.9)
        outlineWidth: 1
        outlineColor: Qt.rgba(Theme.aqua.r, Theme.aqua.g, Theme.aqua.b, root.hover ? 0.6 : 0.3)
    }

    Row {
        id: row

        anchors.centerIn: parent
        spacing: 8

        Item {
            anchors.verticalCenter: parent.verticalCenter
            width: 12
            height: 12

            SourceGlow {
                anchors.fill: ring
                source: ring
                revision: Math.round(ring.fraction * 100) + (ring.indeterminate ? 1000 : 0)
                deviation: 1.05
                color: Qt.rgba(Theme.aqua.r, Theme.aqua.g, Theme.aqua.b, 0.6)
            }

            ScanRing {
                id: ring

                objectName: "libraryPillRing"
                anchors.fill: parent
                // Leaving, the pill keeps what it showed.
                indeterminate: root.shown ? libraryState.jobIndeterminate : indeterminate
                fraction: root.shown ? libraryState.jobFraction : fraction
                trackColor: Qt.rgba(1, 1, 1, 0.12)
                arcColor: Theme.aqua

                Behavior on fraction  {
                    enabled: root.motion && root.shown

                    NumberAnimation {
                        duration: 300
                        easing.type: Easing.OutQuad
                    }
                }
            }
        }

        Text {
            objectName: "libraryPillText"
            anchors.verticalCenter: parent.verticalCenter
            text: root.shown ? libraryState.pillText : text
            textFormat: Text.PlainText
            color: Qt.rgba(1, 1, 1, root.hover ? 0.9 : 0.7)
            font: Theme.trackedFont(true, true, false, 10.5, Theme.Medium, 0.3)
        }
    }

    HoverHandler {
        id: hoverHandler

        enabled: root.shown
        cursorShape: Qt.PointingHandCursor
    }

    ClickHandler {
        enabled: root.shown
        onTapped: root.library.openLibrary()
    }

    ChromeToolTip {
        hovered: hoverHandler.hovered
        text: "A scan is running; the keys keep playing what is already ready. Click to open the Library."
    }

    // Leaving, it opens nothing and the top bar beneath stays out of reach
    // until it has faded out.
    LeavingGuard {
        shown: root.shown
        containmentMask: HitShape {
            shape: HitShape.Capsule
        }
    }
}
