#include "engine/model/EngineClient.h"
#include "summon/model/Genre.h"
#include "summon/model/SummonCards.h"
#include "summon/model/SummonModel.h"

#include <QPointer>
#include <algorithm>
#include <cmath>

// The operations that shape the draft without talking to the engine:
// touching cards, resetting, picking a genre, editing the arc, tapping the
// tempo and applying a reading.

namespace summon {

namespace {

const QString tempoCard = QStringLiteral("tempo");

constexpr double tapGap = 2.0;      // a longer pause starts a new series
constexpr qsizetype tapsKept = 5;   // so at most 4 intervals
constexpr double shortestTap = 0.2; // average intervals strictly between these count
constexpr double longestTap = 2.0;
constexpr double slowestTapBpm = 50;
constexpr double fastestTapBpm = 200;
constexpr double glowSeconds = 3.0;
constexpr qsizetype captionWords = 3;

} // namespace

void SummonModel::touch(const QString& card) {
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
    if (card == QLatin1String("key") && keyCaption_) {
        setKeyCaption(std::nullopt);
        setKeySource(std::nullopt);
    }
}

QString SummonModel::cardForField(const QString& field) const {
    return summonCardForField(field).value_or(QString());
}

void SummonModel::resetDraft() {
    const engine::Intent fresh = intentForDraft();
    setDraft(fresh);
    setTouched({});
    setCaptions({});
    setUnsureSections({});
    setUnderstood({});
    setUnsure({});
    setIgnored({});
    setLastParsedText(draft_.text);
}

void SummonModel::pickGenre(const Genre& genre) {
    engine::Intent next = draft_;
    next.genre = genre.id;
    next.profile = genre.profile;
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
    setDraft(next);
    touch(QStringLiteral("genre"));
}

void SummonModel::pickGenre(const QString& id) {
    if (const Genre* genre = Genre::lookup(id)) {
        pickGenre(*genre);
    }
}

void SummonModel::setDraftArc(const QList<double>& arc) {
    engine::Intent next = draft_;
    next.energyArc = arc;
    setDraft(next);
    touch(QStringLiteral("arc"));
    arcOverride = arc;
    arcHoldUntil.reset();
    refreshMapEnergy();
}

void SummonModel::tapTempo() {
    const double t = now();
    if (!taps.isEmpty() && t - taps.constLast() > tapGap) {
        taps.clear();
    }
    taps.append(t);
    if (taps.size() > tapsKept) {
        taps.remove(0, taps.size() - tapsKept);
    }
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
    if (!(average > shortestTap && average < longestTap)) {
        return;
    }
    engine::Intent next = draft_;
    next.bpm = std::clamp(std::round(60.0 / average), slowestTapBpm, fastestTapBpm);
    setDraft(next);
    touch(tempoCard);
}

void SummonModel::applyReading(const std::optional<engine::Intent>& intent,
                               const engine::ParseWire& reading,
                               const std::optional<QString>& note) {
    setParsing(false);
    setParseNote(note);
    if (intent) {
        engine::Intent next = *intent;
        if (!next.seed) {
            next.seed = draft_.seed;
        }
        if (next.text.isEmpty()) {
            next.text = draft_.text;
        }
        if (next.energyArc.isEmpty()) {
            next.energyArc = draft_.energyArc;
        }
        setDraft(next);
        const QList<double> engineArc = serverIntent_ ? serverIntent_->energyArc : QList<double>{};
        if (!next.energyArc.isEmpty() && next.energyArc != engineArc) {
            arcOverride = next.energyArc;
            refreshMapEnergy();
        }
    }
    setUnderstood(reading.understood);
    setUnsure(reading.unsure);
    setIgnored(reading.ignored);

    // The words each card's values came from, in the order read.
    QMap<QString, QStringList> words;
    for (const engine::ParseItem& item : reading.understood) {
        const std::optional<QString> card = summonCardForField(item.field);
        if (!card || item.from.isEmpty()) {
            continue;
        }
        QStringList& list = words[*card];
        if (!list.contains(item.from)) {
            list.append(item.from);
        }
    }
    QMap<QString, QString> captions;
    for (auto it = words.cbegin(); it != words.cend(); ++it) {
        QStringList quoted;
        for (const QString& word : it.value().mid(0, captionWords)) {
            quoted.append(QStringLiteral("\u2018") + word + QStringLiteral("\u2019"));
        }
        captions.insert(it.key(), QStringLiteral("from: ") + quoted.join(QStringLiteral(", ")));
    }
    setCaptions(captions);

    QSet<QString> unsureCards;
    for (const QString& field : reading.unsure) {
        if (const std::optional<QString> card = summonCardForField(field)) {
            unsureCards.insert(*card);
        }
    }
    setUnsureSections(unsureCards);

    setKeySource(reading.keySource);
    setKeyCaption(keyCaptionText(reading.keySource, reading.keyCaption));

    if (!words.isEmpty()) {
        for (auto it = words.cbegin(); it != words.cend(); ++it) {
            touched_.insert(it.key());
        }
        emit touchedChanged();
    }
    setDirty(true);
    setFeedbackAt(now());
    setGlowing(true);
    startGlow();
}

void SummonModel::startGlow() {
    engine::TimeBase& time = client_.timeBase();
    if (glowTask_) {
        time.cancel(*glowTask_);
    }
    glowTask_ = time.schedule(glowSeconds, *this, [self = QPointer<SummonModel>(this)] {
        if (!self) {
            return;
        }
        self->glowTask_.reset();
        self->setGlowing(false);
    });
}

} // namespace summon
