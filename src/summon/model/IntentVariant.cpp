/*
 * Copies engine intents, seeds and parse items into QVariantMap and QVariantList trees that QML
 * can read as plain objects and arrays. An intent's map nests the seed's map when there is a seed.
 * Missing optional values keep their key and hold an invalid QVariant. The results are snapshots,
 * so changing one does not reach the engine's structure.
 */
#include "summon/model/IntentVariant.h"

namespace summon {

QVariantMap seedToVariant(const engine::SeedInfo& seed) {
    // Stays invalid when nothing was detected. When something was, its four values can still be
    // missing one by one.
    QVariant detected;
    if (seed.detected) {
        detected = QVariantMap{
            {QStringLiteral("tonic"), optionalToVariant(seed.detected->tonic)},
            {QStringLiteral("minor"), optionalToVariant(seed.detected->minor)},
            {QStringLiteral("bpm"), optionalToVariant(seed.detected->bpm)},
            {QStringLiteral("confidence"), optionalToVariant(seed.detected->confidence)},
        };
    }
    // The raw label may be missing, so the engine's display label, worked out from the whole seed,
    // goes beside it.
    return QVariantMap{
        {QStringLiteral("path"), seed.path},
        {QStringLiteral("detected"), detected},
        {QStringLiteral("useAsLayer"), seed.useAsLayer},
        {QStringLiteral("recorded"), seed.recorded},
        {QStringLiteral("note"), optionalToVariant(seed.note)},
        {QStringLiteral("label"), optionalToVariant(seed.label)},
        {QStringLiteral("displayLabel"), engine::seedDisplayLabel(seed)},
    };
}

QVariantMap intentToVariant(const engine::Intent& intent) {
    QVariantList arc;
    arc.reserve(intent.energyArc.size());
    for (const double energy : intent.energyArc) {
        arc.append(energy);
    }
    // QVariantMap sorts by key, so lanes come out in name order; a view that wants another order
    // has to bring its own.
    QVariantMap palette;
    for (auto lane = intent.palette.cbegin(); lane != intent.palette.cend(); ++lane) {
        palette.insert(lane.key(), lane.value());
    }
    return QVariantMap{
        {QStringLiteral("text"), intent.text},
        {QStringLiteral("genre"), intent.genre},
        {QStringLiteral("profile"), intent.profile},
        {QStringLiteral("bright"), intent.bright},
        {QStringLiteral("intense"), intent.intense},
        {QStringLiteral("tonic"), intent.tonic},
        {QStringLiteral("minor"), intent.minor},
        {QStringLiteral("bpm"), intent.bpm},
        {QStringLiteral("lengthBars"), intent.lengthBars},
        {QStringLiteral("energyArc"), arc},
        {QStringLiteral("palette"), palette},
        {QStringLiteral("swing"), intent.swing},
        {QStringLiteral("loose"), intent.loose},
        {QStringLiteral("halfTime"), intent.halfTime},
        {QStringLiteral("keyName"), intent.keyName()},
        {QStringLiteral("seed"), intent.seed ? QVariant(seedToVariant(*intent.seed)) : QVariant()},
    };
}

QVariantMap parseItemToVariant(const engine::ParseItem& item) {
    return QVariantMap{{QStringLiteral("field"), item.field},
                       {QStringLiteral("value"), item.value},
                       {QStringLiteral("from"), item.from}};
}

// Order and duplicates are kept, and no items give an empty list, not an invalid value.
QVariantList parseItemsToVariant(const QList<engine::ParseItem>& items) {
    QVariantList out;
    out.reserve(items.size());
    for (const engine::ParseItem& item : items) {
        out.append(parseItemToVariant(item));
    }
    return out;
}

} // namespace summon
