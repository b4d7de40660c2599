import QtQuick
import Velmorin.UI
import Velmorin.Library

// The filter bar over the browser: search, role, tempo range, key, readiness
// and folder, and "clear" while anything is set. Each control changes one
// field of the library's filter; the model asks for the first page when the
// filter really changed.
Item {
    id: root

    required property LibraryModel library
    required property BrowserState browser

    objectName: "filterBar"
    // The texts follow the filter each time the bar comes on screen.
    onVisibleChanged: {
        if (visible)
            texts.load();
    }

    FilterBarState {
        id: texts

        library: root.library
        Component.onCompleted: load()
    }

    // The width the controls may take: all but "clear" and its gap.
    readonly property real room: width - (clear.visible ? clear.width + 8 : 0)

    Row {
        height: parent.height
        spacing: 8

        // When the bar runs short, the search field gives way first (down
        // to its least width), then the folder title is cut at its end.
        SearchField {
            id: search

            objectName: "searchField"
            width: Math.max(150, Math.min(implicitWidth, root.room - roleMenu.width - tempo.width - keyMenu.width - readinessMenu.width - 4 * 8 - (folderMenu.visible ? folderMenu.naturalWidth + 8 : 0)))
            text: texts.q
            onEdited: value => texts.q = value
            onCommit: texts.commitSearch()
        }

        FilterMenu {
            id: roleMenu

            objectName: "roleMenu"
            title: root.browser.roleTitle
            active: root.browser.roleFilter !== ""
            tint: root.browser.roleFilter !== "" ? Theme.laneColor(root.browser.roleFilter) : "white"
            entries: {
                const list = [{
                        "text": "Any role",
                        "value": null
                    }, {
                        "divider": true
                    }];
                for (const role of root.browser.roles)
                    list.push({
                            "text": role,
                            "value": role
                        });
                return list;
            }
            onPicked: value => root.library.setRoleFilter(value)
        }

        Item {
            id: tempo

            objectName: "tempoRange"
            width: tempoRow.implicitWidth + 16
            height: 24

            OutlinedRect {
                anchors.fill: parent
                radius: height / 2
                color: Qt.rgba(0, 0, 0, 0.3)
                outlineWidth: 1
                outlineColor: Qt.rgba(1, 1, 1, root.browser.tempoActive ? 0.35 : 0.1)
            }

            Row {
                id: tempoRow

                x: 8
                height: parent.height
                spacing: 3

                Text {
                    objectName: "tempoLabel"
                    anchors.verticalCenter: parent.verticalCenter
                    text: "BPM"
                    color: Qt.rgba(1, 1, 1, root.browser.tempoActive ? 0.85 : 0.45)
                    font: Theme.trackedFont(true, false, false, 9.5, Theme.Medium, 0.6)
                }

                NumField {
                    objectName: "tempoLow"
                    anchors.verticalCenter: parent.verticalCenter
                    text: texts.lo
                    placeholder: "60"
                    onEdited: value => texts.lo = value
                    onCommit: texts.commitLo()
                }

                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "\u2013"
                    color: Qt.rgba(1, 1, 1, 0.35)
                    font: Theme.font(true, false, false, 10, Theme.Regular)
                }

                NumField {
                    objectName: "tempoHigh"
                    anchors.verticalCenter: parent.verticalCenter
                    text: texts.hi
                    placeholder: "200"
                    onEdited: value => texts.hi = value
                    onCommit: texts.commitHi()
                }
            }
        }

        FilterMenu {
            id: keyMenu

            objectName: "keyMenu"
            title: root.browser.keyTitle
            active: root.browser.keyActive
            tint: "white"
            entries: {
                const list = [{
                        "text": "Any key",
                        "value": null
                    }, {
                        "divider": true
                    }];
                for (const key of root.browser.minorKeys)
                    list.push({
                            "text": key,
                            "value": key
                        });
                list.push({
                        "divider": true
                    });
                for (const key of root.browser.majorKeys)
                    list.push({
                            "text": key,
                            "value": key
                        });
                return list;
            }
            onPicked: value => root.library.setKeyFilter(value)
        }

        FilterMenu {
            id: readinessMenu

            objectName: "readinessMenu"
            title: root.browser.readinessTitle
            active: root.browser.readinessActive
            tint: root.browser.readinessPink ? Theme.pink : Theme.aqua
            entries: [{
                    "text": "All files",
                    "value": null
                }, {
                    "text": "Ready to play",
                    "value": true
                }, {
                    "text": "Not ready (no tempo, odd length, missing)",
                    "value": false
                }]
            onPicked: value => root.library.setUsableFilter(value)
        }

        FilterMenu {
            id: folderMenu

            objectName: "folderMenu"
            visible: root.browser.hasRoots
            // A long folder title gives way to "clear" and the bar's end.
            maxWidth: Math.max(18 + 4 + 7, root.room - x)
            title: root.browser.folderTitle
            active: root.browser.folderActive
            tint: Theme.violet
            entries: {
                const list = [{
                        "text": "All folders",
                        "value": null
                    }, {
                        "divider": true
                    }];
                for (const folder of root.browser.folders)
                    list.push(folder);
                return list;
            }
            onPicked: value => root.library.setRootFilter(value)
        }
    }

    Text {
        id: clear

        objectName: "filterClear"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        visible: !root.browser.filtersClear
        text: "clear"
        color: Qt.rgba(Theme.aqua.r, Theme.aqua.g, Theme.aqua.b, 0.85)
        font: Theme.font(true, false, false, 10.5, Theme.Medium)

        ClickHandler {
            onTapped: texts.clearAll()
        }
    }
}
