#pragma once

// Where the transcript strip marks the last reading's words in its text: the
// ignored words struck through, and the understood words in the semibold
// aqua (cyan where the reading was unsure of their card). Marks apply in
// order; a later mark sets its colour and weight over an earlier one, and a
// strikethrough stays.

#include "engine/wire/SummonWire.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace summon {

struct TranscriptMark {
    enum class Kind { Ignored, Understood, UnsureUnderstood };
    qsizetype start = 0;
    qsizetype length = 0;
    Kind kind = Kind::Ignored;

    bool operator==(const TranscriptMark&) const = default;
};

// The marks for `text`: every occurrence of each ignored word (without regard
// to case, scanning on from the end of each match; an empty word marks
// nothing), then for each understood item with words, the first occurrence of
// those words, or else of each of their ", "-separated parts. With `from`,
// only the marks that reach past it: ignored words are looked for from there
// on (a long text costs no more than its shown tail), understood words still
// at their first occurrence in the whole text.
QList<TranscriptMark> transcriptMarks(const QString& text, const QStringList& ignored,
                                      const QList<engine::ParseItem>& understood,
                                      const QStringList& unsure, qsizetype from = 0);

// "ignored: " and the first five ignored words, or "" when there are none.
QString ignoredLine(const QStringList& ignored);

} // namespace summon
