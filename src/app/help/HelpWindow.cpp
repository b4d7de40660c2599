#include "app/help/HelpWindow.h"

#include "app/help/HelpFiles.h"
#include "app/help/HelpNavigation.h"
#include "app/help/HelpScheme.h"
#include "platform/Folders.h"
#include "platform/UserDefaults.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWebEngineProfile>
#include <QQuickWindow>
#include <QSaveFile>
#include <QScreen>
#include <QWebEngineScript>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>

namespace app {

namespace {

constexpr auto frameKey = "VelmorinHelp";
constexpr int windowWidth = 920;
constexpr int windowHeight = 780;

// The web engine's code for a navigation that was cancelled (a new load
// replacing the one under way); never reported.
constexpr int abortedCode = -3;
// What a failed request of the help scheme arrives as.
constexpr int fileNotFoundCode = -6;

// The help's own text colour, on the window's colour.
constexpr auto plainTextStyle = "html { color: #d8dcf0; } body { margin: 32px 40px; }";

// A plain-text page (a font's full notice) draws its text in the page's
// default black, which the window's dark colour shows through: it takes the
// help's text colour instead, before its first paint, and keeps the
// transparent background.
void addPlainTextStyle(QQuickWebEngineProfile& profile) {
    QWebEngineScript script;
    script.setName(QStringLiteral("velmorin-plain-text"));
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setRunsOnSubFrames(true);
    script.setSourceCode(QStringLiteral("if (document.contentType === 'text/plain') {"
                                        " const sheet = new CSSStyleSheet();"
                                        " sheet.replaceSync('%1');"
                                        " document.adoptedStyleSheets = [sheet]; }")
                             .arg(QLatin1String(plainTextStyle)));
    // Qt 6.4 ships no public header for the profile's script collection:
    // it is reached as the QML type it is, by its property and method.
    QObject* scripts = profile.property("userScripts").value<QObject*>();
    if (scripts == nullptr ||
        !QMetaObject::invokeMethod(scripts, "insert", Q_ARG(QWebEngineScript, script))) {
        qWarning("Velmorin: the help's plain-text style could not be added");
    }
}

} // namespace

bool isHelpWindow(const QWindow* window) {
    return window != nullptr && window->objectName() == QLatin1String(helpWindowIdentifier);
}

void prepareHelpWindow() {
    registerHelpScheme();
    QtWebEngineQuick::initialize();
}

HelpWindow::HelpWindow(QQmlEngine* engine)
    : QObject(engine)
    , m_engine(engine)
    , m_openOutside([](const QUrl& url) { QDesktopServices::openUrl(url); }) {}

HelpWindow::~HelpWindow() {
    // The window first, then the profile its view uses, then the handler.
    delete m_window.data();
    delete m_profile;
    delete m_files;
}

HelpWindow* HelpWindow::forEngine(QQmlEngine* engine) {
    if (engine == nullptr) {
        return nullptr;
    }
    if (auto* existing = engine->findChild<HelpWindow*>(QString(), Qt::FindDirectChildrenOnly)) {
        return existing;
    }
    return new HelpWindow(engine);
}

HelpWindow* HelpWindow::create(QQmlEngine* qmlEngine, QJSEngine* /*jsEngine*/) {
    HelpWindow* help = forEngine(qmlEngine);
    QJSEngine::setObjectOwnership(help, QJSEngine::CppOwnership);
    return help;
}

QString HelpWindow::helpRoot() {
    const auto holdsHelp = [](const QString& folder) {
        return !folder.isEmpty() &&
               QFileInfo(QDir(folder).filePath(QStringLiteral("Help/index.html"))).isFile();
    };
    const QString resources = platform::resourcesFolder();
    if (holdsHelp(resources)) {
        return QFileInfo(resources).canonicalFilePath();
    }
    const QString local = QDir::current().filePath(QStringLiteral("Resources"));
    if (holdsHelp(local)) {
        return QFileInfo(local).canonicalFilePath();
    }
    return {};
}

QObject* HelpWindow::webView() const {
    if (m_window.isNull()) {
        return nullptr;
    }
    return m_window->findChild<QObject*>(QStringLiteral("helpWebView"));
}

void HelpWindow::setOpenOutside(std::function<void(const QUrl&)> open) {
    m_openOutside = std::move(open);
}

bool HelpWindow::show(const QString& page, const QString& anchor) {
    const std::optional<HelpPage> known = helpPageFromText(page);
    if (!known) {
        qWarning("Velmorin: no help page named %s", qUtf8Printable(page));
        return false;
    }
    return show(*known, anchor);
}

bool HelpWindow::show(HelpPage page, const QString& anchor) {
    const QString root = helpRoot();
    if (root.isEmpty()) {
        QApplication::beep();
        qWarning("Velmorin: the Help folder is missing from the app");
        return false;
    }
    if (m_window.isNull() && !makeWindow(root)) {
        return false;
    }
    m_page = page;
    const QUrl url = helpPageUrl(page, anchor);
    load(url);
    // The view may keep the page it shows (the same address), or reload it
    // where it was left: the page goes to its anchor now, and once more when
    // it has loaded.
    m_showing = url;
    goToAnchor(anchor);
    m_window->setTitle(helpPageTitle(page));
    m_window->show();
    m_window->raise();
    m_window->requestActivate();
    return true;
}

bool HelpWindow::makeWindow(const QString& root) {
    if (m_files == nullptr) {
        m_files = new HelpFiles(root);
    }
    if (m_profile == nullptr) {
        // Off the record, with no cache: nothing of the pages is kept.
        m_profile = new QQuickWebEngineProfile();
        m_profile->setOffTheRecord(true);
        m_profile->setHttpCacheType(QQuickWebEngineProfile::NoCache);
        m_profile->setPersistentCookiesPolicy(QQuickWebEngineProfile::NoPersistentCookies);
        m_profile->installUrlSchemeHandler(helpScheme, m_files);
        addPlainTextStyle(*m_profile);
    }
    QQmlComponent component(m_engine,
                            QUrl(QStringLiteral("qrc:/qt/qml/Velmorin/help/HelpWindow.qml")));
    QObject* made = component.createWithInitialProperties(
        {{QStringLiteral("profile"), QVariant::fromValue<QObject*>(m_profile)}});
    auto* window = qobject_cast<QQuickWindow*>(made);
    if (window == nullptr) {
        qWarning("Velmorin: the help window could not be made: %s",
                 qUtf8Printable(component.errorString()));
        delete made;
        return false;
    }
    window->setObjectName(QLatin1String(helpWindowIdentifier));
    window->resize(windowWidth, windowHeight);
    window->setMinimumSize(QSize(560, 420));

    // A frame the player gave the window before wins over the centring.
    const QRect saved = platform::userDefault(frameKey).toRect();
    QScreen* screen = QGuiApplication::primaryScreen();
    if (saved.isValid() && QGuiApplication::screenAt(saved.center()) != nullptr) {
        window->setGeometry(saved);
    } else if (screen != nullptr) {
        QRect frame(QPoint(), QSize(windowWidth, windowHeight));
        frame.moveCenter(screen->availableGeometry().center());
        window->setGeometry(frame);
    }
    connect(window, &QWindow::visibleChanged, this, [this](bool visible) {
        if (!visible) {
            saveFrame();
        }
    });
    m_window = window;
    return true;
}

void HelpWindow::saveFrame() {
    if (!m_window.isNull()) {
        platform::setUserDefault(frameKey, m_window->geometry());
    }
}

void HelpWindow::load(const QUrl& url) {
    m_fallbackPending = false;
    if (QObject* view = webView()) {
        view->setProperty("url", url);
    }
}

void HelpWindow::goToAnchor(const QString& anchor) {
    QObject* view = webView();
    if (view == nullptr) {
        return;
    }
    // The anchor as a JavaScript string (a JSON array's one element).
    const QByteArray quoted = QJsonDocument(QJsonArray{anchor}).toJson(QJsonDocument::Compact);
    const QString script =
        QStringLiteral("(function (a) { var e = a ? document.getElementById(a) : null;"
                       " if (e) { e.scrollIntoView(); } else if (!a) { window.scrollTo(0, 0); } "
                       "})(%1[0])")
            .arg(QString::fromUtf8(quoted));
    QMetaObject::invokeMethod(view, "runJavaScript", Q_ARG(QString, script));
}

bool HelpWindow::acceptNavigation(const QUrl& url) {
    if (m_fallbackPending && url.scheme() == QLatin1String("data")) {
        m_fallbackPending = false;
        return true;
    }
    switch (decideHelpNavigation(url)) {
    case HelpNavigationDecision::Allow:
        return true;
    case HelpNavigationDecision::OpenOutside:
        if (m_openOutside) {
            m_openOutside(url);
        }
        return false;
    case HelpNavigationDecision::Refuse:
        qWarning("Velmorin: the help window does not open %s",
                 qUtf8Printable(url.toDisplayString(QUrl::RemoveUserInfo)));
        return false;
    }
    return false;
}

void HelpWindow::pageLoaded(const QString& documentTitle, const QUrl& url) {
    QObject* view = webView();
    if (m_window.isNull() || view == nullptr) {
        return;
    }
    const QUrl shown = view->property("url").toUrl();
    const bool current = shown.adjusted(QUrl::RemoveFragment) == url.adjusted(QUrl::RemoveFragment);
    // A page without a title keeps the window's: the one show() gave it.
    if (current && !documentTitle.isEmpty()) {
        m_window->setTitle(documentTitle);
    }
    if (!m_showing.isEmpty() && url == m_showing) {
        m_showing.clear();
        goToAnchor(url.fragment());
    }
    emit loaded(shown);
}

void HelpWindow::pageFailed(int domain, int code, const QString& description) {
    if (code == abortedCode) {
        return;
    }
    const QString message =
        code == fileNotFoundCode ? QStringLiteral("missing help file") : description;
    qWarning("Velmorin: help page failed: %d %d %s", domain, code, qUtf8Printable(message));
    const QString html = helpFallbackPage(m_page, message);
    QMetaObject::invokeMethod(
        this,
        [this, html] {
            if (QObject* view = webView()) {
                m_fallbackPending = true;
                QMetaObject::invokeMethod(view, "loadHtml", Q_ARG(QString, html),
                                          Q_ARG(QUrl, QUrl()));
            }
        },
        Qt::QueuedConnection);
}

void HelpWindow::contentProcessEnded() {
    QMetaObject::invokeMethod(
        this, [this] { load(helpPageUrl(m_page)); }, Qt::QueuedConnection);
}

void HelpWindow::probeForTest(const QString& folder) {
    if (m_window.isNull()) {
        return;
    }
    QMetaObject::invokeMethod(m_window.data(), "probe", Q_ARG(QVariant, folder));
}

void HelpWindow::writeProbe(const QString& folder, const QString& text) {
    QSaveFile file(QDir(folder).filePath(QStringLiteral("help-probe.txt")));
    if (file.open(QIODevice::WriteOnly)) {
        file.write((text + QLatin1Char('\n')).toUtf8());
        file.commit();
    }
}

} // namespace app
