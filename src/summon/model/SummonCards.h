#pragma once

// The cards of the SUMMON panel by id, which card shows a reading's field,
// and the caption under the key card.

#include <QString>
#include <QStringList>
#include <optional>

namespace summon {

// "genre", "mood", "key", "tempo", "length", "arc", "palette", "feel",
// "seed": the only values a touched set, a caption key or an unsure mark
// takes.
const QStringList& summonCardIds();
bool isSummonCard(const QString& id);

// The card that shows a reading's field ("mood.bright" → "mood"), or nothing
// for a field no card shows ("text").
std::optional<QString> summonCardForField(const QString& field);

// The text under the key card for where the key came from and the reader's
// caption; nothing when there is nothing to say.
std::optional<QString> keyCaptionText(const std::optional<QString>& keySource,
                                      const std::optional<QString>& caption);

} // namespace summon
