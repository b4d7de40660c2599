/*
 * Holds the intent the player is composing, together with which cards are the player's own. Edits
 * reach the intent through setIntent or editIntent, which both fold the tonic into 0 to 11, and
 * touch then marks the card and clears the reader's remarks on it. The touched set guards tempo,
 * mood and palette when a genre is picked. Tapped tempos and the feedback glow take their time
 * from the same TimeBase.
 */
#include "summon/model/SummonDraft.h"

#include "engine/model/ChangeOnly.h"
#include "summon/model/Genre.h"
#include "summon/model/IntentVariant.h"
#include "summon/model/SummonCards.h"

#include <QPointer>
#include <algorithm>
#include <cmath>

namespace summon {

using engine::publishIfChanged;

namespace {

const QString tempoCard = QStringLiteral("tempo");

constexpr double tapGap = 2.0;      // a longer pause starts a new series
constexpr qsizetype tapsKept = 5;   // so at most 4 intervals
constexpr double shortestTap = 0.2; // average intervals strictly between these count
constexpr double longestTap = 2.0;
constexpr double slowestTapBpm = 50;
constexpr double fastestTapBpm = 200;
constexpr double glowSeconds = 3.0;

// A set of card ids in the panel's card order.
QStringList inCardOrder(const QSet<QString>& cards) {
    // A set has no order of its own; walking the id list gives views a stable one.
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

qint64 pitchClass(qint64 tonic) {
    // The remainder of a negative number is negative in C++, hence the added 12: -1 gives 11, -13
    // gives 11 and 14 gives 2.
    return ((tonic % 12) + 12) % 12;
}

} // namespace

SummonDraft::SummonDraft(engine::TimeBase& time, QObject* parent)
    : QObject(parent)
    , time_(time) {}

// Marks a card as the player's. An id that is no card changes nothing, not even the dirty flag.
// The touched signal is sent even if the card was already marked.
void SummonDraft::touch(const QString& card) {
    if (!isSummonCard(card)) {
        return;
    }
    setDirty(true);
    touched_.insert(card);
    emit touchedChanged();
    if (captions_.remove(card) > 0) {
        emit captionsChanged();
    }
    if (unsureSections_.remove(card)) {
        emit unsureSectionsChanged();
    }
    // A shown key caption explains a key the player has now replaced, so it goes, and the source
    // goes with it.
    if (card == QLatin1String("key") && keyCaption_) {
        setKeyCaption(std::nullopt);
        setKeySource(std::nullopt);
    }
}

// Marks cards without the rest of what touch does: the draft does not become dirty, and captions
// and unsure marks stay.
void SummonDraft::touchAll(const QSet<QString>& cards) {
    const QSet<QString> kept = cardsOnly(cards);
    if (kept.isEmpty()) {
        return;
    }
    touched_.unite(kept);
    emit touchedChanged();
}

QString SummonDraft::cardForField(const QString& field) const {
    return summonCardForField(field).value_or(QString());
}

void SummonDraft::pickGenre(const Genre& genre) {
    engine::Intent next = intent_;
    next.genre = genre.id;
    next.profile = genre.profile;
    // A card the player has touched keeps its value: after a tapped 96, a genre with 128 leaves
    // 96. Values filled in from a genre are not marked as touched, so the next genre picked can
    // replace them again.
    if (!touched_.contains(tempoCard)) {
        next.bpm = genre.bpm;
    }
    if (!touched_.contains(QStringLiteral("mood"))) {
        next.bright = genre.bright;
        next.intense = genre.intense;
    }
    if (!touched_.contains(QStringLiteral("palette"))) {
        next.palette = genre.palette;
    }
    setIntent(next);
    touch(QStringLiteral("genre"));
}

// An id that the lookup does not find leaves the draft as it is.
void SummonDraft::pickGenre(const QString& id) {
    if (const Genre* genre = Genre::lookup(id)) {
        pickGenre(*genre);
    }
}

// The prompt text belongs to no card, so changing it neither marks a card nor sets the dirty flag.
void SummonDraft::setText(const QString& text) {
    if (intent_.text == text) {
        return;
    }
    engine::Intent next = intent_;
    next.text = text;
    setIntent(next);
}

void SummonDraft::tapTempo() {
    const double t = time_.now();
    if (!taps.isEmpty() && t - taps.constLast() > tapGap) {
        taps.clear();
    }
    taps.append(t);
    // Dropping the oldest taps lets the average follow a player who changes speed.
    if (taps.size() > tapsKept) {
        taps.remove(0, taps.size() - tapsKept);
    }
    // The count goes up on each tap, including those that do not yet give a tempo.
    ++tapCount_;
    emit tapCountChanged();
    if (taps.size() < 2) {
        return;
    }
    double sum = 0;
    for (qsizetype i = 1; i < taps.size(); ++i) {
        sum += taps.at(i) - taps.at(i - 1);
    }
    const double average = sum / static_cast<double>(taps.size() - 1);
    // An average outside the limits leaves the tempo and the card as they were, but the taps are
    // kept for the next try.
    if (!(average > shortestTap && average < longestTap)) {
        return;
    }
    engine::Intent next = intent_;
    // Taps 0.5 s apart give 60 / 0.5 = 120. An average of 1.5 s gives 40, which is raised to 50,
    // and 0.25 s gives 240, which is lowered to 200.
    next.bpm = std::clamp(std::round(60.0 / average), slowestTapBpm, fastestTapBpm);
    setIntent(next);
    touch(tempoCard);
}

void SummonDraft::startGlow() {
    setFeedbackAt(time_.now());
    setGlowing(true);
    // The earlier timer must go, or it would end the new glow too soon; the glow lasts three
    // seconds from the latest call.
    if (glowTask_) {
        time_.cancel(*glowTask_);
    }
    // The guarded pointer turns null when the draft is destroyed, so a late call does nothing.
    glowTask_ = time_.schedule(glowSeconds, *this, [self = QPointer<SummonDraft>(this)] {
        if (!self) {
            return;
        }
        // The handle is cleared before the signal goes out. A listener that starts a new glow
        // stores a new handle, which clearing afterwards would lose.
        self->glowTask_.reset();
        self->setGlowing(false);
    });
}

void SummonDraft::setIntent(const engine::Intent& intent) {
    // A tonic already in range needs no copy; otherwise a copy is folded, so the comparison is
    // made with the value that will be stored.
    if (intent.tonic >= 0 && intent.tonic < 12) {
        publishIfChanged(this, intent_, intent, &SummonDraft::intentChanged);
        return;
    }
    engine::Intent kept = intent;
    kept.tonic = pitchClass(kept.tonic);
    publishIfChanged(this, intent_, std::move(kept), &SummonDraft::intentChanged);
}

// Edits in place and signals without comparing, even when nothing changed. It neither marks a card
// nor sets the dirty flag.
void SummonDraft::editIntent(const std::function<void(engine::Intent&)>& edit) {
    edit(intent_);
    intent_.tonic = pitchClass(intent_.tonic);
    emit intentChanged();
}

void SummonDraft::setDirty(bool dirty) {
    publishIfChanged(this, dirty_, dirty, &SummonDraft::dirtyChanged);
}

void SummonDraft::setTouched(const QSet<QString>& touched) {
    // Unknown ids are dropped before the comparison, so a set that differs only by them counts as
    // unchanged.
    publishIfChanged(this, touched_, cardsOnly(touched), &SummonDraft::touchedChanged);
}

void SummonDraft::setCaptions(const QMap<QString, QString>& captions) {
    QMap<QString, QString> kept;
    for (auto it = captions.cbegin(); it != captions.cend(); ++it) {
        if (isSummonCard(it.key())) {
            kept.insert(it.key(), it.value());
        }
    }
    publishIfChanged(this, captions_, std::move(kept), &SummonDraft::captionsChanged);
}

void SummonDraft::setUnsureSections(const QSet<QString>& cards) {
    publishIfChanged(this, unsureSections_, cardsOnly(cards), &SummonDraft::unsureSectionsChanged);
}

void SummonDraft::setKeyCaption(const std::optional<QString>& caption) {
    publishIfChanged(this, keyCaption_, caption, &SummonDraft::keyCaptionChanged);
}

void SummonDraft::setKeySource(const std::optional<QString>& source) {
    publishIfChanged(this, keySource_, source, &SummonDraft::keySourceChanged);
}

void SummonDraft::setFeedbackAt(std::optional<double> at) {
    publishIfChanged(this, feedbackAt_, at, &SummonDraft::feedbackAtChanged);
}

void SummonDraft::setGlowing(bool glowing) {
    publishIfChanged(this, glowing_, glowing, &SummonDraft::glowingChanged);
}

QVariantMap SummonDraft::intentValue() const {
    return intentToVariant(intent_);
}

QStringList SummonDraft::touchedValue() const {
    return inCardOrder(touched_);
}

QVariantMap SummonDraft::captionsValue() const {
    QVariantMap out;
    for (auto it = captions_.cbegin(); it != captions_.cend(); ++it) {
        out.insert(it.key(), it.value());
    }
    return out;
}

QStringList SummonDraft::unsureSectionsValue() const {
    return inCardOrder(unsureSections_);
}

QVariant SummonDraft::keyCaptionValue() const {
    return optionalToVariant(keyCaption_);
}

QVariant SummonDraft::keySourceValue() const {
    return optionalToVariant(keySource_);
}

QVariant SummonDraft::feedbackAtValue() const {
    return optionalToVariant(feedbackAt_);
}

} // namespace summon
