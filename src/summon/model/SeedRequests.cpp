/*
 * Turns each action on the seed card into edits of the draft and, for a file or a recording, a
 * request to the engine or the mock. The engine's answers arrive later in handleSeedReply, which
 * ends in a notice, in applySeed or in leaving the seed to the snapshot. The draft, busy text,
 * recording flag and waveform live in the model, so nothing is kept here between calls. Each edit
 * of the draft is followed by a touch under the same card id.
 */
#include "summon/model/SeedRequests.h"

#include "engine/model/EngineClient.h"
#include "engine/wire/BlockReading.h"
#include "summon/model/MockSummon.h"
#include "summon/model/SeedFileName.h"
#include "summon/model/SummonModel.h"
#include "summon/model/SummonNotice.h"
#include "summon/model/SummonReplies.h"

#include <QFileInfo>
#include <QJsonObject>
#include <QPointer>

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

SeedRequests::SeedRequests(SummonModel& model)
    : QObject(&model)
    , model_(model) {}

// The file becomes the draft's seed before anything is known about it: the SeedInfo goes in
// without detected values, and a later applySeed replaces it with one that has them.
void SeedRequests::analyseSeed(const QUrl& file) {
    const QString path = file.isLocalFile() ? file.toLocalFile() : file.path();
    model_.seed().setBusy(QStringLiteral("analysing\u2026"));
    engine::SeedInfo seed;
    seed.path = path;
    // The whole SeedInfo is replaced below, so the layer switch is read from the old seed first;
    // with no old seed it is off.
    seed.useAsLayer = model_.draft().intent().seed && model_.draft().intent().seed->useAsLayer;
    model_.draft().editIntent([&seed](engine::Intent& draft) { draft.seed = seed; });
    model_.draft().touch(seedCard());
    // With the path noted here, applySeed finds it unchanged when the reply comes and does not
    // load the same waveform twice.
    model_.seed().setPeaksPath(path);
    model_.seed().loadPeaks(path);
    if (MockSummon* mock = model_.mockSummon()) {
        mock->analyseSeed(path, false);
        return;
    }
    model_.client().actWithReply(
        QStringLiteral("seed"), QJsonObject{{QStringLiteral("path"), path}},
        [self = QPointer<SeedRequests>(this), path](int status, const QString& body) {
            // The reply can come after this object is gone; the QPointer is null then and the
            // reply is dropped.
            if (self) {
                self->handleSeedReply(status, body, path, false);
            }
        });
}

void SeedRequests::toggleSeedRecording() {
    if (model_.seed().recording()) {
        model_.seed().setRecording(false);
        if (MockSummon* mock = model_.mockSummon()) {
            mock->cancelSeedRecording();
            mock->finishSeedRecording();
        } else {
            // This only asks for the stop. The recorded seed comes as the reply to the record
            // request that is still pending, through handleSeedReply.
            model_.client().act(QStringLiteral("rec"), QStringLiteral("stop"));
        }
        return;
    }
    model_.seed().setRecording(true);
    model_.seed().setBusy(
        QStringLiteral("recording the seed \u00b7 8 bars max \u00b7 REC again to stop"));
    if (MockSummon* mock = model_.mockSummon()) {
        mock->startSeedRecording();
        return;
    }
    // The engine answers when the recording is over.
    model_.client().actWithReplyWithin(
        QStringLiteral("seed"), QStringLiteral("record"), seedRecordTimeout,
        [self = QPointer<SeedRequests>(this)](int status, const QString& body) {
            if (self) {
                self->handleSeedReply(status, body, std::nullopt, true);
            }
        });
}

