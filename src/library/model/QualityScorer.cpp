// The loop-quality scorer's operations: score, stop, the auto-score switch and
// the app-side simulated status.

#include "library/model/QualityScorer.h"

#include "engine/model/ChangeOnly.h"
#include "engine/model/EngineClient.h"
#include "library/model/LibraryRequests.h"
#include "library/model/LibraryTexts.h"
#include "library/model/QualityTexts.h"
#include "library/model/QualityViews.h"

#include <QDir>
#include <QJsonDocument>
#include <QPointer>

namespace library {

using engine::publishIfChanged;

namespace {

// In seconds. It is checked only in takeBlock, so an unconfirmed switch is given up when the next
// block arrives after this time, not by a timer.
constexpr double autoScoreGiveUp = 4;

} // namespace

// Both references are kept, so the client and the requests must outlive the scorer.
QualityScorer::QualityScorer(engine::EngineClient& client, LibraryRequests& requests,
                             std::function<void()> openHelp, QObject* parent)
    : QObject(parent)
    , client_(client)
    , requests_(requests)
    , openHelp_(std::move(openHelp)) {
    // The scorer's views follow every value they read.
    connect(&requests_, &LibraryRequests::wireChanged, this, &QualityScorer::qualityViewChanged);
    // qualityLine and qualityPrefs share one notify signal. A new member that either view reads
    // needs its change signal added to this list, or QML keeps showing the old text.
    for (auto signal : {&QualityScorer::qualityStopAskedChanged,
                        &QualityScorer::autoScoreSentChanged, &QualityScorer::qualityNoteChanged}) {
        connect(this, signal, this, &QualityScorer::qualityViewChanged);
    }
}

QualityScorer::~QualityScorer() = default;

double QualityScorer::unixNow() const {
    return unixTime(client_.now());
}

void QualityScorer::setQualityStopAsked(bool asked) {
    publishIfChanged(this, qualityStopAsked_, asked, &QualityScorer::qualityStopAskedChanged);
}

void QualityScorer::setAutoScoreSent(std::optional<bool> sent) {
    publishIfChanged(this, autoScoreSent_, sent, &QualityScorer::autoScoreSentChanged);
}

void QualityScorer::setQualityNote(const std::optional<QString>& note) {
    publishIfChanged(this, qualityNote_, note, &QualityScorer::qualityNoteChanged);
}

// The view getters read the status back from the requests, not from the members here, so a change
// to qualityMock_ shows up only after this call.
void QualityScorer::publishQuality() {
    requests_.setQuality(qualityMock_ ? qualityMock_ : engineQuality_);
}

// The engine's status is stored even while a simulated one hides it, so clearing the simulation
// can bring back the latest. The effective status is returned, not published; that is left to the
// caller.
std::optional<engine::LibQuality> QualityScorer::takeBlock(const engine::LibraryWire& block,
                                                           double nowUnix) {
    // The effective status: the app-side one wins.
    engineQuality_ = block.quality;
    const std::optional<engine::LibQuality> effective = qualityMock_ ? qualityMock_ : block.quality;

    // A stop asked for holds while the job still runs.
    if (qualityStopAsked_) {
        // A missing status, a missing job and any state but "running" all count as not running,
        // and each ends the stop request.
        const bool running =
            effective && effective->job && effective->job->state == QLatin1String("running");
        if (!running) {
            setQualityStopAsked(false);
        }
    }

    // The auto-score switch is confirmed, or given up.
    if (autoScoreSent_) {
        // Waiting ends when there is no usable scorer, when the status echoes the value sent, or
        // when time runs out. Sent at 100, a block at 103 with the old value keeps waiting; one at
        // 105 gives up. nowUnix must come from the same clock as unixNow().
        if (!effective || !effective->available || effective->autoScore == *autoScoreSent_ ||
            nowUnix - autoScoreSentAt_ > autoScoreGiveUp) {
            setAutoScoreSent(std::nullopt);
        }
    }
    return effective;
}

void QualityScorer::setMockQuality(const std::optional<engine::LibQuality>& status) {
    // Passing none republishes the stored engine status at once, without waiting for another
    // block.
    qualityMock_ = status;
    publishQuality();
}

void QualityScorer::showMockQuality(int scenario) {
    const std::optional<QJsonObject> status = mockQualityStatus(scenario, unixNow());
    // An unknown scenario and a status that fails to decode both end as none, which clears the
    // simulation.
    setMockQuality(status ? qualityFromJson(*status) : std::nullopt);
}

void QualityScorer::scoreQuality() {
    // While a simulation is set, nothing goes to the engine; whichever scenario was showing is
    // replaced by the running one, number 3.
    if (!qualityMock_) {
        requests_.libraryPost({{QStringLiteral("op"), QStringLiteral("score_quality")}});
        return;
    }
    const std::optional<QJsonObject> running = mockQualityStatus(3, unixNow());
    setMockQuality(running ? qualityFromJson(*running) : std::nullopt);
}

void QualityScorer::stopQuality() {
    // Set before anything is sent, so the views can show the request straight away. takeBlock
    // clears it later.
    setQualityStopAsked(true);
    if (qualityMock_ && qualityMock_->job) {
        // Works on a copy that keeps the job's counts, then replaces the whole simulated status so
        // that it is published.
        engine::LibQuality stopped = *qualityMock_;
        stopped.job->state = QStringLiteral("stopped");
        stopped.job->finishedAt = unixNow();
        setMockQuality(stopped);
        return;
    }
    requests_.libraryPost({{QStringLiteral("op"), QStringLiteral("stop_quality")}});
}

void QualityScorer::setAutoScore(bool on) {
    setAutoScoreSent(on);
    autoScoreSentAt_ = unixNow();
    // Removes the message of an earlier failure before the new attempt starts.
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
            // The reply can arrive after the scorer is destroyed; the QPointer is null by then.
            if (!self) {
                return;
            }
            const QJsonDocument document = QJsonDocument::fromJson(body.toUtf8());
            const QJsonObject answer = document.isObject() ? document.object() : QJsonObject();
            const QJsonValue ok = answer.value(QStringLiteral("ok"));
            // A 200 counts as accepted unless "ok" is explicitly false. A body that is not a JSON
            // object has become an empty object, so it passes as well.
            if (status == 200 && !(ok.isBool() && !ok.toBool())) {
                return; // confirmed later by a library block, or given up
            }
            // Used only if the answer has neither a string "error" nor a string "reason"; "error"
            // is preferred.
            QString reason = QStringLiteral("no answer (%1)").arg(status);
            if (const QJsonValue error = answer.value(QStringLiteral("error")); error.isString()) {
                reason = error.toString();
            } else if (const QJsonValue why = answer.value(QStringLiteral("reason"));
                       why.isString()) {
                reason = why.toString();
            }
            self->setQualityNote(QStringLiteral("The sound engine did not take it: ") + reason);
            self->setAutoScoreSent(std::nullopt);
        });
}

void QualityScorer::openQualityHelp() {
    // Calling an empty std::function would throw.
    if (openHelp_) {
        openHelp_();
    }
}

QVariant QualityScorer::autoScoreSentValue() const {
    // An invalid QVariant tells QML that nothing is pending, which a plain bool could not
    // distinguish from a pending "off".
    return autoScoreSent_ ? QVariant::fromValue(*autoScoreSent_) : QVariant();
}

QVariantMap QualityScorer::qualityLineValue() const {
    const engine::LibraryWire& wire = requests_.wire();
    if (!wire.quality) {
        return {};
    }
    return qualityLineView(*wire.quality, qualityStopAsked_, wire.job.has_value()).toVariantMap();
}

QVariantMap QualityScorer::qualityPrefsValue() const {
    return qualityPrefsView(requests_.wire().quality, autoScoreSent_, qualityNote_,
                            QDir::homePath())
        .toVariantMap();
}

} // namespace library
