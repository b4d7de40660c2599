/*
 * Turns the summon model's draft and seed into the values a card binds to, and carries clicks and
 * files back into the model. Nothing derived is stored: each getter reads the model afresh, and
 * one changed signal tells bindings to ask again. Without a model, or without a seed in the
 * draft's intent, the getters fall back to empty or false values. Clicks on the badges copy the
 * detected values into the draft, while an accepted file goes to the model's seed requests.
 */
#include "summon/view/SeedCardState.h"

#include "summon/model/CardHelpers.h"
#include "summon/model/SeedFileCheck.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <cmath>

namespace summon {

SeedCardState::SeedCardState(QObject* parent)
    : QObject(parent) {}

void SeedCardState::setSummon(SummonModel* summon) {
    if (summon_ == summon) {
        return;
    }
    // The old model's parts are let go first, or their signals would still refresh this card. If
    // that model has been destroyed, the QPointer is null and there is nothing to disconnect.
    if (summon_) {
        disconnect(&summon_->draft(), nullptr, this, nullptr);
        disconnect(&summon_->seed(), nullptr, this, nullptr);
    }
    summon_ = summon;
    if (summon_) {
        connect(&summon_->draft(), &SummonDraft::intentChanged, this, &SeedCardState::changed);
        SummonSeed* s = &summon_->seed();
        connect(s, &SummonSeed::busyChanged, this, &SeedCardState::changed);
        connect(s, &SummonSeed::peaksChanged, this, &SeedCardState::changed);
        connect(s, &SummonSeed::recordingChanged, this, &SeedCardState::changed);
        connect(s, &SummonSeed::playingChanged, this, &SeedCardState::changed);
    }
    emit summonChanged();
    emit changed();
}

// The result points into the draft's own intent, not to a copy. Use it at once and do not keep it
// across a setIntent.
const engine::SeedInfo* SeedCardState::seed() const {
    if (!summon_ || !summon_->draft().intent().seed) {
        return nullptr;
    }
    return &*summon_->draft().intent().seed;
}

bool SeedCardState::hasSeed() const {
    return seed() != nullptr;
}

bool SeedCardState::hasContent() const {
    // Peaks or a running recording count on their own, so the zone can show a wave before the
    // draft has a seed.
    return summon_ && (seed() || !summon_->seed().peaks().isEmpty() || summon_->seed().recording());
}

bool SeedCardState::labelBusy() const {
    return summon_ && summon_->seed().busy().has_value();
}

// Busy text wins over everything, then the fixed wording for a recording, then the seed's own
// display label in upper case.
QString SeedCardState::label() const {
    if (labelBusy()) {
        return *summon_->seed().busy();
    }
    const engine::SeedInfo* s = seed();
    if (!s) {
        return QString();
    }
    if (s->recorded) {
        return QStringLiteral("RECORDED SEED");
    }
    return engine::seedDisplayLabel(*s).toUpper();
}

QString SeedCardState::note() const {
    const engine::SeedInfo* s = seed();
    if (labelBusy() || !s || !s->note) {
        return QString();
    }
    return *s->note;
}

QString SeedCardState::confidenceText(double confidence) {
    return QString::number(static_cast<qint64>(std::round(confidence * 100))) + QLatin1Char('%');
}

QVariantMap SeedCardState::keyBadge() const {
    const engine::SeedInfo* s = seed();
    if (s && s->detected && s->detected->tonic) {
        // The C++ remainder keeps the sign, so 12 is added and the remainder taken again to get an
        // index from 0 to 11: -1 gives 11, and 14 gives 2.
        const qint64 pc = ((*s->detected->tonic % 12) + 12) % 12;
        // A key detected without a mode counts as major, here and in useDetectedKey.
        const bool minor = s->detected->minor.value_or(false);
        return {
            {QStringLiteral("text"),
             engine::noteNames()[static_cast<std::size_t>(pc)] +
                 (minor ? QStringLiteral(" minor") : QStringLiteral(" major"))},
            {QStringLiteral("detail"), QString()},
            {QStringLiteral("dot"), QStringLiteral("aqua")},
            {QStringLiteral("warm"), false},
            {QStringLiteral("clickable"), true},
            {QStringLiteral("help"), QStringLiteral("Detected key: click to use it for the song")}};
    }
    // Only the unclear badge waits for the busy label to go; a key already detected is shown
    // regardless.
    if (s && !labelBusy()) {
        return {{QStringLiteral("text"), QStringLiteral("key unclear")},
                {QStringLiteral("detail"), QString()},
                {QStringLiteral("dot"), QStringLiteral("white")},
                {QStringLiteral("warm"), false},
                {QStringLiteral("clickable"), false},
                {QStringLiteral("help"), QString()}};
    }
    return {};
}

QVariantMap SeedCardState::tempoBadge() const {
    const engine::SeedInfo* s = seed();
    // Unlike the key, a seed with no detection result at all gets no tempo badge, not even an
    // unclear one.
    if (!s || labelBusy() || !s->detected) {
        return {};
    }
    const engine::SeedDetected& d = *s->detected;
    const QString detail = d.confidence ? confidenceText(*d.confidence) : QString();
    // A tempo without a confidence is accepted, and exactly 0.5 is enough. At 0.49 the badge turns
    // unclear but still shows 49% as its detail.
    if (d.bpm && (!d.confidence || *d.confidence >= 0.5)) {
        return {{QStringLiteral("text"), cardNumberText(*d.bpm) + QStringLiteral(" BPM")},
                {QStringLiteral("detail"), detail},
                {QStringLiteral("dot"), QStringLiteral("tempo")},
                {QStringLiteral("warm"), true},
                {QStringLiteral("clickable"), true},
                {QStringLiteral("help"),
                 QStringLiteral("Detected tempo (confidence): click to use it for the song")}};
    }
    return {
        {QStringLiteral("text"), QStringLiteral("tempo unclear")},
        {QStringLiteral("detail"), detail},
        {QStringLiteral("dot"), QStringLiteral("cyan")},
        {QStringLiteral("warm"), false},
        {QStringLiteral("clickable"), false},
        {QStringLiteral("help"), QStringLiteral("Tempo confidence under 0.5: it is not guessed")}};
}

bool SeedCardState::layerOn() const {
    const engine::SeedInfo* s = seed();
    return s && s->useAsLayer;
}

void SeedCardState::useDetectedKey() {
    const engine::SeedInfo* s = seed();
    if (!s || !s->detected || !s->detected->tonic) {
        return;
    }
    // The whole intent is copied so that its other fields survive. The detected values are read
    // through s before setIntent, which may replace what s points to.
    engine::Intent copy = summon_->draft().intent();
    copy.tonic = *s->detected->tonic;
    copy.minor = s->detected->minor.value_or(false);
    summon_->draft().setIntent(copy);
    summon_->draft().touch(QStringLiteral("key"));
}

void SeedCardState::useDetectedTempo() {
    const engine::SeedInfo* s = seed();
    // This is the badge's clickable rule in reverse, checked again because QML can call the method
    // directly. Change both together.
    if (!s || !s->detected || !s->detected->bpm ||
        (s->detected->confidence && *s->detected->confidence < 0.5)) {
        return;
    }
    engine::Intent copy = summon_->draft().intent();
    copy.bpm = *s->detected->bpm;
    summon_->draft().setIntent(copy);
    summon_->draft().touch(QStringLiteral("tempo"));
}

namespace {

// One folder for the whole process, shared by the cards and forgotten when the program ends.
QString& lastSeedFolder() {
    static QString folder;
    return folder;
}

} // namespace

QString SeedCardState::chooserFolder() {
    if (!lastSeedFolder().isEmpty()) {
        return lastSeedFolder();
    }
    return QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
}

bool SeedCardState::takeFile(const QUrl& url) {
    if (!summon_ || !acceptableSeedFile(url)) {
        return false;
    }
    // Stored only after the file is accepted, so a refused one leaves the folder alone, and before
    // the signal, so that bindings to chooserFolder read the new value.
    lastSeedFolder() = QFileInfo(url.toLocalFile()).absolutePath();
    emit changed();
    summon_->seedRequests().analyseSeed(url);
    return true;
}

bool SeedCardState::takeDrop(const QList<QUrl>& urls) {
    // The empty test must come first, since first() needs an element. If the first file is
    // refused, the others are not tried.
    return !urls.isEmpty() && takeFile(urls.first());
}

} // namespace summon
