import QtQuick
import Velmorin.UI
import Velmorin.Play

// One lit key: its glow, glass face and tints, the label with its glow, the
// reason, the lane-stack diagram, the key number or (armed) the countdown
// ring, the wash of colour when its press counter changes, and the branch
// card while a branch from it waits for confirmation. `info` is the key's
// map from the row's model.
Item {
    id: key

    property int index: 0
    property var info: ({})
    property int hit: 0
    property EngineClient client: null
    property bool motion: true
    // 0 for the key's own colours, up to 1 for greys (a finished song).
    property real desaturation: 0

    readonly property bool hasOption: info.hasOption === true
    readonly property color keyColor: Theme.desaturated(info.color !== undefined ? info.color : Theme.moveColor("hold"), desaturation)
    readonly property bool armed: info.armed === true
    readonly property int confirm: info.confirm !== undefined ? info.confirm : -1
    property alias motionState: motionState
    readonly property bool hovered: mouse.containsMouse

    // A click on a key that has an option.
    signal pressed
    // The branch card's buttons.
    signal branchRequested
    signal cancelRequested

    KeyMotion {
        id: motionState

        client: key.client
        hit: key.hit
        hovered: mouse.containsMouse
        armed: key.armed
        lit: key.hasOption
        motion: key.motion
    }

    MouseArea {
        id: mouse

        anchors.fill: parent
        hoverEnabled: true
        cursorShape: key.hasOption ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: {
            if (key.hasOption)
                key.pressed();
        }
    }

    Item {
        id: body

        anchors.fill: parent
        scale: motionState.scale
        opacity: key.hasOption ? 1 : 0.25

        KeyGlowItem {
            objectName: "keyGlow"
            x: -14
            y: -14
            width: parent.width + 28
            height: parent.height + 28
            color: key.keyColor
            armed: key.armed
            hasOption: key.hasOption
            visible: key.hasOption
            opacity: motionState.glowLevel
        }

        KeyFaceItem {
            anchors.fill: parent
            color: key.keyColor
            hasOption: key.hasOption
            armed: key.armed
        }

        Item {
            id: column

            // Short of height the column is drawn smaller, all of it alike.
            readonly property real room: Math.max(body.height - 24, 0)
            readonly property real contentScale: KeyGeometry.columnScale(room, label.height, reason.height, key.hasOption ? 46 : 0)
            readonly property var place: KeyGeometry.column(height, label.height, reason.height, key.hasOption ? 46 : 0)

            x: 14
            y: 14
            width: Math.max(body.width - 28, 0) / contentScale
            height: room / contentScale
            scale: contentScale
            transformOrigin: Item.TopLeft
            // The branch card takes the key's place as it comes in.
            opacity: 1 - confirmCard.opacity

            SourceGlow {
                anchors.fill: label
                source: label
                revision: label.text
                deviation: 3
                color: Qt.rgba(key.keyColor.r, key.keyColor.g, key.keyColor.b, 0.75)
            }

            Text {
                id: label

                objectName: "keyLabel"
                y: column.place.labelY
                width: column.width
                height: implicitHeight
                text: key.info.label !== undefined ? key.info.label : "\u2026"
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
                fontSizeMode: Text.HorizontalFit
                minimumPointSize: font.pointSize / 2
                font: Theme.trackedFont(false, false, false, 20, Theme.Regular, 1.4)
                color: Qt.rgba(1, 1, 1, 0.97)
            }

            Text {
                id: reason

                objectName: "keyReason"
                y: column.place.reasonY
                width: column.width
                text: key.info.why !== undefined ? key.info.why : ""
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
                maximumLineCount: 1
                font: Theme.font(true, false, false, 10.5, Theme.Regular)
                color: Qt.rgba(1, 1, 1, 0.7)
            }

            // 46 tall in the column; drawn at the size it shows.
            StackDiagramItem {
                objectName: "stackDiagram"
                y: column.place.diagramY
                width: column.width * column.contentScale
                height: 46 * column.contentScale
                scale: 1 / column.contentScale
                transformOrigin: Item.TopLeft
                drawScale: column.contentScale
                visible: key.hasOption
                color: key.keyColor
                stackAfter: key.info.stackAfter !== undefined ? key.info.stackAfter : []
                newLanes: key.info.newLanes !== undefined ? key.info.newLanes : []
                goneLanes: key.info.goneLanes !== undefined ? key.info.goneLanes : []
            }
        }

        Text {
            objectName: "keyNumber"
            anchors.top: parent.top
            anchors.topMargin: 12
            anchors.right: parent.right
            anchors.rightMargin: 14
            visible: !key.armed
            opacity: column.opacity
            scale: column.contentScale
            transformOrigin: Item.TopRight
            text: String(key.index + 1)
            textFormat: Text.PlainText
            font: Theme.font(false, true, false, 11, Theme.Medium)
            color: Qt.rgba(1, 1, 1, 0.42)
        }

        // The ring is 28 across with 10 around it; its item leaves 6 more
        // for the glow, which the pointer passes through: the ring's tooltip
        // answers on its 28-point square only.
        CountdownRingItem {
            id: ring

            objectName: "countdownRing"
            x: parent.width - 10 - 28 - 6
            y: 10 - 6
            width: 40
            height: 40
            containmentMask: HitShape {
                shape: HitShape.Rectangle
                inset: 6
            }
            visible: key.armed
            opacity: column.opacity
            // On a short key the corner shrinks with the column.
            scale: column.contentScale
            transformOrigin: Item.TopRight
            client: key.client
            color: Theme.desaturated(Theme.cyan, key.desaturation)
            motion: key.motion

            HoverHandler {
                id: ringHover
            }

            ChromeToolTip {
                hovered: ringHover.hovered
                text: ring.tooltip
            }
        }

        // The wash of a press adds light: nothing under it ever darkens.
        PlusLighter {
            objectName: "colourFlash"
            anchors.fill: parent
            radius: 14
            color: key.keyColor
            opacity: 0.45 * motionState.flash
            visible: opacity > 0
        }

        PlusLighter {
            objectName: "whiteFlash"
            anchors.fill: parent
            radius: 14
            color: "white"
            opacity: 0.22 * motionState.flash
            visible: opacity > 0
        }

        KeyBranchConfirm {
            id: confirmCard

            objectName: "keyBranchConfirm"
            anchors.fill: parent
            index: key.index
            // Answered, it fades out with what it said.
            discards: key.confirm >= 0 ? key.confirm : discards
            // It keeps the pointer until it has faded out: a double click on
            // Branch or Cancel ends with the card, not on the key under it.
            // Answered, its buttons do nothing more.
            opacity: key.confirm >= 0 ? 1 : 0
            visible: opacity > 0
            onBranch: {
                if (key.confirm >= 0)
                    key.branchRequested();
            }
            onCancel: {
                if (key.confirm >= 0)
                    key.cancelRequested();
            }

            Behavior on opacity  {
                NumberAnimation {
                    duration: 180
                    easing.type: Easing.OutQuad
                }
            }
        }
    }

    ChromeToolTip {
        hovered: mouse.containsMouse && key.confirm < 0 && !ringHover.hovered
        text: key.info.tooltip !== undefined ? key.info.tooltip : ""
    }
}
