import QtQuick
import QtQuick.Window

Window {
    width: 1440
    height: 900
    visible: true
    color: "#07080C"
    title: "Velmorin"

    Text {
        anchors.centerIn: parent
        color: "#E8ECF4"
        text: "Velmorin"
    }
}
