import QtQuick
import Velmorin.UI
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
        ResponseSpring {
            response: 0.42
            dampingFraction: 0.88
        }
    }

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.6)
    }

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        // Takes the hover and the wheel too: nothing of the pointer reaches the
        // surface, not even the wheel steps the panel's lists leave at their ends;
        // and it keeps the pointer until it has faded out, so the second press of
        // a double click that closed the Library ends here too.
        hoverEnabled: true
        onClicked: {
            if (root.shown)
                root.library.closeLibrary();
        }
        onWheel: wheel => wheel.accepted = true
    }
}
