#pragma once

#include "engine/wire/SongCoreRecords.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// The four pads under the knobs: what each position shows and which id a hit
// on it sends.
namespace play {

struct PadFace {
    qint64 id = 0;
    QString label;
    QString key;
    QString detail;
    quint32 color = 0;

    bool operator==(const PadFace&) const = default;
};

// The pad colour of a position (held within 0-3): cyan, pink, violet, aqua.
quint32 padColor(int position);

// Position i shows the client's pad i, or the default pad i past the end of
// the client's list; keys gives the key caps ("Z", "X", "C", "V").
QList<PadFace> padFaces(const QList<engine::Pad>& pads, const QStringList& keys);

// "KICK: one-shot, quantised to the nearest 16th (Z)", and the name on a
// second line when there is one.
QString padTooltip(const QString& label, const QString& key, const QString& detail);

} // namespace play
