import QtQuick
import QtQuick.Controls

// The sign on a card's edge that its content runs on below what shows: a
// thin light bar, shown only while `overflows` holds. It sits in the card's
// right margin, beside what scrolls (its user places it there).
ScrollIndicator {
    id: root

    property bool overflows: false

    active: overflows
    visible: overflows
    width: 5
    padding: 1

    contentItem: Rectangle {
        implicitWidth: 3
        implicitHeight: 3
        radius: 1.5
        color: Qt.rgba(1, 1, 1, 0.35)
    }
}
