/*
 * Finds the stretches of a text that a reading ignored or understood. Ignored words are added
 * first and understood ones after them, so where both cover the same characters the understood
 * look wins when the marks are applied in order. Positions refer to the whole text, even when
 * `from` skips its beginning.
 */
#include "summon/view/TranscriptMarks.h"

#include "summon/model/SummonCards.h"

#include <QSet>

namespace summon {

QList<TranscriptMark> transcriptMarks(const QString& text, const QStringList& ignored,
                                      const QList<engine::ParseItem>& understood,
                                      const QStringList& unsure, qsizetype from) {
    QList<TranscriptMark> marks;
    for (const QString& word : ignored) {
        // An empty word matches everywhere without moving on: skip it.
        if (word.isEmpty()) {
            continue;
        }
        qsizetype next = from;
        while (true) {
            const qsizetype at = text.indexOf(word, next, Qt::CaseInsensitive);
            if (at < 0) {
                break;
            }
            marks.append({at, word.size(), TranscriptMark::Kind::Ignored});
            // Matches never overlap: "aa" in "aaaa" is marked at 0 and 2, not at 1.
            next = at + word.size();
        }
    }
    // Doubt is compared by card, not by field, so one unsure field makes the understood words of
    // every field on that card unsure.
    QSet<QString> unsureCards;
    for (const QString& field : unsure) {
        if (const std::optional<QString> card = summonCardForField(field)) {
            unsureCards.insert(*card);
        }
    }
    for (const engine::ParseItem& item : understood) {
        if (item.from.isEmpty()) {
            continue;
        }
        QStringList pieces;
        if (text.contains(item.from, Qt::CaseInsensitive)) {
            pieces = {item.from};
        } else {
            pieces = item.from.split(QStringLiteral(", "), Qt::SkipEmptyParts);
        }
        const std::optional<QString> card = summonCardForField(item.field);
        const auto kind = card && unsureCards.contains(*card)
                              ? TranscriptMark::Kind::UnsureUnderstood
                              : TranscriptMark::Kind::Understood;
        for (const QString& piece : std::as_const(pieces)) {
            const qsizetype at = text.indexOf(piece, 0, Qt::CaseInsensitive);
            // With `from` 88, a piece at 80 of length 20 ends at 100 and is kept; one of length 8
            // ends at 88 and is dropped.
            if (at >= 0 && at + piece.size() > from) {
                marks.append({at, piece.size(), kind});
            }
        }
    }
    return marks;
}

QString ignoredLine(const QStringList& ignored) {
    if (ignored.isEmpty()) {
        return QString();
    }
    return QStringLiteral("ignored: ") + ignored.mid(0, 5).join(QStringLiteral(", "));
}

} // namespace summon
