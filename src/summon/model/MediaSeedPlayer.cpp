/*
 * Plays a seed file through QMediaPlayer and signals when playback ends by itself or fails. The
 * running_ flag ties the calls together: finished() goes out at most once per play(), and not
 * after stop().
 */
#include "summon/model/SeedPlayer.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>

// Seed playback through QtMultimedia.

namespace summon {

namespace {

class MediaSeedPlayer final : public SeedPlayer {
public:
    MediaSeedPlayer(const QString& path, QObject* parent)
        : SeedPlayer(parent)
        , player_(new QMediaPlayer(this))
        , output_(new QAudioOutput(this)) {
        // A Qt 6 media player is silent until it is given an audio output.
        player_->setAudioOutput(output_);
        player_->setSource(QUrl::fromLocalFile(path));
        connect(player_, &QMediaPlayer::mediaStatusChanged, this,
                [this](QMediaPlayer::MediaStatus status) {
                    if (status == QMediaPlayer::EndOfMedia ||
                        status == QMediaPlayer::InvalidMedia) {
                        end();
                    }
                });
        connect(player_, &QMediaPlayer::errorOccurred, this, [this] { end(); });
    }

    void play() override {
        // Set before playing starts, so an error raised inside play() is still reported.
        running_ = true;
        player_->play();
    }

    void stop() override {
        // Cleared first, so whatever the player signals while stopping is ignored.
        running_ = false;
        player_->stop();
    }

private:
    void end() {
        if (running_) {
            // Cleared before the signal, so a slot that calls play() again does not have its new
            // run switched off.
            running_ = false;
            emit finished();
        }
    }

    QMediaPlayer* player_;
    QAudioOutput* output_;
    bool running_ = false;
};

} // namespace

SeedPlayerFactory systemSeedPlayerFactory() {
    return [](const QString& path, QObject* parent) -> SeedPlayer* {
        // Without a file or an audio output there is nothing to play: no
        // player, and no message.
        if (!QFileInfo(path).isFile() || QMediaDevices::audioOutputs().isEmpty()) {
            return nullptr;
        }
        return new MediaSeedPlayer(path, parent);
    };
}

} // namespace summon
