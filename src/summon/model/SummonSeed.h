#pragma once

// The seed's side of the SUMMON panel: the progress line while a seed is
// analysed or recorded, the seed file's small waveform, a recording under way
// and the seed playing for the player to hear. The seed itself is part of the
// draft intent. Main thread only.

#include "engine/model/TimeBase.h"
#include "engine/wire/IntentWire.h"
#include "summon/model/SeedPlayer.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <optional>

namespace summon {

class SummonSeed final : public QObject {
    Q_OBJECT

    // "analysing…" or the recording's line; absent when idle.
    Q_PROPERTY(QVariant busy READ busyValue NOTIFY busyChanged)
    Q_PROPERTY(QList<double> peaks READ peaks NOTIFY peaksChanged)
    Q_PROPERTY(QVariant peaksPath READ peaksPathValue NOTIFY peaksPathChanged)
    Q_PROPERTY(bool recording READ recording NOTIFY recordingChanged)
    Q_PROPERTY(bool playing READ playing NOTIFY playingChanged)

public:
    // The playback cap runs on `time`, which outlives it.
    SummonSeed(engine::TimeBase& time, QObject* parent);
    ~SummonSeed() override;
    SummonSeed(const SummonSeed&) = delete;
    SummonSeed& operator=(const SummonSeed&) = delete;

    const std::optional<QString>& busy() const { return busy_; }
    const QList<double>& peaks() const { return peaks_; }
    const std::optional<QString>& peaksPath() const { return peaksPath_; }
    bool recording() const { return recording_; }
    bool playing() const { return playing_; }

    void setBusy(const std::optional<QString>& busy);
    void setPeaks(const QList<double>& peaks);
    void setPeaksPath(const std::optional<QString>& path);
    void setRecording(bool recording);
    void setPlaying(bool playing);

    QVariant busyValue() const;
    QVariant peaksPathValue() const;

    // Reads the file's peaks off the main thread; kept only while the path is
    // still `peaksPath`.
    void loadPeaks(const QString& path);

    // Follows a draft that took its seed from the song's intent: a seed file
    // whose peaks are not shown yet has them read; without a seed the
    // waveform empties and its playback stops (a recording under way keeps
    // its own). A seed without a path changes nothing.
    void followDraft(const std::optional<engine::SeedInfo>& seed);

    // Plays the file once, or stops a playback under way. Ends with the
    // player's own end, or stopped after 60 s. A missing file does nothing.
    void togglePlayback(const QString& path);
    // Stops the playback, if any, and clears `playing`.
    void stopPlayback();
    // Replaces how seed players are made (tests; the build's own otherwise).
    void setPlayerFactory(SeedPlayerFactory factory);

signals:
    void busyChanged();
    void peaksChanged();
    void peaksPathChanged();
    void recordingChanged();
    void playingChanged();

private:
    void stopPlayer();
    void playbackEnded(quint64 playback);

    engine::TimeBase& time_;
    std::optional<QString> busy_;
    QList<double> peaks_;
    std::optional<QString> peaksPath_;
    bool recording_ = false;
    bool playing_ = false;

    // The player of the last playback, and which playback it is.
    QPointer<SeedPlayer> player_;
    quint64 playback_ = 0;
    std::optional<engine::TimeBase::Handle> playbackCap_;
    SeedPlayerFactory playerFactory_;
};

} // namespace summon
