#pragma once

// What the speech input asks of the machine, each behind a small interface so
// that tests put their own in place: whether speech may be heard at all
// (`SpeechPermission`), and the microphone with its recogniser
// (`SpeechBackend`), which works off the main thread and reports back to it.

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

namespace summon {

// Whether the player lets this app hear them. Desktop Linux asks nobody, so
// the system's answer is yes at once; a sandbox portal or a test may answer
// later or say no with its own note.
class SpeechPermission {
public:
    virtual ~SpeechPermission() = default;
    // Calls `answer` once, on the main thread, with whether listening may go
    // on and otherwise the note that says why not.
    virtual void request(std::function<void(bool granted, std::optional<QString> note)> answer) = 0;
};

// The system's permission: always granted.
class OpenSpeechPermission final : public SpeechPermission {
public:
    void request(std::function<void(bool, std::optional<QString>)> answer) override {
        answer(true, std::nullopt);
    }
};

// The microphone and the recogniser of one listening session at a time.
// Called on the main thread; the work runs elsewhere, in the order of the
// calls, and every report carries the session it belongs to.
class SpeechBackend : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    ~SpeechBackend() override = default;

    // Why speech cannot be heard on this computer at all (no recogniser, its
    // model missing), or nothing when it can.
    virtual std::optional<QString> unavailable() const = 0;
    // Opens the microphone and starts recognising for `session`; reports
    // `opened` once the microphone is open or could not be.
    virtual void open(int session) = 0;
    // Stops the microphone and lets the recogniser deliver its final result.
    virtual void finish(int session) = 0;
    // Stops everything of the running session at once; nothing more comes
    // from it.
    virtual void stop(int session) = 0;

signals:
    // The microphone opened (`note` empty) or did not, with the note to show.
    void opened(int session, const std::optional<QString>& note);
    // A hypothesis of what was said so far (`final` when the recogniser is
    // done), or a recognition error.
    void result(int session, const QString& text, bool final, bool error);
};

} // namespace summon
