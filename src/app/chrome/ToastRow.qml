import QtQuick
import Velmorin
import Velmorin.UI
import Velmorin.Play

// One toast: kind icon, title, optional detail, Reveal for exports, close.
Item {
    id: row

    required property var client
    required property var toastId
    required property var kind
    required property string title
    required property string detail
    required property string path
    required property bool hasPath
    required property bool folder

    readonly property var style: Chrome.toastStyle(kind)

    // The client's link to the engine (Features.link), which shows files.
    property ClientLink link: null

    // Reveal asks the link to show the exported file (or its folder).
    function revealed() {
        if (link)
            link.reveal(hasPath ? path : null, folder);
    }

    readonly property color kindColor: style.color

    implicitWidth: content.implicitWidth + 16 + 10
    implicitHeight: Chrome.toastRowHeight(detail)
    width: implicitWidth
    height: implicitHeight

    // Shadow and the kind's glow behind the capsule.
    SoftGlow {
        hollow: true
        anchors.fill: capsule
        offsetY: 8
        deviation: 5.7
        cornerRadius: capsule.radius
        color: Qt.rgba(0, 0, 0, 0.65)
    }

    SoftGlow {
        hollow: true
        anchors.fill: capsule
        deviation: 4.5
        cornerRadius: capsule.radius
        color: Qt.rgba(row.kindColor.r, row.kindColor.g, row.kindColor.b, 0.18)
    }

    OutlinedRect {
        id: capsule

        anchors.fill: parent
        radius: height / 2
        color: Qt.rgba(21 / 255, 23 / 255, 30 / 255, 0.96)
        outlineWidth: 1
        outlineColor: Qt.rgba(row.kindColor.r, row.kindColor.g, row.kindColor.b, 0.45)
    }

    // The row floats over the song map: it takes the presses and the hover
    // on its capsule itself, so that nothing reaches the map beneath, and
    // does nothing with them.
    MouseArea {
        objectName: "toastBody"
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        hoverEnabled: true
        cursorShape: Qt.ArrowCursor
        containmentMask: HitShape {
            shape: HitShape.Capsule
        }
    }

    Row {
        id: content

        x: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 12

        Item {
            width: 16
            height: 16
            anchors.verticalCenter: parent.verticalCenter

            SourceGlow {
                anchors.fill: icon
                source: icon
                revision: row.style.icon
                deviation: 1.8
                color: Qt.rgba(row.kindColor.r, row.kindColor.g, row.kindColor.b, 0.7)
            }

            Glyph {
                id: icon

                anchors.fill: parent
                name: row.style.icon
                color: row.kindColor
                weight: 1.3
            }
        }

        Column {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2

            Text {
                objectName: "toastTitle"
                text: row.title
                textFormat: Text.PlainText
                maximumLineCount: 1
                color: Qt.rgba(1, 1, 1, 0.92)
                font: Theme.font(false, true, false, 13, Theme.Medium)
            }

            Text {
                objectName: "toastDetail"
                visible: row.detail.length > 0
                width: Math.min(implicitWidth, 520)
                text: row.detail
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                color: Qt.rgba(1, 1, 1, 0.55)
                font: Theme.font(true, false, false, 11, Theme.Regular)
            }
        }

        Rectangle {
            objectName: "toastReveal"
            visible: row.style.reveal
            anchors.verticalCenter: parent.verticalCenter
            width: revealLabel.implicitWidth + 24
            height: 24
            radius: 12
            color: Theme.teal

            Text {
                id: revealLabel

                anchors.centerIn: parent
                text: "Reveal"
                color: Qt.rgba(0, 0, 0, 0.85)
                font: Theme.font(true, false, false, 11.5, Theme.Semibold)
            }

            MouseArea {
                id: revealArea

                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                containmentMask: HitShape {
                    shape: HitShape.Capsule
                }
                onClicked: row.revealed()
            }

            ChromeToolTip {
                hovered: revealArea.containsMouse
                text: Chrome.revealTooltip(row.folder)
            }
        }

        Item {
            objectName: "toastClose"
            anchors.verticalCenter: parent.verticalCenter
            width: 20
            height: 20

            Glyph {
                anchors.centerIn: parent
                width: 10
                height: 10
                name: "xmark"
                color: Qt.rgba(1, 1, 1, 0.45)
                weight: 1.3
            }

            MouseArea {
                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: row.client.dismissToast(row.toastId)
            }
        }
    }
}
