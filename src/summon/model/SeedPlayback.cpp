#include "engine/model/EngineClient.h"
#include "summon/model/SummonModel.h"

#include <QFileInfo>

// Listening to the seed file once. `seedPlaying` follows the player itself:
// it turns off when the file has played to its end, and a file longer than
// the cap is stopped when it turns off, so the panel never says "stopped"
// while the seed still sounds.

namespace summon {

namespace {

constexpr double playbackCap = 60.0;

} // namespace

void SummonModel::setSeedPlayerFactory(SeedPlayerFactory factory) {
    playerFactory_ = std::move(factory);
}

void SummonModel::stopSeedPlayer() {
    if (playbackCap_) {
        client_.timeBase().cancel(*playbackCap_);
        playbackCap_.reset();
    }
    if (player_) {
        SeedPlayer* old = player_;
        player_.clear();
        old->disconnect(this);
        old->stop();
        old->deleteLater();
    }
}

void SummonModel::toggleSeedPlayback() {
    if (seedPlaying_) {
        stopSeedPlayer();
        setSeedPlaying(false);
        return;
    }
    if (!draft_.seed || !QFileInfo(draft_.seed->path).isFile() || !playerFactory_) {
        return;
    }
    SeedPlayer* player = playerFactory_(draft_.seed->path, this);
    if (!player) {
        return;
    }
    stopSeedPlayer();
    player_ = player;
    const quint64 playback = ++playback_;
    connect(player, &SeedPlayer::finished, this, [this, playback] { seedPlaybackEnded(playback); });
    player->play();
    setSeedPlaying(true);
    playbackCap_ = client_.timeBase().schedule(playbackCap, *this,
                                               [self = QPointer<SummonModel>(this), playback] {
                                                   if (self) {
                                                       self->playbackCap_.reset();
                                                       self->seedPlaybackEnded(playback);
                                                   }
                                               });
}

void SummonModel::seedPlaybackEnded(quint64 playback) {
    // An older player's end never stops a newer playback.
    if (playback != playback_ || !seedPlaying_) {
        return;
    }
    stopSeedPlayer();
    setSeedPlaying(false);
}

} // namespace summon
