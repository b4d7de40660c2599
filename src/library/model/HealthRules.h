#pragma once

// What the HEALTH card draws from a health report, worked out apart from the
// drawing: the heat grid's bands, counts, shading and tooltips and the filter a
// cell click asks for; the key wheel's sectors; the change line's sentence;
// the card's heading figure and empty hint. Pure functions; counts follow the
// locale's grouping.

#include "engine/wire/LibraryRecords.h"
#include "library/model/LibraryTypes.h"

#include <QList>
#include <QLocale>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

namespace library {

// ---- The heat grid ------------------------------------------------------------------

// "drums 120-129".
QString cellKey(const QString& role, const QString& band);

// The report's tempo bands, or the fourteen default ones (60-69 … 190-199).
QStringList gridBands(const engine::LibHealth& health);

// The band's lower bound as written: the first non-empty piece before "-"
// (the whole name without one).
QString bandLowerText(const QString& band);

// The header's label of the band at `index`: its lower bound at even
// positions, empty at odd ones.
QString bandHeaderLabel(const QString& band, qsizetype index);

// Ready loops of a role in a band; missing entries and counts below 0 read
// as 0.
qint64 cellCount(const engine::LibHealth& health, const QString& role, const QString& band);

// The largest count over the twelve key roles and the bands; 1 when that is
// below 2.
qint64 gridTop(const engine::LibHealth& health, const QStringList& bands);

// The cell keys the report lists as thin.
QSet<QString> thinCells(const engine::LibHealth& health);

// How bright a cell of n loops is on a scale that tops out at `top`: 0 for an
// empty cell, 0.18 … 1 on a logarithmic scale otherwise.
double cellIntensity(qint64 n, qint64 top);

// Whether a cell shows its count, and in which colour.
enum class CellLabel {
    None,  // no number
    Thin,  // 1 to 9: the thin colour
    Ink,   // a bright cell under the pointer: dark ink
    White, // a dim cell under the pointer: white
};
CellLabel cellLabel(qint64 n, double intensity, bool hovered);

// "drums · 120-129 BPM · 14 ready · click to browse them", with " (thin)"
// after "ready" below 10.
QString cellTooltip(const QString& role, const QString& band, qint64 n);

// The band's lower bound in BPM; 0 when it does not read as an integer.
qint64 bandLowerBound(const QString& band);

// The filter a click on a cell asks for: the role, the band's ten BPM, page
// 0; everything else as it was.
LibFilter cellFilter(const LibFilter& current, const QString& role, const QString& band);

// The role's ready total (0 when absent).
qint64 roleTotal(const engine::LibHealth& health, const QString& role);

// ---- The key wheel -------------------------------------------------------------------

struct KeySector {
    int index = 0; // 0 … 11 clockwise from the top
    bool minor = false;
    QString lookup;   // "F#m"
    QString label;    // "F♯m"
    qint64 count = 0; // 0 for a key without loops (negative counts too)
    double startDegrees = 0;
    double endDegrees = 0;
    double centreDegrees = 0;
    // Fill opacity of the ring's colour; 0 for an empty sector (white 0.035).
    double fillOpacity = 0;
};

// The wheel's lookup name of a key as the engine spells it: sharps or flats,
// "#"/"b" or "♯"/"♭", a trailing "m" for minor ("Bb" and "A♯" give "A#",
// "Ebm" gives "D#m"); none for a text that names no key.
std::optional<QString> keyLookupName(const QString& name);

// Ready loops per lookup name: every spelling of a key counted together;
// counts of 0 or less and texts that name no key left out.
QMap<QString, qint64> keyCounts(const QMap<QString, qint64>& keys);

// The largest count in `keys`, at least 1.
qint64 keyScale(const QMap<QString, qint64>& keys);

// The twelve sectors of a ring in circle-of-fifths order (C at the top),
// counted by keyCounts.
QList<KeySector> keyRing(const QMap<QString, qint64>& keys, bool minor);

// ---- The change line -----------------------------------------------------------------

// Whether a delta has something to tell (files, usable, roles or filled
// cells; newly thin cells alone do not count).
bool deltaChanged(const engine::LibDelta& delta);

// "+12", "+0", "−3" (U+2212) with the locale's grouping.
QString signedCount(qint64 value, const QLocale& locale = QLocale());

// The change line's sentence, from the engine's own delta and the scan's.
QString deltaSentence(const std::optional<engine::LibDelta>& delta,
                      const std::optional<engine::LibDelta>& scan,
                      const QLocale& locale = QLocale());

// ---- The card ----------------------------------------------------------------------------

// A report with files or sentences.
bool healthHasContent(const std::optional<engine::LibHealth>& health);

// "1,204 of 1,310 ready" while the report counts files; empty otherwise.
QString healthAccessory(const std::optional<engine::LibHealth>& health, qint64 playable,
                        qint64 present, const QLocale& locale = QLocale());

// The empty card's hint.
QString healthEmptyHint(bool scanning);

// The sentences listed: the first eight.
QStringList healthSentences(const std::optional<engine::LibHealth>& health);

} // namespace library
