/*
 * Turns a press of the mic orb into a numbered listening session and carries what is heard into
 * the conversation and the draft. beginSpeech passes the backend's availability check and the
 * permission request before openSession takes a number and opens the device; handleResult then
 * stores each changed text and restarts the silence timer. Silence or endListening leads to
 * finishSpeech, which asks for the final words. The session ends in stopSpeech, which moves the
 * number on, so that reports and timers still under way no longer match.
 */
#include "summon/model/SpeechInput.h"

#include "summon/model/SummonModel.h"

#include <utility>

namespace summon {

namespace {

QString busyNote() {
    return QStringLiteral(
        "The microphone did not open within 3 s (the audio device is busy): type instead.");
}

QString missedNote() {
    return QStringLiteral("Didn\u2019t catch that. Try again, or type.");
}

} // namespace

SpeechInput::SpeechInput(SummonModel& model, engine::TimeBase& time, SpeechBackend* backend,
                         std::unique_ptr<SpeechPermission> permission,
                         std::shared_ptr<SpeechLevels> levels)
    : QObject(&model)
    , model_(model)
    , time_(time)
    , backend_(backend)
    , permission_(std::move(permission))
    , levels_(std::move(levels)) {
    backend_->setParent(this);
    connect(backend_, &SpeechBackend::opened, this, &SpeechInput::handleOpened);
    connect(backend_, &SpeechBackend::result, this, &SpeechInput::handleResult);
}

SpeechInput::~SpeechInput() {
    cancelSilence();
    // The backend is a child object, deleted only after this body has run, so it can still be told
    // to stop here.
    if (deviceSession_) {
        backend_->stop(session_);
    }
}

void SpeechInput::setNote(const std::optional<QString>& note) {
    model_.conversation().setSpeechNote(note);
}

void SpeechInput::beginSpeech() {
    if (model_.conversation().speechNote()) {
        setNote(std::nullopt);
    }
    if (const std::optional<QString> note = backend_->unavailable()) {
        setNote(note);
        return;
    }
    // Two begins before an answer take two numbers, say 1 and 2: the answer to 1 no longer equals
    // asking_ and is dropped, so they open one session, not two.
    const int asking = ++asking_;
    const QPointer<SpeechInput> self(this);
    permission_->request([self, asking](bool granted, const std::optional<QString>& note) {
        // An answer for an older begin, or after the input is gone, is late.
        if (!self || asking != self->asking_) {
            return;
        }
        if (granted) {
            self->openSession();
        } else {
            self->setNote(note);
        }
    });
}

void SpeechInput::openSession() {
    // A new session stops the one before, so that two never hold the
    // microphone.
    if (deviceSession_) {
        cancelSilence();
        backend_->stop(session_);
        deviceSession_ = false;
    }
    const int s = ++session_;
    ending_ = false;
    levels_->clear();
    SummonConversation& talk = model_.conversation();
    talk.setTranscript(QString());
    talk.setListening(true);
    talk.setSpokenPeaks({});
    deviceSession_ = true;
    backend_->open(s);
    // handleOpened records the session's number whether the device opened or failed, so the
    // watchdog acts only when no report came at all.
    time_.schedule(openWatchdogSeconds, *this, [this, s] {
        if (session_ == s && openedSession_ != s) {
            setNote(busyNote());
            stopSpeech(false);
        }
    });
}

void SpeechInput::handleOpened(int s, const std::optional<QString>& note) {
    openedSession_ = s;
    if (s == session_ && note) {
        setNote(note);
        stopSpeech(false);
    }
}

void SpeechInput::handleResult(int s, const QString& text, bool final, bool error) {
    if (s != session_) {
        return;
    }
    SummonConversation& talk = model_.conversation();
    // Only a changed text restarts the silence: a hypothesis repeated through a pause lets the 1.4
    // s run out.
    if (!text.isEmpty() && text != talk.transcript()) {
        talk.setTranscript(text);
        model_.draft().setText(text);
        restartSilence(s);
    }
    if (final) {
        stopSpeech(true);
    } else if (error) {
        // Words heard before the error are still read; without them the player gets a note, unless
        // the session was already finishing.
        if (!talk.transcript().isEmpty()) {
            stopSpeech(true);
        } else {
            if (!ending_) {
                setNote(missedNote());
            }
            stopSpeech(false);
        }
    }
}

void SpeechInput::restartSilence(int s) {
    cancelSilence();
    silence_ = time_.schedule(silenceSeconds, *this, [this, s] {
        silence_.reset();
        if (session_ == s) {
            finishSpeech(s);
        }
    });
}

void SpeechInput::cancelSilence() {
    if (silence_) {
        time_.cancel(*silence_);
        silence_.reset();
    }
}

void SpeechInput::endListening(bool read) {
    if (!model_.conversation().listening()) {
        return;
    }
    if (read && !model_.conversation().transcript().isEmpty()) {
        finishSpeech(session_);
    } else {
        stopSpeech(false);
    }
}

void SpeechInput::finishSpeech(int s) {
    // The silence timer and endListening can both arrive here; the flag lets the backend be asked
    // once per session.
    if (ending_) {
        return;
    }
    ending_ = true;
    backend_->finish(s);
    // A backend that never delivers its final result must not leave the panel listening, so the
    // last transcript is read after 2 s.
    time_.schedule(finishFallbackSeconds, *this, [this, s] {
        if (session_ == s && model_.conversation().listening()) {
            stopSpeech(true);
        }
    });
}

void SpeechInput::stopSpeech(bool read) {
    cancelSilence();
    // With session 4 running, old is 4 and session_ becomes 5, so results for 4 are dropped from
    // here on; the next openSession takes 6.
    const int old = session_++;
    if (deviceSession_) {
        backend_->stop(old);
        deviceSession_ = false;
    }
    ending_ = false;
    SummonConversation& talk = model_.conversation();
    // Kept before the flag is cleared, so that a second stop finds listening off and does not read
    // the same transcript again.
    const bool wasListening = talk.listening();
    talk.setListening(false);
    const QList<double> levels = levels_->copy();
    if (!levels.isEmpty()) {
        talk.setSpokenPeaks(spokenPeaksOf(levels));
    }
    if (read && wasListening && !talk.transcript().isEmpty()) {
        model_.words().parseSummonText(talk.transcript());
    }
}

QList<double> SpeechInput::recentLevels(int count) const {
    return levels_->last(count);
}

} // namespace summon
