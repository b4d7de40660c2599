#include "summon/model/SummonModel.h"

#include "engine/model/ChangeOnly.h"
#include "engine/model/EngineClient.h"
#include "summon/model/Genre.h"
#include "summon/model/IntentVariant.h"
#include "summon/model/MockSummon.h"
#include "summon/model/SummonCards.h"

#include <algorithm>

// The model's state: construction, the setters with their notification rule
// and the forms views read. The operations live in SummonDraft.cpp and
// SummonEnergy.cpp.

namespace summon {

using engine::publishIfChanged;

namespace {

// A set of card ids in the panel's card order.
QStringList inCardOrder(const QSet<QString>& cards) {
    QStringList out;
    for (const QString& id : summonCardIds()) {
        if (cards.contains(id)) {
            out.append(id);
        }
    }
    return out;
}

QSet<QString> cardsOnly(const QSet<QString>& cards) {
    QSet<QString> out;
    for (const QString& id : cards) {
        if (isSummonCard(id)) {
            out.insert(id);
        }
    }
    return out;
}

} // namespace

SummonModel::SummonModel(engine::EngineClient& client)
    : QObject(&client)
    , client_(client)
    , playerFactory_(systemSeedPlayerFactory()) {
    transportStopped_ = isTransportStopped();
    connect(&client, &engine::EngineClient::mapChanged, this, &SummonModel::followTransport);
    connect(&client, &engine::EngineClient::transportChanged, this, &SummonModel::followTransport);
    connect(&client, &engine::EngineClient::songCompleteChanged, this,
            &SummonModel::followTransport);
}

void SummonModel::followTransport() {
    publishIfChanged(this, transportStopped_, isTransportStopped(),
                     &SummonModel::transportStoppedChanged);
}

// Pending tasks only hold guarded pointers to the model, so nothing needs
// cancelling here (the client's time base may already be gone).
SummonModel::~SummonModel() = default;

MockSummon* SummonModel::startMockSummon() {
    if (!mock_) {
        mock_ = new MockSummon(*this);
        emit mockChanged();
    }
    return mock_;
}

double SummonModel::now() const {
    return client_.timeBase().now();
}

void SummonModel::setOpen(bool open) {
    publishIfChanged(this, open_, open, &SummonModel::openChanged);
}

void SummonModel::setDraft(const engine::Intent& draft) {
    if (draft.tonic >= 0 && draft.tonic < 12) {
        publishIfChanged(this, draft_, draft, &SummonModel::draftChanged);
        return;
    }
    engine::Intent kept = draft;
    kept.tonic = ((kept.tonic % 12) + 12) % 12;
    publishIfChanged(this, draft_, std::move(kept), &SummonModel::draftChanged);
}

void SummonModel::editDraft(const std::function<void(engine::Intent&)>& edit) {
    edit(draft_);
    draft_.tonic = ((draft_.tonic % 12) + 12) % 12;
    emit draftChanged();
}

void SummonModel::setDirty(bool dirty) {
    publishIfChanged(this, dirty_, dirty, &SummonModel::dirtyChanged);
}

void SummonModel::setTouched(const QSet<QString>& touched) {
    publishIfChanged(this, touched_, cardsOnly(touched), &SummonModel::touchedChanged);
}

void SummonModel::setServerIntent(const std::optional<engine::Intent>& intent) {
    publishIfChanged(this, serverIntent_, intent, &SummonModel::serverIntentChanged);
}

void SummonModel::setSupported(bool supported) {
    publishIfChanged(this, supported_, supported, &SummonModel::supportedChanged);
}

void SummonModel::setFieldFocused(bool focused) {
    publishIfChanged(this, fieldFocused_, focused, &SummonModel::fieldFocusedChanged);
}

void SummonModel::setParsing(bool parsing) {
    publishIfChanged(this, parsing_, parsing, &SummonModel::parsingChanged);
}

void SummonModel::setLastParsedText(const QString& text) {
    publishIfChanged(this, lastParsedText_, text, &SummonModel::lastParsedTextChanged);
}

void SummonModel::setUnderstood(const QList<engine::ParseItem>& items) {
    publishIfChanged(this, understood_, items, &SummonModel::understoodChanged);
}

void SummonModel::setUnsure(const QStringList& fields) {
    publishIfChanged(this, unsure_, fields, &SummonModel::unsureChanged);
}

void SummonModel::setIgnored(const QStringList& words) {
    publishIfChanged(this, ignored_, words, &SummonModel::ignoredChanged);
}

void SummonModel::setCaptions(const QMap<QString, QString>& captions) {
    QMap<QString, QString> kept;
    for (auto it = captions.cbegin(); it != captions.cend(); ++it) {
        if (isSummonCard(it.key())) {
            kept.insert(it.key(), it.value());
        }
    }
    publishIfChanged(this, captions_, std::move(kept), &SummonModel::captionsChanged);
}

void SummonModel::setUnsureSections(const QSet<QString>& cards) {
    publishIfChanged(this, unsureSections_, cardsOnly(cards), &SummonModel::unsureSectionsChanged);
}

void SummonModel::setKeyCaption(const std::optional<QString>& caption) {
    publishIfChanged(this, keyCaption_, caption, &SummonModel::keyCaptionChanged);
}

void SummonModel::setKeySource(const std::optional<QString>& source) {
    publishIfChanged(this, keySource_, source, &SummonModel::keySourceChanged);
}

void SummonModel::setFeedbackAt(std::optional<double> at) {
    publishIfChanged(this, feedbackAt_, at, &SummonModel::feedbackAtChanged);
}

void SummonModel::setGlowing(bool glowing) {
    publishIfChanged(this, glowing_, glowing, &SummonModel::glowingChanged);
}

void SummonModel::setParseNote(const std::optional<QString>& note) {
    publishIfChanged(this, parseNote_, note, &SummonModel::parseNoteChanged);
}

void SummonModel::setListening(bool listening) {
    publishIfChanged(this, listening_, listening, &SummonModel::listeningChanged);
}

void SummonModel::setTranscript(const QString& transcript) {
    publishIfChanged(this, transcript_, transcript, &SummonModel::transcriptChanged);
}

void SummonModel::setSpeechNote(const std::optional<QString>& note) {
    publishIfChanged(this, speechNote_, note, &SummonModel::speechNoteChanged);
}

void SummonModel::setSpokenPeaks(const QList<double>& peaks) {
    publishIfChanged(this, spokenPeaks_, peaks, &SummonModel::spokenPeaksChanged);
}

void SummonModel::setSeedBusy(const std::optional<QString>& busy) {
    publishIfChanged(this, seedBusy_, busy, &SummonModel::seedBusyChanged);
}

void SummonModel::setSeedPeaks(const QList<double>& peaks) {
    publishIfChanged(this, seedPeaks_, peaks, &SummonModel::seedPeaksChanged);
}

void SummonModel::setSeedPeaksPath(const std::optional<QString>& path) {
    publishIfChanged(this, seedPeaksPath_, path, &SummonModel::seedPeaksPathChanged);
}

void SummonModel::setSeedRecording(bool recording) {
    publishIfChanged(this, seedRecording_, recording, &SummonModel::seedRecordingChanged);
}

void SummonModel::setSeedPlaying(bool playing) {
    publishIfChanged(this, seedPlaying_, playing, &SummonModel::seedPlayingChanged);
}

void SummonModel::setPendingSince(std::optional<double> at) {
    publishIfChanged(this, pendingSince_, at, &SummonModel::pendingSinceChanged);
}

void SummonModel::setPendingDue(std::optional<double> at) {
    publishIfChanged(this, pendingDue_, at, &SummonModel::pendingDueChanged);
}

void SummonModel::setArcDragging(std::optional<qint64> index) {
    publishIfChanged(this, arcDragging_, index, &SummonModel::arcDraggingChanged);
}

void SummonModel::setShowMapEnergy(bool show) {
    publishIfChanged(this, showMapEnergy_, show, &SummonModel::showMapEnergyChanged);
}

void SummonModel::setMenuOpen(bool open) {
    publishIfChanged(this, menuOpen_, open, &SummonModel::menuOpenChanged);
}

void SummonModel::setArcShape(int shape) {
    publishIfChanged(this, arcShape_, shape, &SummonModel::arcShapeChanged);
}

QVariantMap SummonModel::draftValue() const {
    return intentToVariant(draft_);
}

QStringList SummonModel::touchedValue() const {
    return inCardOrder(touched_);
}

QVariant SummonModel::serverIntentValue() const {
    return serverIntent_ ? QVariant(intentToVariant(*serverIntent_)) : QVariant();
}

QVariantList SummonModel::understoodValue() const {
    return parseItemsToVariant(understood_);
}

QVariantMap SummonModel::captionsValue() const {
    QVariantMap out;
    for (auto it = captions_.cbegin(); it != captions_.cend(); ++it) {
        out.insert(it.key(), it.value());
    }
    return out;
}

QStringList SummonModel::unsureSectionsValue() const {
    return inCardOrder(unsureSections_);
}

QVariant SummonModel::keyCaptionValue() const {
    return optionalToVariant(keyCaption_);
}

QVariant SummonModel::keySourceValue() const {
    return optionalToVariant(keySource_);
}

QVariant SummonModel::feedbackAtValue() const {
    return optionalToVariant(feedbackAt_);
}

QVariant SummonModel::parseNoteValue() const {
    return optionalToVariant(parseNote_);
}

QVariant SummonModel::speechNoteValue() const {
    return optionalToVariant(speechNote_);
}

QVariant SummonModel::seedBusyValue() const {
    return optionalToVariant(seedBusy_);
}

QVariant SummonModel::seedPeaksPathValue() const {
    return optionalToVariant(seedPeaksPath_);
}

QVariant SummonModel::pendingSinceValue() const {
    return optionalToVariant(pendingSince_);
}

QVariant SummonModel::pendingDueValue() const {
    return optionalToVariant(pendingDue_);
}

QVariant SummonModel::arcDraggingValue() const {
    return optionalToVariant(arcDragging_);
}

void SummonModel::setArcDraggingValue(const QVariant& index) {
    bool ok = false;
    const qint64 value = index.toLongLong(&ok);
    setArcDragging(index.isValid() && !index.isNull() && ok ? std::optional<qint64>(value)
                                                            : std::nullopt);
}

QVariantList SummonModel::genres() const {
    QVariantList out;
    for (const Genre& genre : Genre::table()) {
        out.append(genre.toVariant());
    }
    return out;
}

QStringList SummonModel::cardIds() const {
    return summonCardIds();
}

} // namespace summon
