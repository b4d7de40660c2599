#pragma once

// The seed card's requests: a file the user gives the intent, analysed by
// the engine (or read from its name when the engine cannot), or a recording
// of the input; its layer switch, its removal and playing it back.

#include "engine/wire/IntentWire.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <optional>

namespace summon {

class SummonModel;

class SeedRequests final : public QObject {
    Q_OBJECT

public:
    // Parented to the model whose draft and seed it updates.
    explicit SeedRequests(SummonModel& model);

    // A file chosen or dropped: it becomes the seed and the engine analyses it.
    Q_INVOKABLE void analyseSeed(const QUrl& file);
    // REC on the seed card: starts recording a seed from the input (8 bars at
    // most), or stops it.
    Q_INVOKABLE void toggleSeedRecording();
    void handleSeedReply(int status, const QString& body, const std::optional<QString>& path,
                         bool recorded);
    // Puts a seed with its detected values into the draft.
    void applySeed(const QString& path, const std::optional<engine::SeedDetected>& detected,
                   bool recorded, const std::optional<QString>& note);
    Q_INVOKABLE void toggleSeedLayer();
    Q_INVOKABLE void clearSeed();
    // Plays the seed file once, or stops it. Ends with the player's own end,
    // or stopped after 60 s.
    Q_INVOKABLE void toggleSeedPlayback();
    // Whether the draft's seed names a file that is there to play.
    Q_INVOKABLE bool seedFileExists() const;

private:
    SummonModel& model_;
};

} // namespace summon
