/*
 * Ties the QML window to the engine client, the quit steps and the saved window frame. QML gets
 * the one registered shell through create(), and the first read of client() or features() runs the
 * factory, which makes both together and feeds them to the window state and the quit guard. When
 * the root view appears, rootViewShown() makes sure of the client, starts it and installs the
 * keyboard monitor, help hook and test hooks once, then configures the window. The factory and
 * starter therefore have to be set before the QML loads. A shell that renders off screen skips
 * everything in rootViewShown().
 */
#include "app/shell/AppShell.h"

#include "app/features/Features.h"
#include "app/features/TestHooksWiring.h"
#include "app/help/HelpWindow.h"
#include "app/shell/ClientKeyboardTarget.h"
#include "app/shell/GraphicsChoice.h"
#include "app/shell/KeyboardMonitor.h"
#include "app/shell/QuestionsInSight.h"
#include "app/shell/WindowMotionWatcher.h"
#include "engine/model/EngineClient.h"
#include "library/model/LibraryModel.h"
#include "platform/HeapArenas.h"
#include "platform/UserDefaults.h"
#include "songfiles/model/SongFiles.h"
#include "ui/Theme.h"

#include <QGuiApplication>
#include <QJSEngine>
#include <QQmlEngine>
#include <QQuickItem>
#include <QScreen>

#ifndef VELMORIN_SHORT_VERSION
#define VELMORIN_SHORT_VERSION "1.0"
#endif
#ifndef VELMORIN_BUILD_VERSION
#define VELMORIN_BUILD_VERSION "0"
#endif

