/*
 * Puts the app shell, one client and the main QML window together so a test can drive the window
 * and reach the parts behind it. The constructor gives the shell its callbacks for making,
 * starting and relaunching the client before it loads the window, and the factory callback fills
 * the raw pointers the accessors return. Client phases are recorded from the client's creation on.
 * Item lookups walk the window afresh on each call, so a result lasts only as long as QML keeps
 * that item.
 */
#include "MainWindowRig.h"

#include "ClientSetters.h"
#include "FakeSender.h"
#include "LinkRig.h"
#include "ViewHarness.h"
#include "app/features/Features.h"
#include "app/shell/AppShell.h"
#include "engine/link/ClientLink.h"
#include "engine/model/EngineClient.h"

#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <csignal>

namespace kit {

MainWindowRig::MainWindowRig(int port)
    : MainWindowRig(port, false) {}

std::unique_ptr<MainWindowRig> MainWindowRig::offline() {
    // The constructor taking the offline flag is private, which std::make_unique could not call.
    return std::unique_ptr<MainWindowRig>(new MainWindowRig(0, true));
}

MainWindowRig::MainWindowRig(int port, bool offline)
    : shell_(std::make_unique<app::AppShell>(nullptr)) {
    // The callbacks capture this, so the rig must stay at one address for as long as the shell
    // lives.
    shell_->setClientFactory([this, port, offline](QObject* parent) -> app::AppShell::ClientParts {
        client_ = new engine::EngineClient({}, parent);
        link_ = new engine::ClientLink(*client_, client_);
        if (offline) {
            link_->setOffline(true);
        } else {
            link_->link().setConfiguredPort(port);
            link_->link().setTimings(rig::fastTimings());
        }
        // phaseChanged tells only of later phases, so the one the client starts in is recorded by
        // hand.
        phases_.append(client_->phase().kind());
        QObject::connect(client_, &engine::EngineClient::phaseChanged, client_,
                         [this] { phases_.append(client_->phase().kind()); });
        features_ = app::installFeatures(*client_, *link_);
        if (offline) {
            wire_ = installFakeSender(*client_);
        }
        return {client_, features_};
    });
    shell_->setClientStarter([this, offline](QObject*) {
        if (!offline) {
            link_->start();
        }
    });
    shell_->setRelaunch([this] { link_->relaunch(); });
    shell_->quit()->setTerminate([this] { ++terminated_; });
    qml_ = std::make_unique<QQmlApplicationEngine>();
    window_ = loadMainWindow(*qml_);
}

MainWindowRig::~MainWindowRig() {
    // An engine this client launched ends with the rig (its own process group).
    if (link_ != nullptr) {
        // The negative pid signals the whole process group. The guard matters: 0 is what QProcess
        // gives when nothing runs and would hit the test's own group, and -1 would hit every
        // process the user may signal.
        const qint64 pid = link_->link().process().processId();
        if (pid > 1) {
            ::kill(-static_cast<pid_t>(pid), SIGKILL);
            QTRY_VERIFY_WITH_TIMEOUT(!link_->link().process().isRunning(), 5000);
        }
    }
    // The QML goes first, while the shell and the client behind its bindings still exist.
    qml_.reset();
    shell_.reset();
}

QQmlEngine* MainWindowRig::qml() const {
    return qml_.get();
}

QQuickItem* MainWindowRig::item(const QString& name) const {
    return window_ != nullptr ? findVisibleItem(window_->contentItem(), name) : nullptr;
}

QString MainWindowRig::text(const char* name) const {
    const QQuickItem* found = item(name);
    return found != nullptr ? found->property("text").toString() : QString();
}

bool MainWindowRig::shown(const QString& name) const {
    const QQuickItem* found = item(name);
    return found != nullptr && found->isVisible() && found->opacity() > 0;
}

bool MainWindowRig::showSurface() {
    ClientSetters(*client_).setConnected(true);
    ClientSetters(*client_).setReady(true);
    // Waits up to QTest's default of 5 s. Comparing with exactly 1.0 means the fade has ended, not
    // merely begun.
    return QTest::qWaitFor([this] {
        const QQuickItem* surface = item("surfaceLayer");
        return surface != nullptr && surface->opacity() == 1.0;
    });
}

QVariant MainWindowRig::eval(const QString& expression) const {
    QQmlExpression e(qmlContext(window_), window_, expression);
    const QVariant value = e.evaluate();
    // An error does not fail the test by itself: it is printed, and the caller gets an invalid
    // value.
    if (e.hasError()) {
        qWarning("%s", qPrintable(e.error().toString()));
    }
    return value;
}

MainWindowRig::Kind MainWindowRig::kind() const {
    return client_->phase().kind();
}

QList<MainWindowRig::Kind> MainWindowRig::kinds() const {
    QList<Kind> out;
    for (const Kind kind : phases_) {
        // Only neighbouring repeats fold: A, A, B, A comes out as A, B, A.
        if (out.isEmpty() || out.last() != kind) {
            out << kind;
        }
    }
    return out;
}

} // namespace kit
