/*
 * An edit travels one path: a small lambda changes a copy of the draft's intent, setIntent
 * publishes that copy, and touch then marks the card. Touching also drops the card's caption and
 * unsure mark, and keeps a later genre pick from replacing a tempo, mood or palette the player
 * chose.
 */
#include "summon/model/MoodKeyRules.h"
#include "summon/model/PaletteFeelRules.h"
#include "summon/model/SummonDraft.h"

// The edits the SUMMON cards make to the draft: each writes its own fields
// and marks its card as the user's.

namespace summon {

namespace {

const QString keyCard = QStringLiteral("key");

} // namespace

void SummonDraft::editCard(const QString& card,
                           const std::function<void(engine::Intent&)>& change) {
    // The change works on a copy, so listeners get one signal with all fields in place. The touch
    // comes last, when the new intent is already stored, and happens even if the values came out
    // the same.
    engine::Intent next = intent_;
    change(next);
    setIntent(next);
    touch(card);
}

void SummonDraft::setMood(double bright, double intense) {
    editCard(QStringLiteral("mood"), [bright, intense](engine::Intent& i) {
        i.bright = bright;
        i.intense = intense;
    });
}

void SummonDraft::setKeyMinor(bool minor) {
    editCard(keyCard, [minor](engine::Intent& i) { i.minor = minor; });
}

void SummonDraft::flipKeyMode() {
    editCard(keyCard, [](engine::Intent& i) { i.minor = !i.minor; });
}

void SummonDraft::stepKeyByFifth(int step) {
    editCard(keyCard, [step](engine::Intent& i) { i.tonic = tonicAfterFifths(i.tonic, step); });
}

void SummonDraft::setKeyFromDial(int position, bool minor) {
    const qint64 tonic = tonicAtPosition(position, minor);
    // A dial that reports the key already set must not count as an edit, or the key card would be
    // marked and lose its caption.
    if (tonic == intent_.tonic && minor == intent_.minor) {
        return;
    }
    editCard(keyCard, [tonic, minor](engine::Intent& i) {
        i.tonic = tonic;
        i.minor = minor;
    });
}

// The value is stored as given; the 50 to 200 limits in tapTempo apply to tapped tempos only.
void SummonDraft::setTempo(double bpm) {
    editCard(QStringLiteral("tempo"), [bpm](engine::Intent& i) { i.bpm = bpm; });
}

void SummonDraft::toggleHalfTime() {
    editCard(QStringLiteral("tempo"), [](engine::Intent& i) { i.halfTime = !i.halfTime; });
}

void SummonDraft::setLengthBars(qint64 bars) {
    editCard(QStringLiteral("length"), [bars](engine::Intent& i) { i.lengthBars = bars; });
}

void SummonDraft::togglePaletteLane(const QString& role) {
    // The lambda may hold role by reference because editCard runs it before returning.
    editCard(QStringLiteral("palette"),
             [&role](engine::Intent& i) { i.palette.insert(role, !paletteLit(i.palette, role)); });
}

void SummonDraft::setFeelSwing(double swing) {
    editCard(QStringLiteral("feel"), [swing](engine::Intent& i) { i.swing = swing; });
}

void SummonDraft::setFeelLoose(double loose) {
    editCard(QStringLiteral("feel"), [loose](engine::Intent& i) { i.loose = loose; });
}

} // namespace summon
