#pragma once

// The speech backend of this computer: one worker thread holds the audio
// source and the recogniser, and every device operation runs there, in the
// order the main thread asked for it. A source that opens for a session that
// is no longer current is closed at once; reports go back to the main thread
// with their session's number.

#include "summon/model/SpeechBackend.h"
#include "summon/model/SpeechDevices.h"
#include "summon/model/SpeechLevels.h"

#include <QThread>
#include <atomic>
#include <memory>

namespace summon {

class SpeechWorker final : public SpeechBackend {
    Q_OBJECT

public:
    // `unavailable` is asked on the main thread before a session starts;
    // the factories run on the worker.
    SpeechWorker(std::function<std::optional<QString>()> unavailable, SpeechSourceFactory sources,
                 SpeechRecogniserFactory recognisers, std::shared_ptr<SpeechLevels> levels,
                 QObject* parent = nullptr);
    // Closes the source and ends the thread before returning.
    ~SpeechWorker() override;
    SpeechWorker(const SpeechWorker&) = delete;
    SpeechWorker& operator=(const SpeechWorker&) = delete;

    std::optional<QString> unavailable() const override;
    void open(int session) override;
    void finish(int session) override;
    void stop(int session) override;

    // Runs `job` on the worker after everything asked before it (tests).
    void drain() const;

private:
    struct Devices; // lives on the worker thread
    void post(std::function<void(Devices&)> job) const;
    void report(int session, const std::optional<QString>& note);
    void deliver(int session, const QString& text, bool final, bool error);

    std::function<std::optional<QString>()> unavailable_;
    std::unique_ptr<Devices> devices_;
    QThread thread_;
    QObject* inbox_ = nullptr; // on the worker thread; jobs are queued to it
    // The session the main thread wants now; -1 when none.
    std::shared_ptr<std::atomic<int>> current_;
};

} // namespace summon
