#pragma once

// Between the recogniser and the reader of SUMMON text: the words the
// recogniser listens for, taken from the reader's own vocabulary so that the
// two cannot drift apart, its grammar, and the recogniser's words turned into
// text as the player would type it ("one twenty b p m" reads "120 bpm").

#include <QString>
#include <QStringList>

namespace summon {

// The reader's vocabulary as spoken words (letters only: "half-time" gives
// "half" and "time", "r&b" gives "r", "and", "b"), with the number words and
// the spoken forms of "bpm", each once.
QStringList spokenVocabulary();

// A JSGF grammar that takes any sequence of `words` (at least one).
QString spokenGrammar(const QStringList& words);

// The recogniser's words as typed text: runs of number words become digits,
// "b p m" and "beats per minute" become "bpm"; every other word stays.
QString spokenToTyped(const QString& heard);

} // namespace summon
