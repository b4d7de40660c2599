#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <optional>

namespace enginesim {

class Song;
struct ActionReply;

// Listening back in the simulated song: playing the composed bars again from
// an earlier bar while composition waits, returning to the end on the next
// bar line, and branching (from the bar being heard, from a bar or step the
// playhead is sought to, or onto a ghost option), which drops the steps that
// followed.
class ReviewSim {
public:
    // "review" ({"bar"}, "exit", "branch") and "take_branch"; refuses a key
    // press while listening back or while a branch is landing. Nothing for any
    // other action.
    std::optional<ActionReply> act(Song& song, const QString& name, const QJsonValue& value);

    // While listening back or returning, the time moves the listening
    // playhead instead of the composition; returns whether it took the time.
    bool advance(Song& song, double seconds);

    // The snapshot's "review" block.
    void write(const Song& song, QJsonObject& snapshot) const;

    void reset();
    // An older engine: no review block, "review" answers 404.
    void setSupported(bool supported) { supported_ = supported; }
    bool supported() const { return supported_; }

    bool listening() const { return mode_ == Mode::Listening; }
    bool landing() const { return landingLeft_ > 0; }
    // The composed frontier: where composition waits while listening back.
    int frontier(const Song& song) const;

    // Composition goes on from `bar`: the steps after it are dropped and the
    // lanes and energy are those the song had there.
    static int dropAfter(Song& song, int bar);
    // A seek while composing: dropAfter, the playhead on the bar.
    void branchAt(Song& song, int bar);

private:
    enum class Mode { Off, Listening, Returning };

    ActionReply listen(Song& song, int bar);
    ActionReply exit(Song& song);
    ActionReply branch(Song& song);
    ActionReply takeBranch(Song& song, const QJsonValue& value);
    void land(Song& song);

    Mode mode_ = Mode::Off;
    int frontierBar_ = 0;      // composed up to this bar while listening
    QString resumeTransport_;  // the composition's transport when listening began
    double returnAtBeats_ = 0; // the bar line the return lands on
    double landingLeft_ = 0;   // seconds during which a branch is still landing
    bool supported_ = true;
};

} // namespace enginesim
