import QtQuick
import QtQuick.Controls
import Velmorin

// About Velmorin: the name, the version and build, and the credits.
Dialog {
    id: root

    modal: true
    anchors.centerIn: Overlay.overlay
    padding: 28
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    background: OutlinedRect {
        color: "#15171E"
        opacity: 0.97
        radius: 14
        outlineWidth: 1
        outlineColor: Qt.rgba(Theme.cyan.r, Theme.cyan.g, Theme.cyan.b, 0.45)
    }

    contentItem: Column {
        spacing: 8
        width: 300

        Wordmark {
            anchors.horizontalCenter: parent.horizontalCenter
            size: 28
            weight: Theme.Light
        }

        Text {
            objectName: "aboutVersion"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Version " + AppShell.versionText
            color: Qt.rgba(1, 1, 1, 0.62)
            font: Theme.font(true, false, false, 11, Theme.Regular)
        }

        Item {
            width: 1
            height: 6
        }

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Play the song instead of arranging it."
            color: Qt.rgba(1, 1, 1, 0.55)
            font: Theme.font(true, false, true, 12, Theme.Light)
            lineHeight: 15
            lineHeightMode: Text.FixedHeight
        }

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "by ZelKoR"
            color: Qt.rgba(1, 1, 1, 0.35)
            font: Theme.font(true, false, false, 11, Theme.Medium)
        }
    }
}
