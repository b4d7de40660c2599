import QtQuick
import Velmorin.UI

// A spring animation given by its response (the period of the undamped
// spring, in seconds) and damping fraction; it keeps its speed when its
// target changes on the way.
SpringAnimation {
    property real response: 0.35
    property real dampingFraction: 0.85

    spring: SpringSteps.pull(response, dampingFraction)
    damping: SpringSteps.drag(response, dampingFraction)
    epsilon: 0.001
}
