/*
 * Answers QML's questions about card texts by passing them to the model's rule functions,
 * converting QML's loose values on the way. It holds no state, so each answer depends only on the
 * arguments.
 */
#include "summon/view/CardTexts.h"

#include "summon/model/ArcRules.h"
#include "summon/model/CardHelpers.h"
#include "summon/model/MoodKeyRules.h"
#include "summon/model/PaletteFeelRules.h"
#include "summon/model/TempoLengthRules.h"

#include <algorithm>
#include <cmath>

namespace summon {

namespace {

// Turns QML's map into the typed one the palette rules take; values that are not booleans go
// through QVariant's own conversion.
QMap<QString, bool> paletteOf(const QVariantMap& palette) {
    QMap<QString, bool> out;
    for (auto it = palette.cbegin(); it != palette.cend(); ++it) {
        out.insert(it.key(), it.value().toBool());
    }
    return out;
}

} // namespace

CardTexts::CardTexts(QObject* parent)
    : QObject(parent) {}

QString CardTexts::moodReadout(double bright, double intense) {
    // The namespace is needed: a bare name would find this method first and call itself without
    // end. The same holds for arcShapeName() and paletteLanes().
    return summon::moodReadout(bright, intense);
}

QString CardTexts::moodWords(double bright, double intense) {
    return moodWordsText(bright, intense);
}

bool CardTexts::keyFromGenre(const QVariant& keySource) {
    // An unset source converts to an empty string, so it does not count as the genre's.
    return keySource.toString() == QLatin1String("genre_default");
}

QString CardTexts::keySourceTooltip(const QVariant& keySource) {
    return keyFromGenre(keySource)
               ? QStringLiteral("You did not name a key, so the genre's usual key was chosen. "
                                "Change it here before SUMMON")
               : QStringLiteral("Where the key came from. Change it here before SUMMON");
}

QString CardTexts::number(double value) {
    return cardNumberText(value);
}

QString CardTexts::halfTime(double bpm) {
    return halfTimeText(bpm);
}

QString CardTexts::playingTime(double bars, double bpm) {
    // Converting a double outside the integer's range is undefined in C++, so the value is limited
    // first. 7.9 bars count as 7; NaN and infinity count as 0.
    const double whole = std::isfinite(bars) ? std::clamp(std::trunc(bars), -1e15, 1e15) : 0.0;
    return playingTimeText(static_cast<qint64>(whole), bpm);
}

QString CardTexts::arcShapeName(int shape) {
    return summon::arcShapeName(shape);
}

QStringList CardTexts::paletteLanes() {
    return summon::paletteLanes();
}

QString CardTexts::laneSymbol(const QString& role) {
    return paletteLaneSymbol(role);
}

bool CardTexts::laneLit(const QVariantMap& palette, const QString& role) {
    return paletteLit(paletteOf(palette), role);
}

QString CardTexts::paletteCount(const QVariantMap& palette) {
    return paletteCountText(paletteOf(palette));
}

QString CardTexts::laneTooltip(const QString& role, bool lit) {
    return paletteTooltip(role, lit);
}

} // namespace summon
