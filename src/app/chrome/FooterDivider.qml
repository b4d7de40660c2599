import QtQuick
import Velmorin

// The footer's thin separator.
Rectangle {
    implicitWidth: 1
    implicitHeight: 10
    color: Qt.rgba(Theme.cyan.r, Theme.cyan.g, Theme.cyan.b, 0.16)
}
