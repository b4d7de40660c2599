#pragma once

#include "app/help/HelpPage.h"

#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <functional>

class QJSEngine;
class QQmlEngine;
class QQuickWebEngineProfile;
class QWindow;

namespace app {

class HelpFiles;

// The identity of the help window (its objectName): the keyboard monitor
// leaves every key typed there to the page.
inline constexpr auto helpWindowIdentifier = "velmorin.help";
bool isHelpWindow(const QWindow* window);

// Registers the help scheme and readies the web engine. Call once in main,
// before the application object exists.
void prepareHelpWindow();

// The help window: one separate window with a web view that shows the help,
// licence and privacy pages from the resources through the help scheme. It is
// built on the first show that finds the Help folder and kept for the life of
// the QML engine (closing it only hides it). From QML: the singleton Help,
// Help.show("index", "culvane").
class HelpWindow : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Help)
    QML_SINGLETON

public:
    // The one help window of an engine, made on first use as its child.
    static HelpWindow* forEngine(QQmlEngine* engine);
    static HelpWindow* create(QQmlEngine* qmlEngine, QJSEngine* jsEngine);

    // The resources folder holding Help/index.html, canonical, or empty.
    static QString helpRoot();

    // Opens the window at page and anchor (without "#"); false, with a beep
    // and a log line, when the Help folder is missing.
    bool show(HelpPage page, const QString& anchor = {});
    // The same for QML, page given as "index", "licence" or "privacy".
    Q_INVOKABLE bool show(const QString& page, const QString& anchor = QString());

    // Writes help-probe.txt and help-snapshot.png of the shown page into folder.
    Q_INVOKABLE void probeForTest(const QString& folder);

    QQuickWindow* window() const { return m_window; }
    QObject* webView() const;
    HelpPage page() const { return m_page; }

    // Where web and mail addresses go (the desktop by default).
    void setOpenOutside(std::function<void(const QUrl&)> open);

    // Called by the window's view.
    Q_INVOKABLE bool acceptNavigation(const QUrl& url);
    // The page at `url` has loaded; its document's title (empty when it has
    // none) names the window unless a newer page is on its way.
    Q_INVOKABLE void pageLoaded(const QString& documentTitle, const QUrl& url);
    Q_INVOKABLE void pageFailed(int domain, int code, const QString& description);
    Q_INVOKABLE void contentProcessEnded();
    Q_INVOKABLE void writeProbe(const QString& folder, const QString& text);

    ~HelpWindow() override;

signals:
    // A page of the help scheme finished loading (for whoever waits on it).
    void loaded(const QUrl& url);

private:
    explicit HelpWindow(QQmlEngine* engine);
    bool makeWindow(const QString& root);
    void load(const QUrl& url);
    // Brings the anchor's element to the top of the shown page, or the top of
    // the page without an anchor.
    void goToAnchor(const QString& anchor);
    void saveFrame();

    QQmlEngine* m_engine;
    HelpPage m_page = HelpPage::Help;
    bool m_fallbackPending = false; // the next data: load is our own fallback page
    QUrl m_showing;                 // the page a show asked for, until it has loaded
    HelpFiles* m_files = nullptr;
    QQuickWebEngineProfile* m_profile = nullptr;
    QPointer<QQuickWindow> m_window;
    std::function<void(const QUrl&)> m_openOutside;
};

} // namespace app
