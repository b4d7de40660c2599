import QtQuick
import Velmorin.Library

// The dimmed window behind the Library panel: black at 0.6 over the whole
// window, fading in and out; a tap anywhere on it closes the Library.
Item {
    id: root

    required property LibraryModel library
    property bool shown: false

    objectName: "libraryDim"
    opacity: shown ? 1 : 0
    visible: opacity > 0

    Behavior on opacity  {
        NumberAnimation {
            duration: 300
            easing.type: Easing.OutCubic
        }
    }

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.6)
    }

    MouseArea {
        anchors.fill: parent
        enabled: root.shown
        acceptedButtons: Qt.AllButtons
        // Takes the hover and the wheel too: nothing of the pointer reaches the
        // surface, not even the wheel steps the panel's lists leave at their ends.
        hoverEnabled: true
        onClicked: root.library.closeLibrary()
        onWheel: wheel => wheel.accepted = true
    }
}
