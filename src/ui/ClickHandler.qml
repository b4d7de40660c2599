import QtQuick

// The tap handler of a control that acts on a click: the release acts
// however long the press was held. A plain TapHandler drops a tap held past
// its long-press threshold (the desktop's press-and-hold interval, 0.8 s),
// so a deliberate or hesitant click would do nothing. Controls whose hold
// means something of its own (CLEAR, a take's remove) time it themselves.
TapHandler {
    // A day: no press a person makes outlasts it.
    longPressThreshold: 86400
}
