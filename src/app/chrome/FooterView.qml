import QtQuick
import QtQuick.Layouts
import Velmorin

// The status line along the bottom of the surface: engine and transport
// status, key, section, dropouts, latency, the sample-drive warning, the
// engine's latest log line, mock badges, the engine-too-old note and the
// master meter, between the Summon and Export plus buttons.
Item {
    id: footer

    required property var client

    // What the footer reads of features that are not part of the client
    // itself; the surface binds them to the features that own them.
    property bool reviewActive: false // listening back
    property bool mockRec: false      // the recording mock runs
    property bool mockReview: false   // the listening-back mock runs
    property string driveMessage: ""  // the sample drive is missing
    signal summonRequested   // the Summon button was tapped
    property bool motion: true

    readonly property var status: client ? client.status : null
    readonly property var statusLine: Chrome.footerStatus(!!(client && client.connected), !!(client && client.stale), reviewActive, !!(client && client.songComplete), client && client.transport ? client.transport : "", !!(client && client.running))
    readonly property int engineNote: Chrome.footerEngineNote(mockRec, !!(status && status.newFields), !!(client && client.engineHasTransport), !!(client && client.engineHasRecording))
    readonly property font rowFont: Theme.font(true, true, false, 10.5, Theme.Regular)
    readonly property color rowColor: Theme.white60

    implicitHeight: 38
    height: 38

    GlassShape {
        anchors.fill: parent
        anchors.topMargin: 4
        anchors.bottomMargin: 4
        radius: 12
        tint: "white"
        tintAmount: 0
        edge: Theme.cyan
        edgeAmount: 0.08
        shadow: false
        bodyOpacity: 0.5
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 6
        anchors.rightMargin: 6
        spacing: 14

        CornerPlus {
            objectName: "summonPlus"
            onTapped: footer.summonRequested()
            tooltip: "Summon (" + Chrome.nativeShortcut("Ctrl+K") + ")"
        }

        Row {
            spacing: 6

            Item {
                anchors.verticalCenter: parent.verticalCenter
                width: 6
                height: 6

                SoftGlow {
                    anchors.fill: statusDot
                    deviation: 2.4
                    cornerRadius: 3
                    color: Qt.rgba(statusDot.color.r, statusDot.color.g, statusDot.color.b, 0.5)
                }

                SoftGlow {
                    anchors.fill: statusDot
                    deviation: 1.2
                    cornerRadius: 3
                    color: Qt.rgba(statusDot.color.r, statusDot.color.g, statusDot.color.b, 0.9)
                }

                Rectangle {
                    id: statusDot

                    anchors.fill: parent
                    radius: 3
                    color: footer.statusLine.dot
                }
            }

            Text {
                objectName: "footerStatus"
                anchors.verticalCenter: parent.verticalCenter
                text: footer.statusLine.text
                color: footer.statusLine.textColor
                font: footer.rowFont
            }
        }

        FooterDivider {
        }

        Text {
            objectName: "footerKey"
            text: footer.status ? Chrome.footerKey(footer.status.key, footer.status.minor) : ""
            textFormat: Text.PlainText
            color: footer.rowColor
            font: footer.rowFont

            HoverHandler {
                id: keyHover
            }

            ChromeToolTip {
                hovered: keyHover.hovered
                text: "The song's key"
            }
        }

        FooterDivider {
        }

        Text {
            objectName: "footerSection"
            text: footer.status ? Chrome.footerSection(footer.status.section, footer.status.sectionStart, footer.status.sectionBars) : ""
            textFormat: Text.PlainText
            color: footer.rowColor
            font: footer.rowFont
        }

        FooterDivider {
        }

        Text {
            objectName: "footerDropouts"
            text: footer.status ? Chrome.footerDropouts(footer.status.underruns) : ""
            color: footer.status ? Chrome.footerDropoutsColor(footer.status.underruns) : footer.rowColor
            font: footer.rowFont

            HoverHandler {
                id: dropoutsHover
            }

            ChromeToolTip {
                hovered: dropoutsHover.hovered
                text: "Audio dropouts since the sound engine started"
            }
        }

        FooterDivider {
        }

        Text {
            objectName: "footerLatency"
            text: footer.status ? Chrome.footerLatency(footer.status.latencyMs) : ""
            color: footer.rowColor
            font: footer.rowFont
        }

        FooterDivider {
        }

        // After the log line, the drive message gives way (cut in the
        // middle, down to the symbol alone, the tooltip still saying it
        // all) so the badges, the meter and Export stay whole.
        Row {
            id: driveBadge

            objectName: "driveBadge"
            visible: footer.driveMessage.length > 0
            Layout.fillWidth: true
            Layout.minimumWidth: driveIcon.width + 5
            Layout.preferredWidth: Math.min(driveIcon.width + 5 + driveMessage.implicitWidth, 380)
            Layout.maximumWidth: Layout.preferredWidth
            spacing: 5

            Glyph {
                id: driveIcon

                anchors.verticalCenter: parent.verticalCenter
                width: 13
                height: 13
                name: "externaldrive.badge.exclamationmark"
                color: Qt.rgba(Theme.amber.r, Theme.amber.g, Theme.amber.b, 0.95)
            }

            Text {
                id: driveMessage

                objectName: "driveMessage"
                anchors.verticalCenter: parent.verticalCenter
                // Down to the symbol alone: with no width left the message
                // is not drawn (it would be set whole).
                visible: width >= 1
                width: Math.max(0, driveBadge.width - driveIcon.width - 5)
                text: footer.driveMessage
                textFormat: Text.PlainText
                elide: Text.ElideMiddle
                maximumLineCount: 1
                color: Qt.rgba(Theme.amber.r, Theme.amber.g, Theme.amber.b, 0.95)
                font: footer.rowFont
            }

            HoverHandler {
                id: driveHover
            }

            ChromeToolTip {
                hovered: driveHover.hovered
                text: Chrome.footerDriveTooltip(footer.driveMessage)
            }
        }

        FooterDivider {
            objectName: "driveDivider"
            visible: footer.driveMessage.length > 0
        }

        // All the width the others leave, and the first to give way: the
        // line is cut to its slot, and with no slot left it is not drawn (a
        // text with no width would be set whole, over its neighbours).
        Item {
            id: logSlot

            Layout.fillWidth: true
            Layout.minimumWidth: 0
            Layout.preferredWidth: 0
            implicitHeight: footerLog.implicitHeight

            Text {
                id: footerLog

                objectName: "footerLog"
                visible: logSlot.width >= 1
                width: logSlot.width
                text: footer.status ? footer.status.lastLog : ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                color: footer.rowColor
                font: footer.rowFont
            }
        }

        MockBadge {
            objectName: "mockReviewBadge"
            visible: footer.mockReview
            text: "MOCK REVIEW"
            fill: Theme.aqua
            tooltip: "Listening back is simulated in the app; nothing is replayed."
        }

        MockBadge {
            objectName: "mockRecBadge"
            visible: footer.engineNote === Chrome.MockRecBadge
            text: "MOCK REC"
            fill: Theme.cyan
            tooltip: "Recording is simulated in the app; nothing is recorded."
        }

        Text {
            objectName: "engineTooOld"
            visible: footer.engineNote === Chrome.NeedsNewerEngine
            text: "needs a newer sound engine"
            color: Qt.rgba(Theme.lavender.r, Theme.lavender.g, Theme.lavender.b, 0.85)
            font: footer.rowFont

            HoverHandler {
                id: noteHover
            }

            ChromeToolTip {
                hovered: noteHover.hovered
                text: "This needs a newer sound engine. Please reinstall Velmorin."
            }
        }

        MasterMeter {
            objectName: "masterMeter"
            client: footer.client
            live: Chrome.meterLive(!!(footer.client && footer.client.engineHasMixer), footer.mockRec)
            motion: footer.motion
        }

        CornerPlus {
            objectName: "exportPlus"
            onTapped: AppShell.windowState.toggleExportMenu()
            tooltip: "Export (same menu as EXPORT in the transport)"
        }
    }
}
