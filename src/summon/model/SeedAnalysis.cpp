#include "engine/model/EngineClient.h"
#include "engine/wire/BlockReading.h"
#include "summon/model/MockSummon.h"
#include "summon/model/SeedFileName.h"
#include "summon/model/SeedPeaks.h"
#include "summon/model/SummonModel.h"
#include "summon/model/SummonReplies.h"

#include <QFutureWatcher>
#include <QJsonObject>
#include <QtConcurrent/QtConcurrentRun>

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
    setSeedBusy(QStringLiteral("analysing\u2026"));
    engine::SeedInfo seed;
    seed.path = path;
    seed.useAsLayer = draft_.seed && draft_.seed->useAsLayer;
    editDraft([&seed](engine::Intent& draft) { draft.seed = seed; });
    touch(seedCard());
    setSeedPeaksPath(path);
    loadSeedPeaks(path);
    if (mock_) {
        mock_->analyseSeed(path, false);
        return;
    }
    client_.actWithReply(
        QStringLiteral("seed"), QJsonObject{{QStringLiteral("path"), path}},
        [self = QPointer<SummonModel>(this), path](int status, const QString& body) {
            if (self) {
                self->handleSeedReply(status, body, path, false);
            }
        });
}

void SummonModel::toggleSeedRecording() {
    if (seedRecording_) {
        setSeedRecording(false);
        if (mock_) {
            mock_->cancelSeedRecording();
            finishMockSeedRecording();
        } else {
            client_.act(QStringLiteral("rec"), QStringLiteral("stop"));
        }
        return;
    }
    setSeedRecording(true);
    setSeedBusy(QStringLiteral("recording the seed \u00b7 8 bars max \u00b7 REC again to stop"));
    if (mock_) {
        mock_->startSeedRecording();
        return;
    }
    // The engine answers when the recording is over.
    client_.actWithReplyWithin(
        QStringLiteral("seed"), QStringLiteral("record"), seedRecordTimeout,
        [self = QPointer<SummonModel>(this)](int status, const QString& body) {
            if (self) {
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
        setSeedRecording(false);
        if (path) {
            applySeed(*path, analyseFileName(*path), false,
                      noAnswer ? QStringLiteral("from the file name \u00b7 the sound engine did "
                                                "not answer")
                               : QStringLiteral("from the file name \u00b7 needs a newer sound "
                                                "engine"));
        } else {
            setSeedBusy(std::nullopt);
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
        setSeedBusy(std::nullopt);
        setSeedRecording(false);
        toast(QStringLiteral("Seed"), errorOrStatus(reply, status), seedNoticeSeconds);
        return;
    }
    const SeedReply seed = readSeedReply(body);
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
    setSeedBusy(std::nullopt);
    setSeedRecording(false);
    engine::SeedInfo seed;
    seed.path = path;
    seed.detected = detected;
    seed.useAsLayer = draft_.seed && draft_.seed->useAsLayer;
    seed.recorded = recorded;
    seed.note = note;
    if (!recorded && draft_.seed && !draft_.seed->path.isEmpty() && !draft_.seed->recorded) {
        seed.label = draft_.seed->label ? draft_.seed->label
                                        : engine::blocks::lastPathComponent(draft_.seed->path);
    }
    editDraft([&seed](engine::Intent& draft) { draft.seed = seed; });
    touch(seedCard());
    if (seedPeaksPath_ != path) {
        setSeedPeaksPath(path);
        loadSeedPeaks(path);
    }
}

void SummonModel::toggleSeedLayer() {
    if (!draft_.seed) {
        return;
    }
    engine::Intent next = draft_;
    next.seed->useAsLayer = !next.seed->useAsLayer;
    setDraft(next);
    touch(seedCard());
}

void SummonModel::clearSeed() {
    stopSeedPlayer();
    setSeedPlaying(false);
    editDraft([](engine::Intent& draft) { draft.seed.reset(); });
    setSeedPeaks({});
    setSeedPeaksPath(std::nullopt);
    setSeedBusy(std::nullopt);
    touch(seedCard());
}

void SummonModel::loadSeedPeaks(const QString& path) {
    // The watcher belongs to the model: a result that arrives after the model
    // is gone goes nowhere.
    auto* watcher = new QFutureWatcher<QList<double>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, path] {
        watcher->deleteLater();
        if (seedPeaksPath_ == path && watcher->future().resultCount() > 0) {
            setSeedPeaks(watcher->result());
        }
    });
    watcher->setFuture(QtConcurrent::run([path] { return readSeedPeaks(path, seedPeakCount); }));
}

} // namespace summon
