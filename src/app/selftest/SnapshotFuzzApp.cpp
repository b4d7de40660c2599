#include "app/selftest/SnapshotFuzzApp.h"

#include "app/features/Features.h"
#include "app/shell/AppShell.h"
#include "engine/link/ClientLink.h"
#include "engine/model/EngineClient.h"

#include <QElapsedTimer>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <cstdio>
#include <cstring>

namespace app {
namespace {

// A window's picture through the scene graph; false when none came.
bool rendered(QQuickWindow* window) {
    return window != nullptr && !window->grabWindow().isNull();
}

} // namespace

FuzzWindow::FuzzWindow() {
    // Pictures come from the software renderer: no GPU, no display.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    shell_ = std::make_unique<AppShell>(nullptr);
    // The window only renders: nothing starts when it appears (no client
    // start, keyboard monitor or test hooks), so a self-test beside a running
    // Velmorin leaves that one's hooks and bus names alone.
    shell_->setRendersOffScreen(true);
    shell_->setClientFactory([this](QObject* parent) -> AppShell::ClientParts {
        auto* client = new engine::EngineClient({}, parent);
        auto* link = new engine::ClientLink(*client, client);
        // No request leaves, and the port (resolved as usual when the link
        // was made) is 9, where no engine listens.
        link->setOffline(true);
        link->link().setConfiguredPort(9);
        features_ = installFeatures(*client, *link);
        return {client, features_};
    });

    engine_ = std::make_unique<QQmlApplicationEngine>();
    engine_->addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine_->load(QUrl(QStringLiteral("qrc:/qt/qml/Velmorin/qml/Main.qml")));
    window_ = qobject_cast<QQuickWindow*>(engine_->rootObjects().value(0));
    if (window_ != nullptr) {
        const int menuBarHeight = window_->property("menuBarHeight").toInt();
        window_->resize(1440, 900 + menuBarHeight);
        preferences_ = window_->findChild<QQuickWindow*>(QStringLiteral("preferencesWindow"));
    }
}

FuzzWindow::~FuzzWindow() {
    engine_.reset();
    shell_.reset();
}

engine::EngineClient& FuzzWindow::client() const {
    return *features_->client();
}

library::LibraryModel* FuzzWindow::library() const {
    return features_->library();
}

diagnostics::FuzzRenders FuzzWindow::renders() const {
    return {[window = window_] { return rendered(window); },
            [preferences = preferences_] { return rendered(preferences); }};
}

bool snapshotFuzzRequested(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--fuzz-snapshots") == 0) {
            return true;
        }
    }
    return false;
}

std::optional<int> runSnapshotFuzzIfRequested(const QStringList& arguments) {
    const std::optional<diagnostics::FuzzOptions> options = diagnostics::fuzzOptions(arguments);
    if (!options) {
        return std::nullopt;
    }
    const FuzzWindow window;
    if (!window.loaded()) {
        std::fputs("fuzz: the window did not load\n", stderr);
        return 1;
    }
    // The run's own time: from its client and window made to its last frame.
    QElapsedTimer elapsed;
    elapsed.start();
    const diagnostics::FuzzCounts counts =
        diagnostics::runSnapshotFuzz(window.client(), window.library(), *options, window.renders(),
                                     diagnostics::fuzzReportPath());
    const QByteArray summary =
        diagnostics::fuzzSummary(*options, counts, static_cast<double>(elapsed.elapsed()) / 1000)
            .toUtf8();
    std::fwrite(summary.constData(), 1, static_cast<size_t>(summary.size()), stdout);
    std::fflush(stdout);
    return 0;
}

} // namespace app
