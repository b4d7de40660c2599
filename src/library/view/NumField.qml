import QtQuick
import Velmorin.UI
import Velmorin.Library

// One tempo bound of the filter bar: 30 wide, centred digits, its prompt
// while empty. Only Return commits.
TextInput {
    id: root

    property string placeholder: ""

    signal edited(string value)
    signal commit

    width: 30
    horizontalAlignment: TextInput.AlignHCenter
    clip: true
    color: Qt.rgba(1, 1, 1, 0.9)
    selectionColor: Qt.rgba(Theme.aqua.r, Theme.aqua.g, Theme.aqua.b, 0.4)
    font: Theme.font(true, true, false, 11, Theme.Regular)
    onTextEdited: root.edited(text)
    onAccepted: root.commit()

    Text {
        anchors.centerIn: parent
        visible: root.text === ""
        text: root.placeholder
        color: Qt.rgba(1, 1, 1, 0.25)
        font: root.font
    }
}
