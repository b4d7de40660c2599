/*
 * Matches each pad position with its pad record, key cap and fixed colour, and writes the pad
 * tooltip. The result has engine::padCount faces however short or long the two input lists are.
 */
#include "play/model/PadFaces.h"

#include "engine/model/PlayCounts.h"

#include <algorithm>

namespace play {

quint32 padColor(int position) {
    static constexpr quint32 colors[] = {0x4FE3FF, 0xFF5FB2, 0x8B6CFF, 0x6FF7D8};
    return colors[std::clamp(position, 0, 3)];
}

QList<PadFace> padFaces(const QList<engine::Pad>& pads, const QStringList& keys) {
    const QList<engine::Pad> defaults = engine::defaultPads();
    QList<PadFace> faces;
    faces.reserve(engine::padCount);
    for (int i = 0; i < engine::padCount; ++i) {
        const engine::Pad& pad = i < pads.size() ? pads.at(i) : defaults.at(i);
        // QStringList::value gives an empty string past the end, so a short key list leaves the
        // cap blank.
        faces.append({pad.id, pad.label, keys.value(i), pad.name, padColor(i)});
    }
    return faces;
}

QString padTooltip(const QString& label, const QString& key, const QString& detail) {
    QString text =
        label + QStringLiteral(": one-shot, quantised to the nearest 16th (") + key + u')';
    if (!detail.isEmpty()) {
        text += u'\n' + detail;
    }
    return text;
}

} // namespace play
