import QtQuick
import Velmorin.UI
import Velmorin.Summon

// The frame of every SUMMON card: a header (icon, title, what the last
// reading took for this card, a NOT SURE badge where it guessed, and an
// optional accessory at the right end), a hairline, the card's body, the
// card's glass, and after a reading a short glow of its border.
Item {
    id: card

    property EngineClient client: null
    property SummonModel summon: null
    property string title: ""
    property string symbol: ""
    property string section: ""
    property real padding: 12
    property Component accessory: null
    // Cut a body taller than its card rather than draw it over the next card
    // (the genre chips on a short window); off for bodies that draw past
    // their box on purpose, like the length ruler's figures.
    property bool clipsBody: false
    default property alias content: body.data

    readonly property SummonDraft draft: summon ? summon.draft : null
    // The draft's intent as a script object, for the cards' values.
    readonly property var intent: draft ? draft.intent : ({})
    readonly property var unsureSections: draft ? draft.unsureSections : []
    readonly property string caption: draft ? SummonFormat.cardCaption(draft.captions, section, draft.keyCaption) : ""
    readonly property bool unsure: draft !== null && unsureSections.indexOf(section) >= 0
    readonly property bool glows: draft !== null && SummonFormat.cardGlows(draft.captions, draft.unsureSections, section)

    objectName: "card_" + section

    SoftGlow {
        hollow: true
        anchors.fill: parent
        cornerRadius: 14
        deviation: 6
        offsetY: 6
        color: Qt.rgba(0, 0, 0, 0.5)
    }

    CardBackground {
        anchors.fill: parent
    }

    Item {
        id: header

        width: card.width
        height: 30
        clip: true

        Rectangle {
            width: parent.width
            height: parent.height + 14
            radius: 14
            gradient: Gradient {
                GradientStop {
                    position: 0
                    color: Qt.rgba(Theme.cyan.r, Theme.cyan.g, Theme.cyan.b, 0.05)
                }

                GradientStop {
                    position: 1
                    color: Qt.rgba(1, 1, 1, 0.01)
                }
            }
        }

        Glyph {
            id: icon
            table: SummonGlyphs

            x: 12
            anchors.verticalCenter: parent.verticalCenter
            width: 16
            height: 12
            name: card.symbol
            color: Qt.rgba(Theme.cyan.r, Theme.cyan.g, Theme.cyan.b, 0.75)
        }

        Text {
            id: titleText

            anchors.left: icon.right
            anchors.leftMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: card.title
            textFormat: Text.PlainText
            font: Theme.trackedFont(false, false, false, 12.5, Theme.Regular, 1.2)
            color: Qt.rgba(1, 1, 1, 0.84)
        }

        Text {
            id: captionText

            objectName: "cardCaption"
            anchors.left: titleText.right
            anchors.leftMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, Math.max(0, accessoryLoader.x - 4 - (badge.visible ? badge.width + 8 : 0) - x))
            visible: card.caption.length > 0
            text: card.caption
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font: Theme.fontFor(text, true, false, true, 10.5, Theme.Regular)
            color: card.unsure ? Qt.rgba(Theme.pink.r, Theme.pink.g, Theme.pink.b, 0.92) : Qt.rgba(Theme.aqua.r, Theme.aqua.g, Theme.aqua.b, 0.92)

            HoverHandler {
                id: captionHover
            }

            ChromeToolTip {
                hovered: captionHover.hovered
                text: "What Summon read this from: change anything before SUMMON"
            }
        }

        Item {
            id: badge

            objectName: "cardUnsure"
            anchors.left: captionText.visible ? captionText.right : titleText.right
            anchors.leftMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            visible: card.unsure
            width: badgeText.implicitWidth + 10
            height: 14

            Rectangle {
                anchors.fill: parent
                radius: height / 2
                color: "transparent"
                border.width: 1
                border.color: Qt.rgba(Theme.pink.r, Theme.pink.g, Theme.pink.b, 0.6)
            }

            Text {
                id: badgeText

                anchors.centerIn: parent
                text: "NOT SURE"
                textFormat: Text.PlainText
                font: Theme.trackedFont(true, false, false, 8.5, Theme.Bold, 0.6)
                color: Theme.pink
            }

            HoverHandler {
                id: badgeHover
            }

            ChromeToolTip {
                hovered: badgeHover.hovered
                text: "Summon guessed here: check it"
            }
        }

        Loader {
            id: accessoryLoader

            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            sourceComponent: card.accessory
            active: card.accessory !== null
        }
    }

    Rectangle {
        id: hairline

        y: header.height
        width: card.width
        height: 1
        gradient: Gradient {
            orientation: Gradient.Horizontal

            GradientStop {
                position: 0
                color: Qt.rgba(Theme.cyan.r, Theme.cyan.g, Theme.cyan.b, 0.45)
            }

            GradientStop {
                position: 0.5
                color: Qt.rgba(Theme.violet.r, Theme.violet.g, Theme.violet.b, 0.25)
            }

            GradientStop {
                position: 1
                color: "transparent"
            }
        }
    }

    // A body cut to its card is cut at the card's edges, not its own: the
    // glows of what lies at its edges fade out in the padding.
    Item {
        y: header.height + 1
        width: card.width
        height: Math.max(0, card.height - y)
        clip: card.clipsBody

        Item {
            id: body

            objectName: "cardBody"
            x: card.padding
            y: card.padding
            width: Math.max(0, card.width - 2 * card.padding)
            height: Math.max(0, card.height - header.height - 1 - 2 * card.padding)
        }
    }

    Loader {
        objectName: "cardGlow"
        anchors.fill: parent
        anchors.margins: -30
        active: card.glows
        sourceComponent: FeedbackGlow {
            client: card.client // qmllint disable unqualified
            unsure: card.unsure // qmllint disable unqualified
            glowing: card.draft ? card.draft.glowing : false // qmllint disable unqualified
            feedbackAt: card.draft ? card.draft.feedbackAt : undefined // qmllint disable unqualified
            margin: 30
        }
    }
}
