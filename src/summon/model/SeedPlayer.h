#pragma once

// Plays the seed file once for listening. The model only starts and stops a
// player and listens for its end; how it sounds is the player's business
// (QtMultimedia where the build has it).

#include <QObject>
#include <QString>
#include <functional>

namespace summon {

class SeedPlayer : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    ~SeedPlayer() override = default;

    // Starts playing from the beginning.
    virtual void play() = 0;
    // Stops at once; no `finished` follows.
    virtual void stop() = 0;

signals:
    // The file played to its end, or playing failed.
    void finished();
};

// Makes a player for a file, parented to `parent`; nothing when no player can
// be made (no such file, no audio output on this machine, no media support in
// this build).
using SeedPlayerFactory = std::function<SeedPlayer*(const QString& path, QObject* parent)>;

// The build's own players: QtMultimedia when the build has it, else none.
SeedPlayerFactory systemSeedPlayerFactory();

} // namespace summon
