/*
 * Rewrites the draft's intent as a whole and keeps the state around it in step: touched marks,
 * captions, the conversation's parse results and the held arc. The functions work on objects owned
 * elsewhere and reached through the model. Both applyPreset and cycleArcShape end in setDraftArc,
 * which stores a new arc in the draft and in the override together.
 */
#include "summon/model/DraftShaping.h"

#include "summon/model/ArcRules.h"
#include "summon/model/CardHelpers.h"
#include "summon/model/Genre.h"
#include "summon/model/SummonModel.h"

#include <algorithm>

// Where the draft starts again, and its energy arc.

namespace summon {

// The model is also the QObject parent, so it deletes this object if it was made on the heap, and
// the reference stays valid for as long as the model lives.
DraftShaping::DraftShaping(SummonModel& model)
    : QObject(&model)
    , model_(model) {}

// Leaves the arc override, its hold time and the seed alone, unlike startFromSong. The new
// intent's own text is recorded as the last parsed one, where startFromSong records an empty text.
void DraftShaping::resetDraft() {
    SummonDraft& draft = model_.draft();
    SummonConversation& talk = model_.conversation();
    const engine::Intent fresh = model_.energy().intentForDraft();
    draft.setIntent(fresh);
    draft.setTouched({});
    draft.setCaptions({});
    draft.setUnsureSections({});
    talk.setUnderstood({});
    talk.setUnsure({});
    talk.setIgnored({});
    talk.setLastParsedText(draft.intent().text);
}

void DraftShaping::startFromSong() {
    SummonDraft& draft = model_.draft();
    SummonConversation& talk = model_.conversation();
    SummonArc& arc = model_.arc();
    // The held arc goes first: the song's intent is the song's own arc, not
    // the one a preset or a reading left behind.
    arc.arcOverride.reset();
    arc.arcHoldUntil.reset();
    draft.setDirty(false);
    draft.setIntent(model_.energy().intentForDraft());
    // The seed is taken from the draft, so the new intent has to be in place first.
    model_.seed().followDraft(draft.intent().seed);
    draft.setTouched({});
    draft.setUnsureSections({});
    draft.setCaptions({});
    talk.setLastParsedText(QString());
    talk.setUnderstood({});
    talk.setIgnored({});
    talk.setUnsure({});
    model_.energy().refreshMapEnergy();
}

void DraftShaping::applyPreset(const QString& genre) {
    SummonDraft& draft = model_.draft();
    const Genre* preset = Genre::lookup(genre);
    if (!preset) {
        return;
    }
    // The marks are cleared before the arc is set, because setDraftArc marks "arc" as touched and
    // a later clearing would lose that.
    draft.setTouched({});
    draft.pickGenre(*preset);
    const qsizetype sections = model_.energy().arcSections().size();
    setDraftArc(genreArcCurve(preset->id, static_cast<int>(sections)));
}

void DraftShaping::clearWords() {
    SummonDraft& draft = model_.draft();
    SummonConversation& talk = model_.conversation();
    // Working on a copy and changing only the text carries the genre, seed and arc over unchanged.
    engine::Intent next = draft.intent();
    next.text.clear();
    draft.setIntent(next);
    talk.setLastParsedText(QString());
    talk.setUnderstood({});
    talk.setIgnored({});
    draft.setCaptions({});
    draft.setUnsureSections({});
}

void DraftShaping::setDraftArc(const QList<double>& arc) {
    SummonDraft& draft = model_.draft();
    SummonArc& held = model_.arc();
    engine::Intent next = draft.intent();
    next.energyArc = arc;
    draft.setIntent(next);
    draft.touch(QStringLiteral("arc"));
    // The override gets the same values as the draft, and any hold time is dropped. The refresh
    // comes last so that it runs with both in place.
    held.arcOverride = arc;
    held.arcHoldUntil.reset();
    model_.energy().refreshMapEnergy();
}

void DraftShaping::cycleArcShape() {
    SummonDraft& draft = model_.draft();
    SummonArc& arc = model_.arc();
    const int shape = (arc.shape() + 1) % arcShapeCount;
    arc.setShape(shape);
    const QList<double>& current = draft.intent().energyArc;
    // An existing arc keeps its number of values when the shape changes; only an empty one takes
    // its length from the sections. At least 2 values are asked for, as a single one could not
    // show a shape.
    const qsizetype sections =
        current.isEmpty() ? model_.energy().arcSections().size() : current.size();
    setDraftArc(arcPresetCurve(shape, draft.intent().genre,
                               static_cast<int>(std::max<qsizetype>(sections, 2))));
}

} // namespace summon
