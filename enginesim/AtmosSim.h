#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <optional>

namespace enginesim {

class Song;
struct ActionReply;

// ATMOS in the simulated song: a sustained texture behind the song, drawn
// from a small catalogue of named textures with their packs, kinds and fits.
// "on" fades one in from the next bar, "next" swaps to another at the next
// section, "off" fades it out over two bars. While listening back (or while a
// branch is landing) a change would rewrite the song from there: the engine
// asks for a branch first.
class AtmosSim {
public:
    // The "atmos" action; nothing for any other.
    std::optional<ActionReply> act(Song& song, const QString& name, const QJsonValue& value);
    // Fades and swaps move on at bar lines of the composition.
    void onBarLine(int bar);
    // The snapshot's "atmos" key: the texture, or null when none plays.
    void write(const Song& song, QJsonObject& snapshot) const;
    void reset();
    // An older engine: no "atmos" key, the action answers 405.
    void setSupported(bool supported) { supported_ = supported; }

private:
    enum class State { Off, Starting, On, SwapPending, Swapping, Stopping };

    ActionReply on(const Song& song);
    ActionReply next(const Song& song);
    ActionReply off(const Song& song);
    QJsonObject describe(const Song& song, int texture, int atBar) const;
    int sectionAfter(const Song& song, int bar) const;

    State state_ = State::Off;
    int texture_ = -1; // index into the catalogue
    int next_ = -1;
    int sinceBar_ = 0;
    int changeBar_ = 0; // when the current fade or swap moves on
    QStringList recent_;
    int picks_ = 0; // how many textures have been picked since the song began
    bool supported_ = true;
};

} // namespace enginesim
