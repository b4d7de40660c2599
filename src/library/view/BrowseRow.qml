import QtQuick
import Velmorin.UI
import Velmorin.Library

// One file of the browser: tick, play, name and pack, role chip, key and
// tempo cells, bars and readiness, 38 high; under it, while its picker is
// open, the "relabel as" strip. A tap anywhere without a control of its own
// plays the file once (again to stop).
Item {
    id: root

    required property LibraryModel library
    required property int index
    required property var fileId
    required property string name
    required property string packName
    required property string durationText
    required property bool missing
    required property bool offline
    required property var role
    required property string chipRole
    required property string chipText
    required property string chipHelp
    required property var roleTag
    required property var key
    required property string keyText
    required property var keyTag
    required property var bpm
    required property string tempoText
    required property var bpmTag
    required property var bars
    required property string barsText
    required property bool you
    required property var evidenceTags
    required property string overrideSummary
    required property string stateTone
    required property string stateText

    // A list's JavaScript methods are unknown to the linter (Qt 6.4).
    readonly property bool selected: library.panel.selection.indexOf(fileId) >= 0 // qmllint disable type
    readonly property bool playing: {
        const engine = library.requests.auditioning;
        if (engine !== undefined && engine !== null)
            return engine === fileId;
        const local = library.panel.auditionLocal;
        return local !== undefined && local !== null && local === fileId;
    }
    readonly property bool pickerOpen: library.panel.pickerFor !== undefined && library.panel.pickerFor === fileId
    readonly property bool hovered: rowHover.hovered
    // Over one of its controls (the tick, the role chip, the key and tempo
    // values, the state's badge, button and dot) that control's help shows
    // alone; the row's shows everywhere else on it.
    readonly property bool controlHovered: tickHover.hovered || roleChip.hovered || keyCell.hovered || bpmCell.hovered || stateCell.hovered

    objectName: "browseRow"
    height: 38 + (pickerOpen ? 33 + 8 : 0)
    // Over the rows below while its strip fades out above them.
    z: stripGuard.leaving ? 1 : 0
    // Put aside when its file leaves the page, it acts on no press that
    // began before it came back showing another file.
    enabled: !aside.on
    ListView.onPooled: aside.pooled()
    ListView.onReused: aside.reused()

    Behavior on height  {
        NumberAnimation {
            duration: 150
            easing.type: Easing.OutQuad
        }
    }

    PressAside {
        id: aside
    }

    Item {
        id: line

        objectName: "browseRowLine"
        x: 10
        width: parent.width - 20
        height: 38

        Rectangle {
            anchors.fill: parent
            radius: 8
            color: root.playing ? Qt.rgba(Theme.aqua.r, Theme.aqua.g, Theme.aqua.b, 0.09) : root.selected ? Qt.rgba(Theme.aqua.r, Theme.aqua.g, Theme.aqua.b, 0.05) : Qt.rgba(1, 1, 1, root.hovered ? 0.045 : 0)
        }

        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: Qt.rgba(1, 1, 1, 0.035)
        }

        HoverHandler {
            id: rowHover
        }

        ClickHandler {
            objectName: "rowTap"
            // It follows the press passively, which a row turned off does
            // not stop: it asks the row.
            onTapped: {
                if (root.enabled)
                    root.library.auditionFile(root.fileId);
            }
        }

        RowTip {
            hovered: rowHover.hovered && !root.controlHovered
            text: root.playing ? "Playing once at \u22126 dB. Click again to stop." : "Click to hear it once (the song is not touched)"
        }

        Row {
            id: cells

            x: 4
            width: parent.width - 8
            height: parent.height
            spacing: 8

            Item {
                objectName: "rowTick"
                width: 20
                height: 30
                anchors.verticalCenter: parent.verticalCenter

                Glyph {
                    table: LibraryGlyphs
                    anchors.centerIn: parent
                    width: 13
                    height: 13
                    name: root.selected ? "checkmark.circle.fill" : "circle"
                    color: root.selected ? Theme.aqua : Qt.rgba(1, 1, 1, root.hovered ? 0.4 : 0.16)
                }

                ClickHandler {
                    gesturePolicy: TapHandler.ReleaseWithinBounds
                    onTapped: root.library.panel.toggleSelected(root.fileId)
                }

                HoverHandler {
                    id: tickHover
                }

                RowTip {
                    hovered: tickHover.hovered
                    text: "Select for a batch relabel"
                }
            }

            Item {
                width: 24
                height: parent.height

                Loader {
                    objectName: "playingBars"
                    anchors.centerIn: parent
                    width: 12
                    height: 12
                    active: root.playing
                    sourceComponent: PlayingBars {
                        client: root.library.client // qmllint disable unqualified
                        level: root.library.requests.auditionLevel // qmllint disable unqualified
                    }
                }

                Glyph {
                    table: LibraryGlyphs
                    anchors.centerIn: parent
                    visible: !root.playing
                    width: 9
                    height: 9
                    name: "play.fill"
                    color: Qt.rgba(1, 1, 1, root.hovered ? 0.7 : 0.18)
                }
            }

            Column {
                width: parent.width - 20 - 24 - 104 - 70 - 70 - 36 - 112 - 7 * 8
                anchors.verticalCenter: parent.verticalCenter
                spacing: 1

                Text {
                    objectName: "rowName"
                    width: parent.width
                    text: root.name
                    textFormat: Text.PlainText
                    elide: Text.ElideMiddle
                    color: root.playing ? Theme.aqua : Qt.rgba(1, 1, 1, root.offline || root.missing ? 0.4 : 0.88)
                    font: Theme.font(true, false, false, 12, root.playing ? Theme.Semibold : Theme.Regular)
                }

                // The pack gives way to the duration, cut at its end.
                Row {
                    id: packLine

                    width: parent.width
                    spacing: 5

                    Text {
                        objectName: "rowPack"
                        width: Math.max(0, Math.min(implicitWidth, packLine.width - (duration.visible ? duration.width + packLine.spacing : 0)))
                        text: root.packName
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        color: Qt.rgba(1, 1, 1, 0.35)
                        font: Theme.font(true, false, false, 9.5, Theme.Regular)
                    }

                    Text {
                        id: duration

                        objectName: "rowDuration"
                        visible: root.durationText !== ""
                        text: root.durationText
                        color: Qt.rgba(1, 1, 1, 0.25)
                        font: Theme.font(true, true, false, 9.5, Theme.Regular)
                    }
                }
            }

            RoleChip {
                id: roleChip

                width: 104
                anchors.verticalCenter: parent.verticalCenter
                library: root.library
                fileId: root.fileId
                role: root.chipRole
                text: root.chipText
                help: root.chipHelp
                tag: root.roleTag
                open: root.pickerOpen
            }

            EditCell {
                id: keyCell

                objectName: "keyCell"
                width: 70
                anchors.verticalCenter: parent.verticalCenter
                library: root.library
                fileId: root.fileId
                field: "key"
                value: root.keyText
                tag: root.keyTag
                dim: root.key === undefined || root.key === null
            }

            EditCell {
                id: bpmCell

                objectName: "bpmCell"
                width: 70
                anchors.verticalCenter: parent.verticalCenter
                library: root.library
                fileId: root.fileId
                field: "bpm"
                value: root.tempoText
                tag: root.bpmTag
                dim: root.bpm === undefined || root.bpm === null
            }

            Text {
                width: 36
                anchors.verticalCenter: parent.verticalCenter
                text: root.barsText
                color: Qt.rgba(1, 1, 1, root.bars === undefined || root.bars === null ? 0.3 : 0.75)
                font: Theme.font(true, true, false, 11.5, Theme.Regular)
            }

            StateCell {
                id: stateCell

                width: 112
                anchors.verticalCenter: parent.verticalCenter
                library: root.library
                fileId: root.fileId
                you: root.you
                evidenceTags: root.evidenceTags
                overrideSummary: root.overrideSummary
                tone: root.stateTone
                stateText: root.stateText
            }
        }
    }

    // The strip is made while its picker is open and while it fades out
    // after: a page of rows makes none. It fades in as it is made.
    Loader {
        id: stripSlot

        x: 10 + 56
        y: 38
        width: parent.width - 20 - 56 - 10
        opacity: root.pickerOpen ? 1 : 0
        visible: opacity > 0
        active: stripGuard.present

        sourceComponent: RoleStrip {
            objectName: "rowRoleStrip"
            title: "relabel as"
            roles: root.library.requests.libraryRoles // qmllint disable unqualified
            // Fading out, it keeps the role it showed as it began to go.
            current: !root.pickerOpen ? current : root.role === undefined || root.role === null ? "" : root.role // qmllint disable unqualified
            onPick: role => root.library.relabelFiles([root.fileId], {
                        "role": role
                    })
        }

        Behavior on opacity  {
            NumberAnimation {
                duration: 150
                easing.type: Easing.OutQuad
            }
        }
    }

    // Fading out, the strip picks nothing more, and the rows sliding up
    // under it are not reached through it.
    LeavingGuard {
        id: stripGuard

        anchors.fill: stripSlot
        shown: root.pickerOpen
        fading: stripSlot
    }
}
