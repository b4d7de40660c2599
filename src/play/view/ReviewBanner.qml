import QtQuick
import QtQuick.Layouts
import Velmorin.UI
import Velmorin.Play

// The capsule over the key row while the player listens back: where they
// are and what they can do, or, while the song returns to the end, a ring
// filling up to the bar line where it lands.
Item {
    id: banner

    property EngineClient client: null
    property ListeningBack review: null
    property alias face: bannerModel

    height: 32

    ReviewBannerModel {
        id: bannerModel

        client: banner.client
        review: banner.review
        active: banner.visible
    }

    // Shadows: a dark one 4 below, a faint aqua halo.
    SoftGlow {
        hollow: true
        anchors.fill: parent
        offsetY: 4
        deviation: 7
        cornerRadius: height / 2
        color: Qt.rgba(0, 0, 0, 0.45)
    }

    SoftGlow {
        hollow: true
        anchors.fill: parent
        deviation: 8.4
        cornerRadius: height / 2
        color: Qt.rgba(Theme.aqua.r, Theme.aqua.g, Theme.aqua.b, 0.14)
    }

    GlassShape {
        anchors.fill: parent
        radius: height / 2
        tint: "white"
        tintAmount: 0
        edge: Theme.aqua
        edgeAmount: 0.3
        shadow: false
        bodyOpacity: 0.86
    }

    Rectangle {
        anchors.fill: parent
        radius: height / 2

        gradient: Gradient {
            orientation: Gradient.Horizontal

            GradientStop {
                position: 0
                color: Qt.rgba(Theme.aqua.r, Theme.aqua.g, Theme.aqua.b, 0.1)
            }

            GradientStop {
                position: 0.5
                color: Qt.rgba(Theme.aqua.r, Theme.aqua.g, Theme.aqua.b, 0)
            }
        }
    }

    // The capsule takes the pointer: a click or the pointer beside its
    // button never reaches the map or the keys under it.
    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.ArrowCursor
        containmentMask: HitShape {
            shape: HitShape.Capsule
        }
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 6
        spacing: 12

        // Listening: the pulse dot with its glow.
        Item {
            objectName: "pulseDot"
            visible: !bannerModel.returning
            Layout.preferredWidth: 7
            Layout.preferredHeight: 7
            Layout.alignment: Qt.AlignVCenter
            opacity: 0.5 + 0.5 * bannerModel.pulse

            SoftGlow {
                anchors.fill: parent
                deviation: 2.8
                cornerRadius: 3.5
                color: Qt.rgba(Theme.aqua.r, Theme.aqua.g, Theme.aqua.b, 0.9 * bannerModel.pulse)
            }

            Rectangle {
                anchors.fill: parent
                radius: 3.5
                color: Theme.aqua
            }
        }

        Text {
            objectName: "listeningLabel"
            visible: !bannerModel.returning
            Layout.alignment: Qt.AlignVCenter
            text: bannerModel.label
            textFormat: Text.PlainText
            font: Theme.trackedFont(false, false, false, 10.5, Theme.Semibold, 1.1)
            color: Theme.aqua
        }

        Text {
            objectName: "reviewStatus"
            visible: !bannerModel.returning
            Layout.alignment: Qt.AlignVCenter
            // Its whole width, rounded up: the layout places items on whole
            // points, and a width short of the text by a fraction cuts it.
            Layout.fillWidth: true
            Layout.preferredWidth: Math.ceil(implicitWidth)
            Layout.maximumWidth: Math.ceil(implicitWidth)
            Layout.minimumWidth: 0
            text: bannerModel.status
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font: Theme.font(true, false, false, 12.5, Theme.Regular)
            color: Qt.rgba(1, 1, 1, 0.78)
        }

        Text {
            objectName: "reviewBarCounter"
            visible: !bannerModel.returning && bannerModel.barCounter.length > 0
            Layout.alignment: Qt.AlignVCenter
            text: bannerModel.barCounter
            textFormat: Text.PlainText
            font: Theme.trackedFont(true, true, false, 10.5, Theme.Medium, 0.5)
            color: Qt.rgba(1, 1, 1, 0.42)
        }

        // Returning: the ring and where it lands. The ring takes 23 x 23 in
        // the row; its picture reaches 4 further on every side, where the
        // arc's light fades out.
        Item {
            visible: bannerModel.returning
            Layout.preferredWidth: 23
            Layout.preferredHeight: 23
            Layout.alignment: Qt.AlignVCenter

            RingItem {
                objectName: "returnRing"
                anchors.fill: parent
                anchors.margins: -4
                margin: 4
                fraction: bannerModel.returnFraction
                color: Theme.aqua
                lineWidth: 2.2
                trackOpacity: 0.14
                glowWidths: [6, 3.72, 1.8]
                glowOpacities: [0.09, 0.144, 0.216]
                symbol: "arrow.uturn.forward"
                symbolSize: 7.5 * 1.35 // a 7.5 pt bold glyph
                symbolOpacity: 0.85
            }
        }

        Text {
            objectName: "returningText"
            visible: bannerModel.returning
            Layout.alignment: Qt.AlignVCenter
            Layout.fillWidth: true
            Layout.preferredWidth: Math.ceil(implicitWidth)
            Layout.maximumWidth: Math.ceil(implicitWidth)
            Layout.minimumWidth: 0
            text: bannerModel.returningText
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: Theme.font(true, false, false, 12.5, Theme.Regular)
            color: Qt.rgba(1, 1, 1, 0.85)
        }

        Item {
            Layout.fillWidth: true
            Layout.minimumWidth: 8
        }

        Item {
            id: liveTag

            objectName: "liveTag"
            Layout.alignment: Qt.AlignVCenter
            Layout.preferredWidth: liveText.implicitWidth + 18
            Layout.preferredHeight: 20
            opacity: bannerModel.liveTag ? 1 : 0
            visible: opacity > 0

            Behavior on opacity  {
                NumberAnimation {
                    duration: 200
                    easing.type: Easing.OutQuad
                }
            }

            OutlinedRect {
                anchors.fill: parent
                radius: height / 2
                color: Qt.rgba(Theme.pink.r, Theme.pink.g, Theme.pink.b, 0.12)
                outlineWidth: 1
                outlineColor: Qt.rgba(Theme.pink.r, Theme.pink.g, Theme.pink.b, 0.45)
            }

            Text {
                id: liveText

                anchors.centerIn: parent
                text: "live only · not recorded"
                font: Theme.trackedFont(true, false, false, 10.5, Theme.Semibold, 0.4)
                color: Theme.pink
            }
        }

        BannerButton {
            objectName: "backToEndButton"
            visible: !bannerModel.returning
            Layout.alignment: Qt.AlignVCenter
            title: bannerModel.buttonTitle
            filled: false
            color: Theme.aqua
            help: bannerModel.buttonHelp
            onClicked: bannerModel.exitReview()
        }
    }
}