namespace app {

namespace {

constexpr auto geometryKey = "VelmorinWindowFrame";
constexpr int defaultWidth = 1440;
constexpr int defaultHeight = 900;
constexpr int minimumWidth = 1180;
constexpr int minimumHeight = 740;
// Compared with the remembered frame's width alone; it lies above minimumWidth, so a window left
// 1180 to 1199 wide reopens at the default size.
constexpr int narrowBelow = 1200;

AppShell*& theShell() {
    static AppShell* shell = nullptr;
    return shell;
}

} // namespace

QString appShortVersion() {
    static const QString version = [] {
        const QString v = QStringLiteral(VELMORIN_SHORT_VERSION);
        return v.isEmpty() ? QStringLiteral("1.0") : v;
    }();
    return version;
}

QString appBuildVersion() {
    static const QString build = [] {
        const QString b = QStringLiteral(VELMORIN_BUILD_VERSION);
        return b.isEmpty() ? QStringLiteral("0") : b;
    }();
    return build;
}

bool loopVideoWanted() {
    // Qt Quick's software renderer (Qt 6.4) aborts when a video output that
    // has shown frames goes away, as the loop does when the warming view
    // ends: there the nebula stays a still picture.
    return !qEnvironmentVariableIsSet("VELMORIN_NO_LOOP") && !softwareRendererChosen();
}

AppShell::AppShell(QObject* parent)
    : QObject(parent)
    , quit_(new QuitGuard(this))
    , windowState_(new WindowState(this)) {
    // The first shell made stays the registered one. In main that is the shell built before the
    // QML engine, so create() finds it with its factory already set.
    if (theShell() == nullptr) {
        theShell() = this;
    }
}

AppShell::~AppShell() {
    if (theShell() == this) {
        theShell() = nullptr;
    }
}

AppShell* AppShell::instance() {
    return theShell();
}

AppShell* AppShell::create(QQmlEngine* qmlEngine, QJSEngine*) {
    AppShell* shell = instance();
    if (shell == nullptr) {
        shell = new AppShell(qmlEngine); // a view loaded on its own (tests)
    }
    // The shell in main lives on the stack, so the QML engine must not take ownership and delete
    // it.
    QJSEngine::setObjectOwnership(shell, QJSEngine::CppOwnership);
    return shell;
}

engine::EngineClient* AppShell::client() {
    if (!clientMade_ && factory_) {
        // Set before the factory runs, so a nested call made while it works cannot build a second
        // client. A factory that gives null is not tried again either.
        clientMade_ = true;
        const ClientParts parts = factory_(this);
        client_ = parts.client;
        features_ = parts.features;
        windowState_->follow(client_);
        quit_->setInputs(features_ != nullptr ? quitInputs(*features_) : QuitInputs{});
        if (features_ != nullptr) {
            quit_->setUnsavedChangesStep(unsavedChangesStep(*features_));
        }
    }
    return client_;
}

Features* AppShell::features() {
    // Called for its effect: features_ is filled only when the client is made.
    client();
    return features_;
}

QString AppShell::versionText() const {
    return appShortVersion() + QStringLiteral(" (build ") + appBuildVersion() + QLatin1Char(')');
}

QUrl AppShell::loopVideo() const {
    if (!loopVideoWanted()) {
        return {};
    }
    const QString path = ui::artPath(QStringLiteral("nebula-loop"), QStringLiteral("mp4"));
    return path.isEmpty() ? QUrl() : QUrl::fromLocalFile(path);
}

void AppShell::rootViewShown(QQuickWindow* window) {
    if (rendersOffScreen_) {
        return;
    }
    engine::EngineClient* c = client();
    if (!started_) {
        // Guards the one-time steps below; showing the view again neither starts the client nor
        // installs the hooks twice.
        started_ = true;
        if (c != nullptr && starter_) {
            starter_(c);
        }
        if (features_ != nullptr) {
            KeyboardMonitor::shared().install(
                window, std::make_unique<ClientKeyboardTarget>(features_, windowState_), c);
        }
        if (features_ != nullptr && features_->library() != nullptr && window != nullptr) {
            // ABOUT THE CULVANE opens the help at the scorer's page.
            features_->library()->hooks().openQualityHelp =
                [item = QPointer<QQuickItem>(window->contentItem())] {
                    QQmlEngine* engine = item != nullptr ? qmlEngine(item) : nullptr;
                    if (HelpWindow* help =
                            engine != nullptr ? HelpWindow::forEngine(engine) : nullptr) {
                        help->show(QStringLiteral("index"), QStringLiteral("culvane"));
                    }
                };
        }
        if (features_ != nullptr) {
            installTestHooksFor(*this, *features_, window);
        }
    }
    // Comes after client(), because configureWindow() reads features_ for the questions. Only the
    // first window is taken.
    if (window != nullptr && window_ == nullptr) {
        configureWindow(window);
    }
}

void AppShell::relaunch() {
    if (relaunch_) {
        relaunch_();
    }
}

void AppShell::releaseFreedMemory() {
    platform::releaseFreedHeap();
}

void AppShell::configureWindow(QQuickWindow* window) {
    if (window->objectName() == QLatin1String(mainWindowIdentifier)) {
        return;
    }
    window_ = window;
    window->setObjectName(QString::fromLatin1(mainWindowIdentifier));
    window->setColor(QColor::fromRgb(10, 11, 15));
    // The menu bar sits above the content; the sizes are the content's.
    const int menuBar = window->property("menuBarHeight").toInt();
    window->setMinimumSize(QSize(minimumWidth, minimumHeight + menuBar));
    placeWindow(window, platform::userDefault(geometryKey).toRect(), menuBar);
    connect(qApp, &QCoreApplication::aboutToQuit, this, &AppShell::saveGeometry);
    keepQuestionsInSight(*window, *quit_,
                         features_ != nullptr && features_->songFiles() != nullptr
                             ? features_->songFiles()->questions()
                             : nullptr);
    motion_ = new WindowMotionWatcher(
        window, [this](bool visible) { windowState_->setWindowVisible(visible); }, this);
}

void AppShell::placeWindow(QWindow* window, const QRect& remembered, int menuBarHeight) {
    // An unset default gives an invalid rectangle, which falls through to the centred default
    // size.
    if (remembered.isValid() && remembered.width() >= narrowBelow) {
        window->setGeometry(remembered);
        return;
    }
    const QSize size(defaultWidth, defaultHeight + menuBarHeight);
    window->resize(size);
    if (const QScreen* screen = window->screen()) {
        const QRect area = screen->availableGeometry();
        // With no menu bar on a 1920 × 1080 area at the origin, the centre is (959, 539) and the
        // window goes to (239, 89).
        window->setPosition(area.center() - QPoint(size.width() / 2, size.height() / 2));
    }
}

void AppShell::saveGeometry() {
    // A maximised, full-screen or hidden window is not saved, so the last windowed frame stays
    // remembered.
    if (window_ != nullptr && window_->visibility() == QWindow::Windowed) {
        platform::setUserDefault(geometryKey, window_->geometry());
    }
}

} // namespace app
