#pragma once

// The twelve built-in genres: what choosing one brings to the draft (its
// sound profile, tempo, mood and lanes) and how the SUMMON panel shows it.

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace summon {

struct Genre {
    QString id; // used in intents; the genre's identity
    QString title;
    QString profile; // the engine's sound profile
    double bpm = 0;
    double bright = 0;
    double intense = 0;
    QMap<QString, bool> palette; // always the six palette lanes
    bool preset = false;         // listed in the intent menu

    bool operator==(const Genre&) const = default;

    // The twelve rows in panel order, built once.
    static const QList<Genre>& table();
    // The row with exactly this id (letter case, underscores and hyphens
    // count), or null.
    static const Genre* lookup(const QString& id);
    // The first row with this sound profile, else the first with this id,
    // else null.
    static const Genre* forProfile(const QString& profile);

    // The row as views read it: id, title, profile, bpm, bright, intense,
    // palette (lane to Boolean) and preset.
    QVariantMap toVariant() const;
};

// A palette over the six palette lanes: true for the lanes named.
QMap<QString, bool> paletteFromLanes(const QStringList& lanes);

} // namespace summon
