#pragma once

#include "engine/link/EngineLink.h"
#include "engine/link/ExportActions.h"
#include "engine/link/PlayActions.h"

#include <QObject>
#include <QVariant>
#include <functional>

// The engine link put together for one EngineClient: the connection with its
// process and socket, the action senders installed into the client, the play
// actions and the export. The application makes one and calls start when its
// window is first shown; views reach the operations through it.
namespace engine {

class EngineClient;

// The stored "quit the engine with the application" preference, read the way
// the preferences store reads it (on when missing or not a Boolean).
bool storedQuitEngineWithApp();

class ClientLink final : public QObject {
    Q_OBJECT

public:
    explicit ClientLink(EngineClient& client, QObject* parent = nullptr);
    ~ClientLink() override;

    EngineLink& link() { return *link_; }
    EngineActions& actions() { return link_->actions(); }
    PlayActions& play() { return *play_; }
    ExportActions& exporter() { return *export_; }

    // The preference, read at each launch and at quit (the preferences store
    // gives it; until set, the stored user default).
    void setQuitEngineWithApp(std::function<bool()> preference);
    // No request leaves the process (the snapshot self-test's own client).
    void setOffline(bool offline) { actions().setOffline(offline); }

    // Starts finding or launching the engine and the stale check, and follows
    // the application's quit; effective once.
    Q_INVOKABLE void start();
    Q_INVOKABLE void relaunch() { link_->relaunch(); }
    // The quit is confirmed: nothing is launched from now on.
    void beginQuit() { link_->beginQuit(); }
    // The application is about to end: the features' last steps (the client's
    // will-terminate steps), then the engine shut down as preferred. Once.
    Q_INVOKABLE void handleWillTerminate();
    // The process ends at once, with no will-terminate (the display is gone):
    // the launched engine is told to end as preferred, asking nothing.
    void handleSuddenEnd() { link_->handleSuddenEnd(); }

    Q_INVOKABLE void press(int index) { play_->press(index); }
    Q_INVOKABLE void undo() { play_->undo(); }
    Q_INVOKABLE void playPause() { play_->playPause(); }
    Q_INVOKABLE void clearSong() { play_->clearSong(); }
    Q_INVOKABLE void seek(qint64 bar) { play_->seek(bar); }
    Q_INVOKABLE void cycleLoop() { play_->cycleLoop(); }
    Q_INVOKABLE QVariant shownLoopBars() const;
    Q_INVOKABLE void hitPad(int index) { play_->hitPad(index); }
    Q_INVOKABLE void setKnob(const QString& name, double value) { play_->setKnob(name, value); }
    Q_INVOKABLE void startExport(bool stems) { export_->startExport(stems); }
    Q_INVOKABLE void reveal(const QVariant& path, bool folder);

signals:
    // start() ran (once): the features that begin with the client begin now.
    void started();

private:
    EngineClient& client_;
    EngineLink* link_;
    PlayActions* play_;
    ExportActions* export_;
};

} // namespace engine
