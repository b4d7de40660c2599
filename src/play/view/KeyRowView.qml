import QtQuick
import Velmorin.UI
import Velmorin.Play

// The row of eight lit keys under the song map: one key per option the
// engine offers for the song's next move, each with its family caption
// above it. While listening back the captions give way to the
// listening-back banner and the keys dim; once the song is complete the
// keys blank, the row fades and the song-complete banner sits over it.
// Everything follows the client; the row keeps no state of its own.
Item {
    id: row

    property EngineClient client: null
    property ClientLink link: null
    // Listening back (absent with an engine or a build without it).
    property ListeningBack review: null
    property bool motion: true
    // The height the surface can give the row; 0 when the keys may take
    // their natural height. Short of it, the keys shrink and keep their shape.
    property real maxHeight: 0
    readonly property real maxKeyHeight: maxHeight > 0 ? Math.max(maxHeight - captionHeight - 8, 1) : 0

    property alias model: rowModel
    readonly property real cellWidth: KeyGeometry.cellWidth(width)
    readonly property real keyWidth: KeyGeometry.keyWidth(cellWidth, maxKeyHeight)
    readonly property real keyHeight: KeyGeometry.keyHeight(cellWidth, maxKeyHeight)
    readonly property real captionHeight: captionMetrics.height

    implicitHeight: captionHeight + 8 + keyHeight

    KeyRowModel {
        id: rowModel

        client: row.client
        link: row.link
        review: row.review
    }

    TextMetrics {
        id: captionMetrics

        font: Theme.trackedFont(false, false, false, 11, Theme.Medium, 2)
        text: "BUILD"
    }

    Item {
        id: content

        property real desaturation: rowModel.songComplete ? 0.8 : 0

        objectName: "keyRowContent"
        anchors.fill: parent
        opacity: rowModel.songComplete ? 0.35 : 1

        Behavior on opacity  {
            NumberAnimation {
                duration: 800
                easing.type: Easing.InOutQuad
            }
        }

        Behavior on desaturation  {
            NumberAnimation {
                duration: 800
                easing.type: Easing.InOutQuad
            }
        }

        // The marked lines read ids outside the delegate, which Qt 6.4's lint flags.
        Repeater {
            model: 8

            delegate: Item {
                id: cell

                required property int index
                readonly property var info: rowModel.keys[index] // qmllint disable unqualified

                x: index * (row.cellWidth + 14) // qmllint disable unqualified
                width: row.cellWidth // qmllint disable unqualified
                height: row.height // qmllint disable unqualified

                Text {
                    objectName: "keyCaption" + cell.index
                    x: 12
                    width: Math.max(cell.width - 12, 0)
                    height: row.captionHeight // qmllint disable unqualified
                    text: cell.info.caption
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: Theme.trackedFont(false, false, false, 11, Theme.Medium, 2)
                    color: cell.info.hasOption ? Theme.desaturated(Qt.rgba(cell.info.color.r, cell.info.color.g, cell.info.color.b, 0.9), content.desaturation) : Qt.rgba(1, 1, 1, 0.3)
                    opacity: rowModel.listening ? 0 : 1 // qmllint disable unqualified

                    Behavior on opacity  {
                        NumberAnimation {
                            duration: 350
                            easing.type: Easing.InOutQuad
                        }
                    }
                }

                BranchKeyView {
                    objectName: "key" + cell.index
                    y: cell.height - height
                    width: row.keyWidth // qmllint disable unqualified
                    height: row.keyHeight // qmllint disable unqualified
                    index: cell.index
                    info: cell.info
                    hit: rowModel.keyHits[cell.index] // qmllint disable unqualified
                    client: row.client // qmllint disable unqualified
                    motion: row.motion // qmllint disable unqualified
                    desaturation: content.desaturation // qmllint disable unqualified
                    opacity: cell.info.dimmed ? 0.4 : 1
                    onPressed: rowModel.press(cell.index) // qmllint disable unqualified
                    onBranchRequested: rowModel.branch() // qmllint disable unqualified
                    onCancelRequested: rowModel.cancel() // qmllint disable unqualified

                    Behavior on opacity  {
                        NumberAnimation {
                            duration: 350
                            easing.type: Easing.InOutQuad
                        }
                    }
                }
            }
        }
    }

    SongCompleteBanner {
        id: completeBanner

        objectName: "songCompleteBanner"
        anchors.centerIn: parent
        model: rowModel
        opacity: rowModel.showsCompleteBanner ? 1 : 0
        visible: opacity > 0

        Behavior on opacity  {
            NumberAnimation {
                duration: 800
                easing.type: Easing.InOutQuad
            }
        }

        // Leaving, its buttons do nothing more and the keys under it stay
        // out of reach until it has faded out.
        LeavingGuard {
            shown: rowModel.showsCompleteBanner
            containmentMask: HitShape {
                shape: HitShape.Rounded
                radius: 18
            }
        }
    }

    ReviewBanner {
        id: reviewBanner

        objectName: "reviewBanner"
        x: 4
        y: rowModel.listening ? -9 : -9 - 14
        width: Math.max(row.width - 8, 0)
        client: row.client
        review: row.review
        opacity: rowModel.listening ? 1 : 0
        visible: opacity > 0

        Behavior on opacity  {
            NumberAnimation {
                duration: 350
                easing.type: Easing.InOutQuad
            }
        }

        Behavior on y  {
            NumberAnimation {
                duration: 350
                easing.type: Easing.InOutQuad
            }
        }

        // Leaving, its button does nothing more and the keys under it stay
        // out of reach until it has gone.
        LeavingGuard {
            shown: rowModel.listening
            containmentMask: HitShape {
                shape: HitShape.Capsule
            }
        }
    }
}
