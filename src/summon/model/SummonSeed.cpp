#include "summon/model/SummonSeed.h"

#include "engine/model/ChangeOnly.h"
#include "summon/model/IntentVariant.h"
#include "summon/model/SeedPeaks.h"

#include <QFileInfo>
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

// The seed's state, its waveform and listening to it once. `playing` follows
// the player itself: it turns off when the file has played to its end, and a
// file longer than the cap is stopped when it turns off, so the panel never
// says "stopped" while the seed still sounds.

namespace summon {

using engine::publishIfChanged;

namespace {

constexpr double playbackCap = 60.0;

} // namespace

SummonSeed::SummonSeed(engine::TimeBase& time, QObject* parent)
    : QObject(parent)
    , time_(time)
    , playerFactory_(systemSeedPlayerFactory()) {}

// Pending tasks only hold guarded pointers, so nothing needs cancelling here
// (the client's time base may already be gone).
SummonSeed::~SummonSeed() = default;

void SummonSeed::setBusy(const std::optional<QString>& busy) {
    publishIfChanged(this, busy_, busy, &SummonSeed::busyChanged);
}

void SummonSeed::setPeaks(const QList<double>& peaks) {
    publishIfChanged(this, peaks_, peaks, &SummonSeed::peaksChanged);
}

void SummonSeed::setPeaksPath(const std::optional<QString>& path) {
    publishIfChanged(this, peaksPath_, path, &SummonSeed::peaksPathChanged);
}

void SummonSeed::setRecording(bool recording) {
    publishIfChanged(this, recording_, recording, &SummonSeed::recordingChanged);
}

void SummonSeed::setPlaying(bool playing) {
    publishIfChanged(this, playing_, playing, &SummonSeed::playingChanged);
}

QVariant SummonSeed::busyValue() const {
    return optionalToVariant(busy_);
}

QVariant SummonSeed::peaksPathValue() const {
    return optionalToVariant(peaksPath_);
}

void SummonSeed::loadPeaks(const QString& path) {
    // The watcher belongs to this object: a result that arrives after it is
    // gone goes nowhere.
    auto* watcher = new QFutureWatcher<QList<double>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, path] {
        watcher->deleteLater();
        if (peaksPath_ == path && watcher->future().resultCount() > 0) {
            setPeaks(watcher->result());
        }
    });
    watcher->setFuture(QtConcurrent::run([path] { return readSeedPeaks(path, seedPeakCount); }));
}

void SummonSeed::followDraft(const std::optional<engine::SeedInfo>& seed) {
    if (seed) {
        if (!seed->path.isEmpty() && seed->path != peaksPath_) {
            setPeaksPath(seed->path);
            loadPeaks(seed->path);
        }
        return;
    }
    if (recording_) {
        return;
    }
    stopPlayback();
    setPeaks({});
    setPeaksPath(std::nullopt);
}

void SummonSeed::setPlayerFactory(SeedPlayerFactory factory) {
    playerFactory_ = std::move(factory);
}

void SummonSeed::stopPlayer() {
    if (playbackCap_) {
        time_.cancel(*playbackCap_);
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

void SummonSeed::stopPlayback() {
    stopPlayer();
    setPlaying(false);
}

void SummonSeed::togglePlayback(const QString& path) {
    if (playing_) {
        stopPlayback();
        return;
    }
    if (!QFileInfo(path).isFile() || !playerFactory_) {
        return;
    }
    SeedPlayer* player = playerFactory_(path, this);
    if (!player) {
        return;
    }
    stopPlayer();
    player_ = player;
    const quint64 playback = ++playback_;
    connect(player, &SeedPlayer::finished, this, [this, playback] { playbackEnded(playback); });
    player->play();
    setPlaying(true);
    playbackCap_ =
        time_.schedule(playbackCap, *this, [self = QPointer<SummonSeed>(this), playback] {
            if (self) {
                self->playbackCap_.reset();
                self->playbackEnded(playback);
            }
        });
}

void SummonSeed::playbackEnded(quint64 playback) {
    // An older player's end never stops a newer playback.
    if (playback != playback_ || !playing_) {
        return;
    }
    stopPlayback();
}

} // namespace summon
