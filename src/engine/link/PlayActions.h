#pragma once

#include "engine/link/KnobThrottle.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

// The play actions of the keys, transport, pads and knobs, as the keyboard and
// the play surface call them.
namespace engine {

class EngineClient;

// What listening back adds to the play actions once that feature is installed;
// an empty entry means the feature is absent.
struct PlayHooks {
    // A key pressed while listening back.
    std::function<void(int index)> reviewKeyPress;
    // Listen back from a bar (from the song-complete state).
    std::function<void(qint64 bar)> listenFromBar;
    // Go back to the end of the song.
    std::function<void()> exitReview;
    // The in-app listening-back mock: flip running / end it.
    std::function<void()> toggleMockReview;
    std::function<void()> endMockReview;
    // A live change was made while listening back.
    std::function<void()> noteLiveChange;
    // The song map's not-there-yet hint at a bar.
    std::function<void(qint64 bar)> showFrontierHint;
    // The key waiting for a branch confirmation; the map's pending branch card.
    std::function<void(std::optional<int> index)> setReviewConfirm;
    std::function<void()> clearMapConfirm;
    // Key presses are held back while this says so (a question about the
    // song waits for its answer); a held press sends nothing.
    std::function<bool()> keysHeld;
};

class PlayActions final : public QObject {
    Q_OBJECT

public:
    explicit PlayActions(EngineClient& client, QObject* parent = nullptr);

    PlayHooks& hooks() { return hooks_; }

    void press(int index);
    void undo();
    void playPause();
    void clearSong();
    void seek(qint64 bar);
    void cycleLoop();
    std::optional<qint64> shownLoopBars() const;
    // A pad hit by its position (0-3), by click or key alike: flashes that
    // pad and sends the id of the pad shown there.
    void hitPad(int position);
    void setKnob(const QString& name, double value);
    const KnobThrottle& knobThrottle() const { return throttle_; }

private:
    void sendKnob(const QString& name, double value);
    bool reviewActive() const;
    bool mockReviewActive() const;
    bool mockReviewExists() const;

    EngineClient& client_;
    PlayHooks hooks_;
    KnobThrottle throttle_;
};

} // namespace engine
