import QtQuick
import QtQuick.Layouts
import Velmorin
import Velmorin.UI
import Velmorin.Play
import Velmorin.SongMap
import Velmorin.Lanes
import Velmorin.SongFiles
import Velmorin.Library
import Velmorin.Summon

// The live instrument: one column of top bar, overview strip, song map, key
// row, lane row (lanes, transport, knobs over pads) and footer; the recover
// card and the toasts float over its top edge; the input and export popover
// layers lie over everything. Each slot below is filled by the view of its
// subsystem; the slot sizes are the surface's.
Item {
    id: root

    property EngineClient client: null
    // The typed features (app::Features): each slot's view takes its own.
    property Features features: null
    property bool motion: true
    // Rendered to an image: the lanes without their scroll view.
    property bool offscreen: false
    // A panel (SUMMON, the Library) lies over everything below the top bar:
    // what it hides keeps its state but stops moving, so its frames cost
    // nothing. The top bar stays live.
    property bool covered: false
    // Where the toasts show while a panel lies over the surface: a layer
    // above the panels, with the surface's own origin; null while none does.
    property Item raisedNotices: null
    readonly property bool motionBelow: motion && !covered

    readonly property bool compact: SurfaceLayout.compactTopBar(width)
    readonly property int laneCount: client !== null && client.lanes ? client.lanes.count : 0 // qmllint disable type
    readonly property real extraLaneHeight: SurfaceLayout.extraLaneHeight(height, laneCount)
    readonly property real laneRowWidth: width - 60
    readonly property real knobColumnWidth: SurfaceLayout.knobColumnWidth(laneRowWidth)

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        // 1. Top bar, 44 high; compact below 1320 pt.
        Item {
            id: topBarSlot

            objectName: "topBarSlot"
            Layout.fillWidth: true
            Layout.preferredHeight: 44
            Layout.minimumHeight: 44

            TopBar {
                anchors.fill: parent
                client: root.client
                compact: root.compact

                // The features, reached from inside the top bar's components.
                summonButton: Component {
                    SummonTopButton {
                        summon: root.features ? root.features.summon : null // qmllint disable unqualified
                    }
                }

                titleChip: Component {
                    SongTitleChip {
                        songFiles: root.features ? root.features.songFiles : null // qmllint disable unqualified
                    }
                }

                libraryButton: Component {
                    LibraryTopButton {
                        library: root.features ? root.features.library : null // qmllint disable unqualified
                    }
                }

                libraryPill: Component {
                    LibraryPill {
                        library: root.features ? root.features.library : null // qmllint disable unqualified
                        motion: root.motion // qmllint disable unqualified
                    }
                }
            }
        }

        // 2. Overview strip, 38 high.
        Item {
            id: overviewSlot

            objectName: "overviewSlot"
            Layout.fillWidth: true
            Layout.preferredHeight: 38
            Layout.minimumHeight: 38

            OverviewStrip {
                anchors.fill: parent
                client: root.client
                motion: root.motionBelow
            }
        }

        // 3. Song map: at least 170 high, takes what is left.
        Item {
            id: songMapSlot

            objectName: "songMapSlot"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumHeight: 170

            SongMapView {
                anchors.fill: parent
                client: root.client
                review: root.features ? root.features.review : null
                drafts: root.features ? root.features.drafts : null
                summon: root.features ? root.features.summon : null
                motion: root.motionBelow
            }
        }

        Rectangle {
            objectName: "mapDivider"
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            Layout.minimumHeight: 1
            color: Theme.white07
        }

        // 5. Key row: 30 left and right, 14 above, 16 below; its height is
        // the key row's own.
        Item {
            objectName: "keyRowBand"
            Layout.fillWidth: true
            Layout.preferredHeight: keyRowSlot.implicitHeight + 30
            Layout.minimumHeight: keyRowSlot.implicitHeight + 30

            Item {
                id: keyRowSlot

                objectName: "keyRowSlot"
                x: 30
                y: 14
                width: parent.width - 60
                implicitHeight: childrenRect.height
                height: implicitHeight

                KeyRowView {
                    width: parent.width
                    maxHeight: SurfaceLayout.keyRowRoom(root.height, laneRow.height)
                    client: root.client
                    link: root.features ? root.features.link : null
                    review: root.features ? root.features.review : null
                    motion: root.motionBelow
                }
            }
        }

        Rectangle {
            objectName: "keyRowDivider"
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            Layout.minimumHeight: 1
            color: Theme.white07
        }

        // 7. Lane row: 262 + E high, 16 above, 30 left and right.
        Item {
            objectName: "laneRowBand"
            Layout.fillWidth: true
            Layout.preferredHeight: 16 + laneRow.height
            Layout.minimumHeight: 16 + laneRow.height

            Item {
                id: laneRow

                objectName: "laneRow"
                x: 30
                y: 16
                width: root.laneRowWidth
                height: 262 + root.extraLaneHeight

                Behavior on height  {
                    NumberAnimation {
                        duration: 250
                        easing.type: Easing.InOutQuad
                    }
                }

                // Lanes: what the transport and the knob column leave, 12
                // above.
                Item {
                    id: lanesSlot

                    objectName: "lanesSlot"
                    x: 0
                    y: 12
                    width: laneRow.width - 26 - transportSlot.width - 26 - knobColumn.width
                    height: laneRow.height - 12

                    LanesView {
                        id: lanesView

                        anchors.fill: parent
                        client: root.client
                        mixer: root.features ? root.features.mixer : null
                        recorder: root.features ? root.features.recorder : null
                        devices: root.features ? root.features.devices : null
                        vocalSpace: root.features ? root.features.vocalSpace : null
                        motion: root.motionBelow
                        offscreen: root.offscreen
                        barsBadge: Component {
                            BarsBadge {
                            }
                        }
                        atmosCaption: Component {
                            AtmosLaneCaption {
                                atmos: root.features ? root.features.atmos.atmos : undefined // qmllint disable unqualified
                            }
                        }
                    }
                }

                Item {
                    id: transportSlot

                    objectName: "transportSlot"
                    x: lanesSlot.width + 26
                    width: 370
                    height: laneRow.height

                    TransportView {
                        id: transportView

                        anchors.fill: parent
                        client: root.client
                        link: root.features ? root.features.link : null
                        review: root.features ? root.features.review : null
                        atmos: root.features ? root.features.atmos : null
                        recorder: root.features ? root.features.recorder : null
                        vocalSpacePresent: root.features !== null && root.features.vocalSpace !== null && root.features.vocalSpace.present
                        vocalSpaceChip: Component {
                            // qmllint disable unqualified
                            VocalSpaceChip {
                                vocalSpace: root.features ? root.features.vocalSpace : null
                                stacked: true
                            }
                            // qmllint enable unqualified
                        }
                        motion: root.motionBelow
                        exportMenuOpen: AppShell.windowState.exportMenuOpen
                        onExportMenuToggled: AppShell.windowState.toggleExportMenu()
                    }
                }

                // Knobs over pads, 14 apart; the pads 6 in from each side.
                Column {
                    id: knobColumn

                    objectName: "knobColumn"
                    x: transportSlot.x + transportSlot.width + 26
                    width: root.knobColumnWidth
                    spacing: 14

                    Item {
                        id: knobsSlot

                        objectName: "knobsSlot"
                        width: knobColumn.width
                        implicitHeight: childrenRect.height
                        height: implicitHeight

                        KnobsView {
                            width: parent.width
                            client: root.client
                            link: root.features ? root.features.link : null
                            motion: root.motionBelow
                        }
                    }

                    Item {
                        id: padsSlot

                        objectName: "padsSlot"
                        x: 6
                        width: knobColumn.width - 12
                        implicitHeight: childrenRect.height
                        height: implicitHeight

                        PadsView {
                            width: parent.width
                            client: root.client
                            link: root.features ? root.features.link : null
                            motion: root.motionBelow
                        }
                    }
                }
            }
        }

        // 8. Footer: 14 left and right, 38 high.
        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: 38
            Layout.minimumHeight: 38

            Item {
                id: footerSlot

                objectName: "footerSlot"
                x: 14
                width: parent.width - 28
                height: 38

                FooterView {
                    anchors.fill: parent
                    client: root.client
                    motion: root.motionBelow
                    reviewActive: root.features !== null && root.features.review.review.active
                    mockReview: root.features !== null && root.features.review.mockPresent
                    mockRec: root.features !== null && root.features.recorder.mockPresent
                    driveMessage: root.features !== null ? root.features.library.requests.driveMessage : ""
                    onSummonRequested: {
                        const summon = root.features ? root.features.summon : null;
                        if (!summon)
                            return;
                        if (summon.conversation.open)
                            summon.closeSummon(false);
                        else
                            summon.openSummon();
                    }
                }
            }
        }
    }

    // Over the top edge: the recover card, then the toasts, 8 apart, 50
    // below the window's top, each centred on the column's middle.
    Column {
        id: noticeColumn

        objectName: "noticeColumn"
        anchors.horizontalCenter: parent.horizontalCenter
        y: 50
        spacing: 8

        Item {
            id: recoverCardSlot

            objectName: "recoverCardSlot"
            x: (noticeColumn.width - width) / 2
            implicitWidth: childrenRect.width
            implicitHeight: childrenRect.height
            width: implicitWidth
            height: implicitHeight

            RecoverCard {
                songFiles: root.features ? root.features.songFiles : null
            }
        }

        Item {
            id: toastSlot

            objectName: "toastSlot"
            x: (noticeColumn.width - width) / 2
            implicitWidth: toastView.width
            implicitHeight: toastView.height
            width: implicitWidth
            height: implicitHeight

            ToastView {
                id: toastView

                // Raised above a panel that covers the surface, at the same
                // place.
                parent: root.raisedNotices ?? toastSlot
                x: parent === toastSlot ? 0 : noticeColumn.x + toastSlot.x
                y: parent === toastSlot ? 0 : noticeColumn.y + toastSlot.y
                client: root.client
                link: root.features ? root.features.link : null
            }
        }
    }

    // The audio-input popover and the export menu, placed by their layers
    // under the anchors the lanes view and the transport publish.
    Item {
        id: inputPopoverSlot

        objectName: "inputPopoverSlot"
        anchors.fill: parent

        InputPopoverLayer {
            anchors.fill: parent
            client: root.client
            recorder: lanesView.recorder
            devices: lanesView.devices
            anchorItem: lanesView.youHeader
        }
    }

    Item {
        id: exportMenuSlot

        objectName: "exportMenuSlot"
        anchors.fill: parent

        // Opens under the transport's EXPORT button.
        ExportMenuLayer {
            anchors.fill: parent
            client: root.client
            link: root.features ? root.features.link : null
            open: AppShell.windowState.exportMenuOpen
            anchorItem: transportView.exportAnchor
            onCloseRequested: AppShell.windowState.exportMenuOpen = false
        }
    }
}
