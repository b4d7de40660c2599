import QtQuick
import Velmorin.UI
import Velmorin.Summon

// The dark layer behind the SUMMON panel. A click on it closes the panel and
// keeps the draft. Fades in and out with the panel.
Item {
    id: dim

    property SummonModel summon: null
    property bool shown: false

    opacity: shown ? 1 : 0
    visible: opacity > 0

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.6)
    }

    // Takes the hover and the wheel too: nothing of the pointer reaches the
    // surface, not even the wheel steps the panel's lists leave at their ends;
    // and it keeps the pointer until it has faded out, so the second press of
    // a double click that closed the panel ends here too.
    MouseArea {
        objectName: "summonDim"
        anchors.fill: parent
        hoverEnabled: true
        onClicked: {
            if (dim.shown && dim.summon)
                dim.summon.closeSummon(false);
        }
        onWheel: wheel => wheel.accepted = true
    }

    Behavior on opacity  {
        ResponseSpring {
            response: 0.42
            dampingFraction: 0.88
        }
    }
}
