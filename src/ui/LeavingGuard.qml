import QtQuick

// The way out of a view that comes and goes with a fade (and perhaps a
// slide). While the view is wanted (`shown`) the guard does nothing. Once it
// is no longer wanted but still shows (`fading`, the item whose opacity
// fades, above 0), the view is leaving: the guard then takes every press,
// click, hover and wheel step over its area, so the view acts on nothing
// more and nothing beneath it is reached, not even by the rest of the double
// click that closed it.
// `present` holds while the view is wanted or still fading out: a Loader
// that makes the view keeps its content through the fade with
// `active: guard.present`.
// Place it over the view's area above the view's content (it fills its
// parent unless anchored otherwise; as the parent's last child it lies on
// top). While still it costs nothing: it only follows the opacity as it
// changes.
MouseArea {
    id: guard

    property bool shown: false
    // The item whose opacity fades the view out; by default the parent.
    property Item fading: parent
    readonly property bool present: shown || (fading !== null && fading.opacity > 0)
    readonly property bool leaving: present && !shown

    objectName: "leavingGuard"
    anchors.fill: parent
    enabled: leaving
    acceptedButtons: Qt.AllButtons
    hoverEnabled: true
    // The arrow only while leaving: a cursor of its own, set, would show
    // over the view even while the guard is off.
    cursorShape: leaving ? Qt.ArrowCursor : undefined
    onWheel: wheel => wheel.accepted = true
}
