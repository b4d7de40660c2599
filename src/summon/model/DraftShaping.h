#pragma once

// The intent menu's rows and the arc card's edits: where the draft starts
// again (from the song, from a preset, without the words) and its energy
// arc, which the song map shows while the panel holds it.

#include <QList>
#include <QObject>
#include <QString>

namespace summon {

class SummonModel;

class DraftShaping final : public QObject {
    Q_OBJECT

public:
    // Parented to the model whose draft, conversation and arc it edits.
    explicit DraftShaping(SummonModel& model);

    // Puts the draft back to where a fresh panel starts: the intent for the
    // draft, no touched cards and no reading feedback (the key caption and
    // source, parse note and feedback time stay).
    Q_INVOKABLE void resetDraft();

    // Starting again from the song: a clean draft of the song's intent with
    // no touched cards, no reading and no held arc.
    Q_INVOKABLE void startFromSong();
    // A built-in preset: nothing stays protected, the genre's values come in
    // and its usual energy arc spreads over the song's sections; the words
    // stay. An id outside the table does nothing.
    Q_INVOKABLE void applyPreset(const QString& genre);
    // Empties the words and what the reading made of them; the cards' values,
    // the touched cards and the unsure fields stay.
    Q_INVOKABLE void clearWords();

    // An arc edited on the arc card: the draft's arc and the song map's
    // override, held without end.
    Q_INVOKABLE void setDraftArc(const QList<double>& arc);
    // The arc card's shape button: the next of the six shapes over the
    // draft's sections (at least two).
    Q_INVOKABLE void cycleArcShape();

private:
    SummonModel& model_;
};

} // namespace summon
