import QtQuick
import Velmorin.UI
import Velmorin.Summon

// The SEED card: drop a vocal or a loop on the zone, click it to choose a
// file, or record one with REC; once there, the seed's orb (click to hear
// it), its waveform and name, the key and tempo the engine detected (click to
// use them) and the LAYER switch.
SummonCard {
    id: card

    title: "SEED"
    symbol: "waveform.badge.mic"
    section: "seed"
    padding: 10
    accessory: info.hasSeed ? removeButton : null

    readonly property SummonSeed seedState: summon ? summon.seed : null
    // What the card needs beyond its usual height: LAYER's own row, where it
    // goes under the badges.
    readonly property real rowGrowth: badges.height - 28
    readonly property bool recording: seedState !== null && seedState.recording
    // Closing the panel stops the seed; disabled while the panel slides out,
    // the orb keeps what it showed as the panel began to go.
    property bool playing: enabled ? seedState !== null && seedState.playing : playing

    SeedCardState {
        id: info

        summon: card.summon
    }

    Component {
        id: removeButton

        Item {
            objectName: "seedRemove"
            width: 18
            height: 18
            containmentMask: HitShape {
                shape: HitShape.Circle
            }

            Rectangle {
                anchors.fill: parent
                radius: 9
                color: Qt.rgba(1, 1, 1, 0.06)
            }

            Glyph {
                table: SummonGlyphs
                anchors.centerIn: parent
                width: 9
                height: 9
                name: "xmark"
                weight: 1.6
                color: Qt.rgba(1, 1, 1, 0.45)
            }

            HoverHandler {
                id: removeHover
            }

            ClickHandler {
                onTapped: card.summon.seedRequests.clearSeed() // qmllint disable unqualified
            }

            ChromeToolTip {
                hovered: removeHover.hovered
                text: "Remove the seed"
            }
        }
    }

    // Starts in the folder of the last seed chosen, else in Music.
    FileChooser {
        id: chooser

        objectName: "seedChooser"
        title: "Choose a seed: a vocal or a loop"
        mode: FileChooser.OpenFile
        folder: info.chooserFolder
        nameFilters: ["Audio files (*.wav *.wave *.aif *.aiff *.aifc *.flac *.mp3 *.ogg *.oga *.opus *.m4a)"]
        onAccepted: info.takeFile(selectedUrls[0])
    }

    Column {
        anchors.fill: parent
        spacing: 9

        Item {
            id: zone

            property bool targeted: false

            objectName: "seedZone"
            width: parent.width
            height: parent.height - badges.height - parent.spacing
            containmentMask: HitShape {
                shape: HitShape.Rounded
                radius: 11
            }

            SeedZoneFrame {
                anchors.fill: parent
                targeted: zone.targeted
            }

            HoverHandler {
                id: zoneHover
            }

            // Only the empty zone opens the file panel; REC has its own click.
            ClickHandler {
                onTapped: function (point) {
                    const onChip = chip.contains(chip.mapFromItem(zone, point.position.x, point.position.y));
                    if (!info.hasContent && !onChip)
                        chooser.open();
                }
            }

            ChromeToolTip {
                hovered: zoneHover.hovered && !chipHover.hovered && !orbHover.hovered
                text: "Drop an audio file (a vocal, a loop): its key and tempo are detected"
            }

            DropArea {
                anchors.fill: parent
                keys: ["text/uri-list"]
                containmentMask: HitShape {
                    shape: HitShape.Rounded
                    radius: 11
                }
                onEntered: function (drag) {
                    zone.targeted = drag.hasUrls;
                }
                onExited: zone.targeted = false
                onDropped: function (drop) {
                    zone.targeted = false;
                    if (drop.hasUrls && info.takeDrop(drop.urls))
                        drop.accept(Qt.CopyAction);
                }
            }

            Column {
                objectName: "seedContent"
                anchors.centerIn: parent
                width: parent.width - 24
                spacing: 4
                visible: info.hasContent

                Row {
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: 10

                    Item {
                        objectName: "seedOrb"
                        width: 38
                        height: 38
                        containmentMask: HitShape {
                            shape: HitShape.Circle
                        }
                        anchors.verticalCenter: parent.verticalCenter

                        SeedOrbFace {
                            anchors.fill: parent
                            playing: card.playing
                            recording: card.recording
                        }

                        HoverHandler {
                            id: orbHover
                        }

                        ClickHandler {
                            onTapped: card.summon.seedRequests.toggleSeedPlayback()
                        }

                        ChromeToolTip {
                            hovered: orbHover.hovered
                            text: card.playing ? "Stop" : "Hear the seed"
                        }
                    }

                    Item {
                        width: zone.width - 24 - 38 - 10
                        height: 46
                        anchors.verticalCenter: parent.verticalCenter

                        // The wave glows in its own colour, the flat line too.
                        SourceGlow {
                            objectName: "seedWaveGlow"
                            anchors.fill: wave
                            source: wave
                            revision: wave.values
                            deviation: 2
                            color: card.recording ? Qt.rgba(Theme.pink.r, Theme.pink.g, Theme.pink.b, 0.45) : Qt.rgba(Theme.aqua.r, Theme.aqua.g, Theme.aqua.b, 0.45)
                        }

                        SeedWave {
                            id: wave

                            objectName: "seedWave"
                            anchors.fill: parent
                            values: card.seedState ? card.seedState.peaks : []
                            recording: card.recording
                        }
                    }
                }

                Text {
                    objectName: "seedLabel"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    elide: Text.ElideMiddle
                    textFormat: Text.PlainText
                    text: info.label
                    font: Theme.trackedFont(true, false, false, 9.5, Theme.Medium, 0.7)
                    color: info.labelBusy ? Qt.rgba(Theme.cyan.r, Theme.cyan.g, Theme.cyan.b, 0.85) : Qt.rgba(1, 1, 1, 0.5)
                }

                Text {
                    objectName: "seedNote"
                    width: parent.width
                    visible: info.note.length > 0
                    horizontalAlignment: Text.AlignHCenter
                    elide: Text.ElideRight
                    textFormat: Text.PlainText
                    text: info.note
                    font: Theme.font(true, false, false, 8.5, Theme.Regular)
                    color: Qt.rgba(1, 1, 1, 0.62)
                }
            }

            Column {
                objectName: "seedPrompt"
                anchors.centerIn: parent
                width: parent.width - 24
                spacing: 4
                visible: !info.hasContent

                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    textFormat: Text.PlainText
                    text: "Drop a vocal"
                    font: Theme.font(true, false, false, 16, Theme.Light)
                    color: Qt.rgba(1, 1, 1, 0.5)
                }

                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    textFormat: Text.PlainText
                    text: "or a loop \u00b7 click to choose a file \u00b7 REC to hum one (8 bars)"
                    font: Theme.font(true, false, false, 10, Theme.Regular)
                    color: Qt.rgba(1, 1, 1, 0.62)
                }
            }

            // REC: always there, always clickable; pulses while recording.
            Item {
                id: chip

                property real pulse: 0

                objectName: "recChip"
                anchors.top: parent.top
                anchors.right: parent.right
                anchors.margins: 7
                width: chipRow.width + 14
                height: 18
                containmentMask: HitShape {
                    shape: HitShape.Capsule
                }

                Timer {
                    interval: 50
                    repeat: true
                    running: card.recording
                    onTriggered: chip.pulse = Math.sin(Date.now() / 1000 * 6) * 0.5 + 0.5
                    onRunningChanged: {
                        if (!running)
                            chip.pulse = 0;
                    }
                }

                OutlinedRect {
                    anchors.fill: parent
                    radius: height / 2
                    color: card.recording ? Qt.rgba(Theme.pink.r, Theme.pink.g, Theme.pink.b, 0.25 + 0.15 * chip.pulse) : Qt.rgba(0, 0, 0, 0.45)
                    outlineWidth: 1
                    outlineColor: Qt.rgba(Theme.pink.r, Theme.pink.g, Theme.pink.b, card.recording ? 0.9 : 0.4)
                }

                Row {
                    id: chipRow

                    anchors.centerIn: parent
                    spacing: 4

                    Item {
                        width: 7
                        height: 7
                        anchors.verticalCenter: parent.verticalCenter

                        SoftGlow {
                            anchors.fill: parent
                            cornerRadius: 3.5
                            deviation: card.recording ? 3 : 1
                            color: Qt.rgba(Theme.pink.r, Theme.pink.g, Theme.pink.b, card.recording ? 0.6 + 0.4 * chip.pulse : 0.4)
                        }

                        Rectangle {
                            anchors.fill: parent
                            radius: 3.5
                            color: Theme.pink
                        }
                    }

                    Text {
                        objectName: "recChipText"
                        anchors.verticalCenter: parent.verticalCenter
                        textFormat: Text.PlainText
                        text: card.recording ? "STOP" : "REC"
                        font: Theme.trackedFont(true, false, false, 8.5, Theme.Bold, 0.6)
                        color: Qt.rgba(1, 1, 1, 0.75)
                    }
                }

                HoverHandler {
                    id: chipHover
                }

                ClickHandler {
                    onTapped: card.summon.seedRequests.toggleSeedRecording()
                }

                ChromeToolTip {
                    hovered: chipHover.hovered
                    text: card.recording ? "Stop the seed recording" : "Record a seed from your input (8 bars max, no count-in)"
                }
            }
        }

        // The badges, then at least 4 points, then LAYER, all at their own
        // size; where the card is too narrow for them side by side, LAYER
        // goes under the badges at the right and the card grows by its row.
        Item {
            id: badges

            readonly property bool stacked: badgeRow.width + 4 + layer.width > width

            objectName: "seedBadges"
            width: parent.width
            height: stacked ? 28 + 4 + 28 : 28

            Row {
                id: badgeRow

                anchors.left: parent.left
                y: (28 - height) / 2
                spacing: 8

                SeedBadge {
                    objectName: "seedKeyBadge"
                    badge: info.keyBadge
                    onClicked: info.useDetectedKey()
                }

                SeedBadge {
                    objectName: "seedTempoBadge"
                    badge: info.tempoBadge
                    onClicked: info.useDetectedTempo()
                }

                Text {
                    objectName: "seedHint"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: !info.hasSeed
                    textFormat: Text.PlainText
                    text: "key and tempo are detected"
                    font: Theme.font(true, false, false, 10, Theme.Regular)
                    color: Qt.rgba(1, 1, 1, 0.62)
                }
            }

            SeedLayerToggle {
                id: layer

                objectName: "seedLayer"
                anchors.right: parent.right
                y: parent.height - 28 + (28 - height) / 2
                on: info.layerOn
                enabled: info.hasSeed
                onToggled: card.summon.seedRequests.toggleSeedLayer()
            }
        }
    }
}
