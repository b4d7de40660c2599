#pragma once

// The SUMMON panel's speech input: the player says the song's intent instead
// of typing it. Speech is recognised on this computer only. One listening
// session at a time, numbered; every report from the microphone and the
// recogniser, and every timer, carries its session's number and is dropped
// once that session is over. Writes the transcript, the listening flag, its
// note and the peaks of what was said into the conversation, the words into
// the draft, and on request has the transcript read. Main thread only.

#include "engine/model/TimeBase.h"
#include "summon/model/SpeechBackend.h"
#include "summon/model/SpeechLevels.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <optional>

namespace summon {

class SummonModel;

class SpeechInput final : public QObject {
    Q_OBJECT

public:
    // Seconds without a changed transcript before listening finishes; the
    // finish's fallback; how long the microphone may take to open.
    static constexpr double silenceSeconds = 1.4;
    static constexpr double finishFallbackSeconds = 2.0;
    static constexpr double openWatchdogSeconds = 3.0;

    // Parented to `model`; `backend` and `permission` are owned from here on,
    // and `levels` is the history the backend writes into.
    SpeechInput(SummonModel& model, engine::TimeBase& time, SpeechBackend* backend,
                std::unique_ptr<SpeechPermission> permission, std::shared_ptr<SpeechLevels> levels);
    ~SpeechInput() override;
    SpeechInput(const SpeechInput&) = delete;
    SpeechInput& operator=(const SpeechInput&) = delete;

    // The mic orb: starts listening (it may end with a note instead).
    Q_INVOKABLE void beginSpeech();
    // The mic orb's stop: finishes and reads what was said when there is a
    // transcript, otherwise stops at once. Only while listening.
    Q_INVOKABLE void endListening(bool read = true);
    // Stops everything at once; with `read`, a transcript heard while
    // listening is read.
    Q_INVOKABLE void stopSpeech(bool read = false);

    // The newest input levels for the live wave (at most `count`).
    Q_INVOKABLE QList<double> recentLevels(int count = 90) const;

    const SpeechLevels& levels() const { return *levels_; }
    int session() const { return session_; }
    int openedSession() const { return openedSession_; }
    bool ending() const { return ending_; }

private:
    void openSession();
    void finishSpeech(int session);
    void handleOpened(int session, const std::optional<QString>& note);
    void handleResult(int session, const QString& text, bool final, bool error);
    void restartSilence(int session);
    void cancelSilence();
    void setNote(const std::optional<QString>& note);

    SummonModel& model_;
    engine::TimeBase& time_;
    SpeechBackend* backend_;
    std::unique_ptr<SpeechPermission> permission_;
    std::shared_ptr<SpeechLevels> levels_;

    std::optional<engine::TimeBase::Handle> silence_;
    int session_ = 0;
    bool ending_ = false;
    int openedSession_ = -1;
    // The backend holds a session's microphone (from `open` until `stop`).
    bool deviceSession_ = false;
    // A permission answer is awaited for this begin.
    int asking_ = 0;
};

} // namespace summon
