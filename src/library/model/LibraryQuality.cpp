// The loop-quality scorer's operations: score, stop, the auto-score switch and
// the app-side simulated status.

#include "engine/model/EngineClient.h"
#include "library/model/LibraryModel.h"
#include "library/model/QualityTexts.h"

#include <QJsonDocument>

namespace library {

// Only the quality part of the stored block is replaced; the rest is copied unchanged. A simulated
// status hides the engine's, which stays in engineQuality_ and shows again once the simulated one
// is gone.
void LibraryModel::publishQuality() {
    engine::LibraryWire next = wire_;
    next.quality = qualityMock_ ? qualityMock_ : engineQuality_;
    setWire(next);
}

// Passing nothing ends the simulation and brings back the engine's status.
void LibraryModel::setMockQuality(const std::optional<engine::LibQuality>& status) {
    qualityMock_ = status;
    publishQuality();
}

void LibraryModel::showMockQuality(int scenario) {
    const std::optional<QJsonObject> status = mockQualityStatus(scenario, unixNow());
    // A scenario without a status, or one that does not parse, removes the simulated status.
    setMockQuality(status ? qualityFromJson(*status) : std::nullopt);
}

void LibraryModel::scoreQuality() {
    // The engine is asked only while no simulation is on; otherwise the status of scenario 3,
    // built for the current time, takes the place of the one shown.
    if (!qualityMock_) {
        libraryPost({{QStringLiteral("op"), QStringLiteral("score_quality")}});
        return;
    }
    const std::optional<QJsonObject> running = mockQualityStatus(3, unixNow());
    setMockQuality(running ? qualityFromJson(*running) : std::nullopt);
}

void LibraryModel::stopQuality() {
    setQualityStopAsked(true);
    if (qualityMock_ && qualityMock_->job) {
        // Works on a copy and hands it to setMockQuality, so that the changed job is also
        // published.
        engine::LibQuality stopped = *qualityMock_;
        stopped.job->state = QStringLiteral("stopped");
        stopped.job->finishedAt = unixNow();
        setMockQuality(stopped);
        return;
    }
    libraryPost({{QStringLiteral("op"), QStringLiteral("stop_quality")}});
}

void LibraryModel::setAutoScore(bool on) {
    // The wanted value and its time are recorded before any answer, and a note left from an
    // earlier refusal is cleared.
    setAutoScoreSent(on);
    autoScoreSentAt_ = unixNow();
    setQualityNote(std::nullopt);
    if (qualityMock_) {
        engine::LibQuality changed = *qualityMock_;
        changed.autoScore = on;
        setMockQuality(changed);
        return;
    }
    client_.actWithReply(
        QStringLiteral("prefs"), QJsonObject{{QStringLiteral("auto_score"), on}},
        [self = QPointer(this)](int status, const QString& body) {
            // The answer can arrive after the model is gone.
            if (!self) {
                return;
            }
            const QJsonDocument document = QJsonDocument::fromJson(body.toUtf8());
            // A body that is not a JSON object becomes an empty one, so the lookups below find
            // nothing instead of failing.
            const QJsonObject answer = document.isObject() ? document.object() : QJsonObject();
            const QJsonValue ok = answer.value(QStringLiteral("ok"));
            // Only an explicit false refuses: a 200 without "ok", or with one that is not a
            // boolean, counts as taken.
            if (status == 200 && !(ok.isBool() && !ok.toBool())) {
                return; // confirmed later by a library block, or given up
            }
            // The reason falls back step by step: "error", then "reason", then the status. A 500
            // with an empty body gives "no answer (500)"; a 200 with ok false and error "busy"
            // gives "busy".
            QString reason = QStringLiteral("no answer (%1)").arg(status);
            if (const QJsonValue error = answer.value(QStringLiteral("error")); error.isString()) {
                reason = error.toString();
            } else if (const QJsonValue why = answer.value(QStringLiteral("reason"));
                       why.isString()) {
                reason = why.toString();
            }
            self->setQualityNote(QStringLiteral("The sound engine did not take it: ") + reason);
            // A refused value will not be confirmed by a later block, so it is no longer kept as
            // sent.
            self->setAutoScoreSent(std::nullopt);
        });
}

void LibraryModel::openQualityHelp() {
    if (hooks_.openQualityHelp) {
        hooks_.openQualityHelp();
    }
}

} // namespace library
