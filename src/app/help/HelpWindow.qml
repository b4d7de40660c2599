import QtQuick
import QtQuick.Window
import QtWebEngine
import Velmorin
import Velmorin.UI

// The help window: a web view over the help scheme. Every decision (what may
// load, what opens outside, what a failure shows) is the help object's: the
// singleton Help, which makes this window.
Window {
    id: helpWindow

    required property WebEngineProfile profile

    // Runs the page probe and the snapshot for the test hooks.
    function probe(folder) {
        const script = "[location.href, document.title, document.body.innerText.length, " + "document.styleSheets.length, getComputedStyle(document.body).fontFamily, " + "document.fonts.status, Array.from(document.fonts).filter(f => f.status == 'loaded')" + ".map(f => f.family + ' ' + f.weight).join(','), " + "getComputedStyle(document.body, '::before').backgroundImage.slice(0, 60)].join(' | ')";
        view.runJavaScript(script, function (result) {
                Help.writeProbe(folder, typeof result === "string" ? result : "error: ?");
            });
        view.grabToImage(function (image) {
                image.saveToFile(folder + "/help-snapshot.png");
            });
    }

    width: 920
    height: 780
    minimumWidth: 560
    minimumHeight: 420
    color: "#07081A"
    title: "Velmorin Help"

    // Escape and Ctrl+W close it, as they close any secondary window here;
    // the page keeps every other key.
    Shortcut {
        sequences: StandardKeys.dismiss
        context: Qt.WindowShortcut
        onActivated: helpWindow.close()
    }

    WebEngineView {
        id: view

        objectName: "helpWebView"
        anchors.fill: parent
        profile: helpWindow.profile
        backgroundColor: "transparent"
        onNavigationRequested: function (request) {
            if (!Help.acceptNavigation(request.url))
                request.reject();
        }
        onNewWindowRequested: function (request) {
            if (Help.acceptNavigation(request.requestedUrl))
                view.url = request.requestedUrl;
        }
        onLoadingChanged: function (info) {
            if (info.status === WebEngineView.LoadSucceededStatus) {
                // The document's own title: the view names a page that has
                // none after its address.
                const url = info.url;
                view.runJavaScript("document.title", function (title) {
                        Help.pageLoaded(typeof title === "string" ? title : "", url);
                    });
            } else if (info.status === WebEngineView.LoadFailedStatus)
                Help.pageFailed(info.errorDomain, info.errorCode, info.errorString);
        }
        onRenderProcessTerminated: function (status, exitCode) {
            Help.contentProcessEnded();
        }
    }
}
