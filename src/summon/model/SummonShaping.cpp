/*
 * Rewrites the draft intent in whole steps and keeps the state around it in line: the card marks,
 * the conversation's last reading and the arc override. Arc edits run through setDraftArc, which
 * stores one curve in both the draft and the override before the map's energy is refreshed. A
 * reading is merged into the draft first; captions, unsure marks and touched cards are then
 * derived from that same reading. The conversation's last parsed text is moved together with the
 * draft's text, because comparing the two tells whether the words still need reading.
 */
#include "engine/model/EngineClient.h"
#include "summon/model/ArcRules.h"
#include "summon/model/CardHelpers.h"
#include "summon/model/Genre.h"
#include "summon/model/SummonCards.h"
#include "summon/model/SummonModel.h"

#include <QPointer>
#include <algorithm>
#include <cmath>

// The operations that shape the draft against the song and the
// conversation: resetting it, editing the arc, and applying a reading.

namespace summon {

namespace {

constexpr qsizetype captionWords = 3;

} // namespace

// The arc override and the dirty flag stay as they are, unlike in startFromSong.
void SummonModel::resetDraft() {
    const engine::Intent fresh = intentForDraft();
    draft_->setIntent(fresh);
    draft_->setTouched({});
    draft_->setCaptions({});
    draft_->setUnsureSections({});
    talk_->setUnderstood({});
    talk_->setUnsure({});
    talk_->setIgnored({});
    // Taken from the draft after setIntent, so the words of the fresh intent count as already
    // read.
    talk_->setLastParsedText(draft_->intent().text);
}

void SummonModel::startFromSong() {
    // The held arc goes first: the song's intent is the song's own arc, not
    // the one a preset or a reading left behind.
    arc_->arcOverride.reset();
    arc_->arcHoldUntil.reset();
    // A draft that is not dirty takes over a changed engine intent from snapshots while the panel
    // is open, so the draft follows the song again.
    draft_->setDirty(false);
    draft_->setIntent(intentForDraft());
    draft_->setTouched({});
    draft_->setUnsureSections({});
    draft_->setCaptions({});
    // Emptied rather than set to the draft's text: words carried by the song's intent then count
    // as not yet read.
    talk_->setLastParsedText(QString());
    talk_->setUnderstood({});
    talk_->setIgnored({});
    talk_->setUnsure({});
    refreshMapEnergy();
}

// An unknown genre changes nothing. The touched marks are cleared first, because setDraftArc marks
// the arc as touched at the end and that mark has to survive.
void SummonModel::applyPreset(const QString& genre) {
    const Genre* preset = Genre::lookup(genre);
    if (!preset) {
        return;
    }
    draft_->setTouched({});
    draft_->pickGenre(*preset);
    const qsizetype sections = arcSections().size();
    setDraftArc(genreArcCurve(preset->id, static_cast<int>(sections)));
}

// Only the text leaves the intent; genre, arc, seed and the other values stay.
void SummonModel::clearWords() {
    engine::Intent next = draft_->intent();
    next.text.clear();
    draft_->setIntent(next);
    talk_->setLastParsedText(QString());
    talk_->setUnderstood({});
    talk_->setIgnored({});
    draft_->setCaptions({});
    draft_->setUnsureSections({});
}

void SummonModel::setDraftArc(const QList<double>& arc) {
    engine::Intent next = draft_->intent();
    next.energyArc = arc;
    draft_->setIntent(next);
    draft_->touch(QStringLiteral("arc"));
    arc_->arcOverride = arc;
    // A hold belongs to the override that matched the engine's arc; kept, its deadline would apply
    // to the new curve.
    arc_->arcHoldUntil.reset();
    refreshMapEnergy();
}

// Steps to the next shape and wraps from the last to 0. The new curve keeps the length of the
// draft's arc, or takes the song's section count when the draft has none, and is never asked for
// fewer than 2 points.
void SummonModel::cycleArcShape() {
    const int shape = (arc_->shape() + 1) % arcShapeCount;
    arc_->setShape(shape);
    const QList<double>& current = draft_->intent().energyArc;
    const qsizetype sections = current.isEmpty() ? arcSections().size() : current.size();
    setDraftArc(arcPresetCurve(shape, draft_->intent().genre,
                               static_cast<int>(std::max<qsizetype>(sections, 2))));
}

void SummonModel::applyReading(const std::optional<engine::Intent>& intent,
                               const engine::ParseWire& reading,
                               const std::optional<QString>& note) {
    talk_->setParsing(false);
    talk_->setParseNote(note);
    if (intent) {
        engine::Intent next = *intent;
        // What the reading leaves out (seed, text, arc) is filled from the draft, so reading words
        // does not drop them.
        if (!next.seed) {
            next.seed = draft_->intent().seed;
        }
        if (next.text.isEmpty()) {
            next.text = draft_->intent().text;
        }
        if (next.energyArc.isEmpty()) {
            next.energyArc = draft_->intent().energyArc;
        }
        // The words as the reading gives them back (cleaned, shortened) are
        // the words read: the field shows no change to read again.
        const bool wordsWereRead = draft_->intent().text == talk_->lastParsedText();
        draft_->setIntent(next);
        if (wordsWereRead && !talk_->lastParsedText().isEmpty()) {
            talk_->setLastParsedText(next.text);
        }
        const QList<double> engineArc =
            talk_->serverIntent() ? talk_->serverIntent()->energyArc : QList<double>{};
        // Only an arc that differs from the engine's needs the override. Without a server intent
        // the engine's arc counts as empty, so a non-empty arc is held.
        if (!next.energyArc.isEmpty() && next.energyArc != engineArc) {
            arc_->arcOverride = next.energyArc;
            refreshMapEnergy();
        }
    }
    talk_->setUnderstood(reading.understood);
    talk_->setUnsure(reading.unsure);
    talk_->setIgnored(reading.ignored);

    // The words each card's values came from, in the order read.
    QMap<QString, QStringList> words;
    for (const engine::ParseItem& item : reading.understood) {
        const std::optional<QString> card = summonCardForField(item.field);
        if (!card || item.from.isEmpty()) {
            continue;
        }
        QStringList& list = words[*card];
        // Two fields of one card read from the same words quote them once.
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
    draft_->setCaptions(captions);

    QSet<QString> unsureCards;
    for (const QString& field : reading.unsure) {
        if (const std::optional<QString> card = summonCardForField(field)) {
            unsureCards.insert(*card);
        }
    }
    draft_->setUnsureSections(unsureCards);

    draft_->setKeySource(reading.keySource);
    draft_->setKeyCaption(keyCaptionText(reading.keySource, reading.keyCaption));

    QSet<QString> readCards;
    for (auto it = words.cbegin(); it != words.cend(); ++it) {
        readCards.insert(it.key());
    }
    // Only cards with quoted words are touched; an item without source words leaves its card
    // unmarked.
    draft_->touchAll(readCards);
    draft_->setDirty(true);
    draft_->startGlow();
}

} // namespace summon
