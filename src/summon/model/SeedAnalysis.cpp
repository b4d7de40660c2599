/*
 * Takes a seed from a chosen file or a recording to its place in the draft intent. A file enters
 * the draft at once, without key or tempo, and is then sent to the engine or the mock for
 * analysis; a recording enters once its result is known. Engine answers pass through
 * handleSeedReply, which shows a toast, leaves the seed to the snapshot, or calls applySeed to
 * write the result and clear the busy state. draft_ holds the seed itself, while seed_ holds the
 * busy text, recording flag, playback and waveform.
 */
#include "engine/model/EngineClient.h"
#include "engine/wire/BlockReading.h"
#include "summon/model/MockSummon.h"
#include "summon/model/SeedFileName.h"
#include "summon/model/SummonModel.h"
#include "summon/model/SummonReplies.h"

#include <QFileInfo>
#include <QJsonObject>

// The seed: a file the user gives the intent, analysed by the engine (or read
// from its name when the engine cannot), or a recording of the input; its
// layer switch, its removal and its small waveform.

namespace summon {

namespace {

// Long enough for 8 bars at the slowest tempo an engine reports (20 BPM:
// 96 s), and a little more for the analysis after them.
constexpr double seedRecordTimeout = 8 * 4 * 60.0 / 20.0 + 30.0;
constexpr double seedNoticeSeconds = 5;

const QString& seedCard() {
    static const QString id = QStringLiteral("seed");
    return id;
}

} // namespace

void SummonModel::analyseSeed(const QUrl& file) {
    const QString path = file.isLocalFile() ? file.toLocalFile() : file.path();
    seed_->setBusy(QStringLiteral("analysing\u2026"));
    engine::SeedInfo seed;
    seed.path = path;
    // The layer switch is the one setting carried over from the previous seed; its detected key
    // and tempo, note and label are dropped because they belong to the old file.
    seed.useAsLayer = draft_->intent().seed && draft_->intent().seed->useAsLayer;
    draft_->editIntent([&seed](engine::Intent& draft) { draft.seed = seed; });
    draft_->touch(seedCard());
    // Remembering the path lets applySeed see that this waveform was already requested and not
    // load it a second time.
    seed_->setPeaksPath(path);
    seed_->loadPeaks(path);
    if (mock_) {
        mock_->analyseSeed(path, false);
        return;
    }
    client_.actWithReply(
        QStringLiteral("seed"), QJsonObject{{QStringLiteral("path"), path}},
        [self = QPointer<SummonModel>(this), path](int status, const QString& body) {
            // The answer may arrive after the model is destroyed; the QPointer is then null and
            // the answer is dropped.
            if (self) {
                self->handleSeedReply(status, body, path, false);
            }
        });
}

void SummonModel::toggleSeedRecording() {
    if (seed_->recording()) {
        // The flag is cleared before the stop is sent, so another press would begin a new
        // recording rather than stop twice.
        seed_->setRecording(false);
        if (mock_) {
            mock_->cancelSeedRecording();
            finishMockSeedRecording();
        } else {
            // Nothing is applied here: stopping makes the engine answer the record request that is
            // still open, and that answer brings the seed.
            client_.act(QStringLiteral("rec"), QStringLiteral("stop"));
        }
        return;
    }
    seed_->setRecording(true);
    seed_->setBusy(QStringLiteral("recording the seed \u00b7 8 bars max \u00b7 REC again to stop"));
    if (mock_) {
        mock_->startSeedRecording();
        return;
    }
    // The engine answers when the recording is over.
    client_.actWithReplyWithin(
        QStringLiteral("seed"), QStringLiteral("record"), seedRecordTimeout,
        [self = QPointer<SummonModel>(this)](int status, const QString& body) {
            if (self) {
                // No path is passed, since the recording's file is known only from the engine's
                // answer; this also rules out falling back to a file name.
                self->handleSeedReply(status, body, std::nullopt, true);
            }
        });
}

void SummonModel::finishMockSeedRecording() {
    if (mock_) {
        mock_->finishSeedRecording();
    }
}

void SummonModel::handleSeedReply(int status, const QString& body,
                                  const std::optional<QString>& path, bool recorded) {
    const ReplyBody reply = readReplyBody(body);
    const ReplyOutcome outcome = replyOutcome(status, reply);
    if (outcome == ReplyOutcome::NoAnswer || outcome == ReplyOutcome::TooOld) {
        const bool noAnswer = outcome == ReplyOutcome::NoAnswer;
        seed_->setRecording(false);
        // A path means a file was being analysed, so its name can still suggest key and tempo, and
        // the note tells the user why. A recording has nothing to fall back on and gets a toast.
        if (path) {
            applySeed(*path, analyseFileName(*path), false,
                      noAnswer ? QStringLiteral("from the file name \u00b7 the sound engine did "
                                                "not answer")
                               : QStringLiteral("from the file name \u00b7 needs a newer sound "
                                                "engine"));
        } else {
            seed_->setBusy(std::nullopt);
            if (noAnswer) {
                toast(QStringLiteral("Seed REC"),
                      QStringLiteral("The sound engine did not answer."), seedNoticeSeconds);
            } else {
                toast(QStringLiteral("Seed REC needs a newer sound engine"),
                      QStringLiteral("This needs a newer sound engine. Please reinstall Velmorin."),
                      seedNoticeSeconds);
            }
        }
        return;
    }
    if (outcome == ReplyOutcome::Refused) {
        // A refusal does not use the file name. For a chosen file, the seed that analyseSeed put
        // in the draft stays there without a detected result.
        seed_->setBusy(std::nullopt);
        seed_->setRecording(false);
        toast(QStringLiteral("Seed"), errorOrStatus(reply, status), seedNoticeSeconds);
        return;
    }
    const SeedReply seed = readSeedReply(body);
    // The path in the engine's answer wins over the one that was sent, so the seed may end up
    // pointing at a different file from the one chosen.
    const std::optional<QString> seedPath = seed.path ? seed.path : path;
    if (!seed.detected || !seedPath) {
        return; // the snapshot's intent brings the seed
    }
    // The same clamps as a seed from a snapshot before it reaches the draft.
    applySeed(*seedPath, clampedSeedDetected(*seed.detected), recorded, std::nullopt);
}

void SummonModel::applySeed(const QString& path,
                            const std::optional<engine::SeedDetected>& detected, bool recorded,
                            const std::optional<QString>& note) {
    seed_->setBusy(std::nullopt);
    seed_->setRecording(false);
    engine::SeedInfo seed;
    seed.path = path;
    seed.detected = detected;
    seed.useAsLayer = draft_->intent().seed && draft_->intent().seed->useAsLayer;
    seed.recorded = recorded;
    seed.note = note;
    // The label keeps the name of the file the user picked even when the engine answers with
    // another path. If the draft holds "/loops/Am.wav" without a label, the new seed is labelled
    // "Am.wav"; an existing label is kept as it is. Recorded seeds, old or new, take no part in
    // this.
    if (!recorded && draft_->intent().seed && !draft_->intent().seed->path.isEmpty() &&
        !draft_->intent().seed->recorded) {
        seed.label = draft_->intent().seed->label
                         ? draft_->intent().seed->label
                         : engine::blocks::lastPathComponent(draft_->intent().seed->path);
    }
    draft_->editIntent([&seed](engine::Intent& draft) { draft.seed = seed; });
    draft_->touch(seedCard());
    // A file seed normally has its waveform under this path already. Loading is needed for a
    // recording or when the engine named a different path.
    if (seed_->peaksPath() != path) {
        seed_->setPeaksPath(path);
        seed_->loadPeaks(path);
    }
}

void SummonModel::toggleSeedLayer() {
    if (!draft_->intent().seed) {
        return;
    }
    // The switch is flipped on a copy, and the whole intent is then set back into the draft.
    engine::Intent next = draft_->intent();
    next.seed->useAsLayer = !next.seed->useAsLayer;
    draft_->setIntent(next);
    draft_->touch(seedCard());
}

void SummonModel::clearSeed() {
    // Playback is stopped first, so the removed seed does not go on sounding with no seed left in
    // the draft.
    seed_->stopPlayback();
    draft_->editIntent([](engine::Intent& draft) { draft.seed.reset(); });
    seed_->setPeaks({});
    seed_->setPeaksPath(std::nullopt);
    seed_->setBusy(std::nullopt);
    draft_->touch(seedCard());
}

bool SummonModel::seedFileExists() const {
    const std::optional<engine::SeedInfo>& seed = draft_->intent().seed;
    // False without a seed, for an empty path, and for a path that names a folder.
    return seed && !seed->path.isEmpty() && QFileInfo(seed->path).isFile();
}

void SummonModel::toggleSeedPlayback() {
    // Stopping comes before the look at the draft, so it works even when the draft no longer has a
    // seed.
    if (seed_->playing()) {
        seed_->stopPlayback();
        return;
    }
    if (draft_->intent().seed) {
        seed_->togglePlayback(draft_->intent().seed->path);
    }
}

} // namespace summon