// Shared end of both requests. A file request passes its path and recorded = false; a recording
// passes no path, since only the engine knows where it wrote the take.
void SeedRequests::handleSeedReply(int status, const QString& body,
                                   const std::optional<QString>& path, bool recorded) {
    const ReplyBody reply = readReplyBody(body);
    const ReplyOutcome outcome = replyOutcome(status, reply);
    if (outcome == ReplyOutcome::NoAnswer || outcome == ReplyOutcome::TooOld) {
        const bool noAnswer = outcome == ReplyOutcome::NoAnswer;
        model_.seed().setRecording(false);
        // A file still has a name to read values from, so it gets a seed with a note saying why. A
        // recording has nothing to fall back on and only shows a notice.
        if (path) {
            applySeed(*path, analyseFileName(*path), false,
                      noAnswer ? QStringLiteral("from the file name \u00b7 the sound engine did "
                                                "not answer")
                               : QStringLiteral("from the file name \u00b7 needs a newer sound "
                                                "engine"));
        } else {
            model_.seed().setBusy(std::nullopt);
            if (noAnswer) {
                showNotice(model_.client(), QStringLiteral("Seed REC"),
                           QStringLiteral("The sound engine did not answer."), seedNoticeSeconds);
            } else {
                showNotice(
                    model_.client(), QStringLiteral("Seed REC needs a newer sound engine"),
                    QStringLiteral("This needs a newer sound engine. Please reinstall Velmorin."),
                    seedNoticeSeconds);
            }
        }
        return;
    }
    // The draft is left alone here: after a refused file the seed stays as analyseSeed put it,
    // without detected values.
    if (outcome == ReplyOutcome::Refused) {
        model_.seed().setBusy(std::nullopt);
        model_.seed().setRecording(false);
        showNotice(model_.client(), QStringLiteral("Seed"), errorOrStatus(reply, status),
                   seedNoticeSeconds);
        return;
    }
    const SeedReply seed = readSeedReply(body);
    // The engine's path wins over the one asked for; for a recording it is the only one.
    const std::optional<QString> seedPath = seed.path ? seed.path : path;
    if (!seed.detected || !seedPath) {
        return; // the snapshot's intent brings the seed
    }
    // The same clamps as a seed from a snapshot before it reaches the draft.
    applySeed(*seedPath, clampedSeedDetected(*seed.detected), recorded, std::nullopt);
}

// Replaces the draft's seed as a whole. The layer switch and the label are taken from the seed
// still in the draft, so they must be read before editIntent runs.
void SeedRequests::applySeed(const QString& path,
                             const std::optional<engine::SeedDetected>& detected, bool recorded,
                             const std::optional<QString>& note) {
    model_.seed().setBusy(std::nullopt);
    model_.seed().setRecording(false);
    engine::SeedInfo seed;
    seed.path = path;
    seed.detected = detected;
    seed.useAsLayer = model_.draft().intent().seed && model_.draft().intent().seed->useAsLayer;
    seed.recorded = recorded;
    seed.note = note;
    // When one file seed replaces another, the label is kept or, if there was none, made from the
    // old path. After analyseSeed the old path is the file the user gave, so its name still shows
    // when the engine answers with a different path. Recordings neither pass on a label nor
    // receive one.
    if (!recorded && model_.draft().intent().seed &&
        !model_.draft().intent().seed->path.isEmpty() && !model_.draft().intent().seed->recorded) {
        seed.label = model_.draft().intent().seed->label
                         ? model_.draft().intent().seed->label
                         : engine::blocks::lastPathComponent(model_.draft().intent().seed->path);
    }
    model_.draft().editIntent([&seed](engine::Intent& draft) { draft.seed = seed; });
    model_.draft().touch(seedCard());
    // A new recording may be written to the file of the one before it: its
    // waveform is read again. The mock records no file: the waveform it drew
    // stays.
    const bool rerecorded = recorded && model_.mockSummon() == nullptr;
    if (model_.seed().peaksPath() != path || rerecorded) {
        model_.seed().setPeaksPath(path);
        model_.seed().loadPeaks(path);
    }
}

void SeedRequests::toggleSeedLayer() {
    if (!model_.draft().intent().seed) {
        return;
    }
    // The edit is made on a copy and handed back whole, so the draft changes in one step.
    engine::Intent next = model_.draft().intent();
    next.seed->useAsLayer = !next.seed->useAsLayer;
    model_.draft().setIntent(next);
    model_.draft().touch(seedCard());
}

void SeedRequests::clearSeed() {
    model_.seed().stopPlayback();
    model_.draft().editIntent([](engine::Intent& draft) { draft.seed.reset(); });
    model_.seed().setPeaks({});
    // Forgetting the path matters as much as dropping the peaks: if the same file is applied
    // again, applySeed sees a different path and loads its waveform.
    model_.seed().setPeaksPath(std::nullopt);
    model_.seed().setBusy(std::nullopt);
    model_.draft().touch(seedCard());
}

bool SeedRequests::seedFileExists() const {
    const std::optional<engine::SeedInfo>& seed = model_.draft().intent().seed;
    return seed && !seed->path.isEmpty() && QFileInfo(seed->path).isFile();
}

void SeedRequests::toggleSeedPlayback() {
    // Stopping comes first and does not look at the draft, so a running player can be stopped even
    // when the draft has no seed.
    if (model_.seed().playing()) {
        model_.seed().stopPlayback();
        return;
    }
    if (model_.draft().intent().seed) {
        model_.seed().togglePlayback(model_.draft().intent().seed->path);
    }
}

} // namespace summon
