/*
 * Counts pass through a few small steps before they become a picture. For the grid, gridBands
 * fixes the columns, cellCount reads a count with negatives raised to 0, gridTop finds the scale
 * from those counts, and cellIntensity and cellLabel turn count and scale into shade and number.
 * For the wheel, keyCounts merges the spellings of a key before keyScale looks for the largest, so
 * keyRing measures sectors by merged sums. The change line picks one of two deltas and words it.
 * Nothing is kept between calls except constant name tables.
 */
#include "library/model/HealthRules.h"

#include "engine/wire/EngineText.h"
#include "library/model/LibraryTexts.h"

#include <QChar>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace library {

namespace {

// Shared by cellLabel and cellTooltip, so the thin colour and the "(thin)" wording switch at the
// same count.
constexpr qint64 thinBelow = 10;
constexpr int sentencesShown = 8;
// Degrees taken off both ends of a 30-degree sector: it spans 27.6, with 2.4 between neighbours.
constexpr double sectorGap = 1.2;

// Circle of fifths from C.
constexpr std::array<int, 12> fifths{0, 7, 2, 9, 4, 11, 6, 1, 8, 3, 10, 5};

// The pitch class is the array index and must be 0 to 11; at() throws outside that. The table is
// built once, so the returned reference stays valid.
const QString& lookupName(int pitchClass) {
    static const std::array<QString, 12> names{
        QStringLiteral("C"),  QStringLiteral("C#"), QStringLiteral("D"),  QStringLiteral("D#"),
        QStringLiteral("E"),  QStringLiteral("F"),  QStringLiteral("F#"), QStringLiteral("G"),
        QStringLiteral("G#"), QStringLiteral("A"),  QStringLiteral("A#"), QStringLiteral("B")};
    return names.at(static_cast<size_t>(pitchClass));
}

// Must stay in step with lookupName: the same index names the same pitch, here spelled for
// display. Pitch 1 is looked up as "C#" but shown as D flat.
const QString& labelName(int pitchClass) {
    static const std::array<QString, 12> names{
        QStringLiteral("C"),       QStringLiteral("D\u266D"), QStringLiteral("D"),
        QStringLiteral("E\u266D"), QStringLiteral("E"),       QStringLiteral("F"),
        QStringLiteral("F\u266F"), QStringLiteral("G"),       QStringLiteral("A\u266D"),
        QStringLiteral("A"),       QStringLiteral("B\u266D"), QStringLiteral("B")};
    return names.at(static_cast<size_t>(pitchClass));
}

} // namespace

// ---- The heat grid ------------------------------------------------------------------

QString cellKey(const QString& role, const QString& band) {
    // thinCells builds its set with this function, so a lookup in that set needs a key built here
    // too.
    return role + u' ' + band;
}

QStringList gridBands(const engine::LibHealth& health) {
    if (!health.bands.isEmpty()) {
        return health.bands;
    }
    QStringList bands;
    for (int low = 60; low <= 190; low += 10) {
        bands << QStringLiteral("%1-%2").arg(low).arg(low + 9);
    }
    return bands;
}

QString bandLowerText(const QString& band) {
    // Skipping empty pieces means a leading dash is ignored: "-120" gives "120", not an empty
    // text. An empty band or a lone "-" leaves no pieces.
    const QStringList pieces = band.split(u'-', Qt::SkipEmptyParts);
    return pieces.isEmpty() ? QString() : pieces.first();
}

QString bandHeaderLabel(const QString& band, qsizetype index) {
    return index % 2 == 0 ? bandLowerText(band) : QString();
}

qint64 cellCount(const engine::LibHealth& health, const QString& role, const QString& band) {
    // The lookup goes through a const iterator, so a role the report lacks is not inserted and its
    // row is not copied.
    const auto row = health.grid.constFind(role);
    if (row == health.grid.constEnd()) {
        return 0;
    }
    return std::max<qint64>(row->value(band, 0), 0);
}

qint64 gridTop(const engine::LibHealth& health, const QStringList& bands) {
    qint64 top = 0;
    // Roles outside keyRoles() do not raise the scale, even when the report's grid has them.
    for (const QString& role : keyRoles()) {
        for (const QString& band : bands) {
            top = std::max(top, cellCount(health, role, band));
        }
    }
    return top < 2 ? 1 : top;
}

QSet<QString> thinCells(const engine::LibHealth& health) {
    QSet<QString> keys;
    for (const engine::LibThin& thin : health.thin) {
        keys.insert(cellKey(thin.role, thin.band));
    }
    return keys;
}

// The largest count maps to 1 and a single loop still stands out from an empty cell. With top 99,
// n = 9 gives ln 10 / ln 100 = 0.5, so 0.41 + 0.18 = 0.59. An n above top goes past 1, as there is
// no upper clamp here.
double cellIntensity(qint64 n, qint64 top) {
    if (n <= 0) {
        return 0;
    }
    // Raising top to at least 1 keeps the divisor at ln 2 or more, so it is never zero.
    const double scale = std::log(static_cast<double>(std::max<qint64>(top, 1)) + 1);
    return std::log(static_cast<double>(n) + 1) * 0.82 / scale + 0.18;
}

CellLabel cellLabel(qint64 n, double intensity, bool hovered) {
    // Without the pointer a cell shows a number just for 1 to 9. Under the pointer every count
    // gets one: 0 to 9 in the thin colour, 10 and up by brightness.
    if (!hovered && (n < 1 || n >= thinBelow)) {
        return CellLabel::None;
    }
    if (n < thinBelow) {
        return CellLabel::Thin;
    }
    return intensity > 0.55 ? CellLabel::Ink : CellLabel::White;
}

QString cellTooltip(const QString& role, const QString& band, qint64 n) {
    QString text = role + QStringLiteral(" \u00b7 ") + band + QStringLiteral(" BPM \u00b7 ") +
                   QString::number(n) + QStringLiteral(" ready");
    // A count of 0 reads "0 ready (thin)" as well, since the test has no lower limit.
    if (n < thinBelow) {
        text += QStringLiteral(" (thin)");
    }
    return text + QStringLiteral(" \u00b7 click to browse them");
}

qint64 bandLowerBound(const QString& band) {
    bool ok = false;
    const qint64 value = bandLowerText(band).toLongLong(&ok);
    return ok ? value : 0;
}

LibFilter cellFilter(const LibFilter& current, const QString& role, const QString& band) {
    LibFilter next = current;
    // The upper bound is derived from the lower one, not read from the name: "120-129" gives 120
    // and 129. A band without a readable number gives 0 to 9.
    const qint64 lower = bandLowerBound(band);
    next.role = role;
    next.bpmLo = lower;
    next.bpmHi = lower + 9;
    // The page number belonged to the old filter's results, so the new filter starts from the
    // first page.
    next.page = 0;
    return next;
}

qint64 roleTotal(const engine::LibHealth& health, const QString& role) {
    return health.roles.value(role, 0);
}

// ---- The key wheel -------------------------------------------------------------------

qint64 keyScale(const QMap<QString, qint64>& keys) {
    // Starting at 1 lets keyRing divide by the result even when no key has loops.
    qint64 top = 1;
    for (const qint64 count : keys) {
        top = std::max(top, count);
    }
    return top;
}

std::optional<QString> keyLookupName(const QString& name) {
    // "Ebm" loses its "m", "Eb" passes the checks as pitch 3, and the result is "D#" plus "m".
    // Outer spaces are dropped, but an inner one, as in "Eb m", is refused. The minor mark is a
    // lower-case "m"; "CM" names no key.
    QString note = name.trimmed();
    const bool minor = note.endsWith(u'm');
    if (minor) {
        note.chop(1);
    }
    static const QString accidentals = QStringLiteral("#b\u266F\u266D");
    // The empty test must come first, because at(0) needs a character. A bare "m" is empty by now
    // and ends here.
    if (note.isEmpty() || QStringLiteral("ABCDEFGabcdefg").indexOf(note.at(0)) < 0) {
        return std::nullopt;
    }
    for (qsizetype i = 1; i < note.size(); ++i) {
        if (accidentals.indexOf(note.at(i)) < 0) {
            return std::nullopt;
        }
    }
    // The result indexes lookupName's table, so it has to lie in 0 to 11.
    const std::optional<int> pitch = engine::pitchClassFromName(note);
    if (!pitch) {
        return std::nullopt;
    }
    return lookupName(*pitch) + (minor ? QStringLiteral("m") : QString());
}

QMap<QString, qint64> keyCounts(const QMap<QString, qint64>& keys) {
    QMap<QString, qint64> out;
    for (auto it = keys.cbegin(); it != keys.cend(); ++it) {
        const std::optional<QString> lookup = keyLookupName(it.key());
        if (!lookup || it.value() <= 0) {
            continue;
        }
        // operator[] creates a missing entry as 0, and the reference writes the sum back in place.
        // "A#" with 3 and "Bb" with 4 end as one entry of 7.
        qint64& sum = out[*lookup];
        // Both numbers are non-negative here, so the subtraction cannot overflow; a sum that would
        // pass the largest qint64 stops there.
        sum = it.value() > std::numeric_limits<qint64>::max() - sum
                  ? std::numeric_limits<qint64>::max()
                  : sum + it.value();
    }
    return out;
}

QList<KeySector> keyRing(const QMap<QString, qint64>& spelled, bool minor) {
    const QMap<QString, qint64> keys = keyCounts(spelled);
    // The scale covers major and minor keys together, so the two rings built from the same counts
    // can be compared by opacity.
    const double scale = static_cast<double>(keyScale(keys));
    const QString suffix = minor ? QStringLiteral("m") : QString();
    QList<KeySector> ring;
    ring.reserve(12);
    for (int i = 0; i < 12; ++i) {
        // Nine semitones up is the relative minor, which puts it at the same position as its
        // major: index 0 is C (0) and A minor (9), index 1 is G (7) and E minor (16 % 12 = 4).
        const int pitch = minor ? (fifths.at(static_cast<size_t>(i)) + 9) % 12
                                : fifths.at(static_cast<size_t>(i));
        KeySector sector;
        sector.index = i;
        sector.minor = minor;
        sector.lookup = lookupName(pitch) + suffix;
        sector.label = labelName(pitch) + suffix;
        // A count of 0 or less (the engine should never send one) is empty.
        sector.count = std::max<qint64>(keys.value(sector.lookup, 0), 0);
        // Index 0 is centred on -90 and runs from -103.8 to -76.2; later indexes add 30 degrees
        // each.
        sector.startDegrees = 30.0 * i - 105 + sectorGap;
        sector.endDegrees = 30.0 * i - 75 - sectorGap;
        sector.centreDegrees = 30.0 * i - 90;
        if (sector.count > 0) {
            // The square root lifts small counts. A key with a quarter of the largest count gets g
            // = 0.5 * 0.85 + 0.15 = 0.575 and opacity 0.5225; the largest gets 0.82.
            const double g = std::sqrt(static_cast<double>(sector.count) / scale) * 0.85 + 0.15;
            sector.fillOpacity = g * 0.7 + 0.12;
        }
        ring << sector;
    }
    return ring;
}

// ---- The change line -----------------------------------------------------------------

bool deltaChanged(const engine::LibDelta& delta) {
    // Roles and filled cells count by being present, not by value: a role entry of 0 still makes
    // this a change.
    return delta.files != 0 || delta.usable != 0 || !delta.roles.isEmpty() ||
           !delta.filled.isEmpty();
}

QString signedCount(qint64 value, const QLocale& locale) {
    if (value >= 0) {
        return u'+' + formatCount(value, locale);
    }
    // The magnitude of the most negative number does not fit; its digits do.
    const QString digits = value == std::numeric_limits<qint64>::min()
                               ? formatCount(value, locale).mid(1)
                               : formatCount(-value, locale);
    return QChar(0x2212) + digits;
}

QString deltaSentence(const std::optional<engine::LibDelta>& delta,
                      const std::optional<engine::LibDelta>& scan, const QLocale& locale) {
    // Points into one of the two arguments without copying. The engine's delta wins when it has
    // something to tell; otherwise the scan's is tried.
    const engine::LibDelta* chosen = nullptr;
    if (delta && deltaChanged(*delta)) {
        chosen = &*delta;
    } else if (scan && deltaChanged(*scan)) {
        chosen = &*scan;
    }
    if (chosen == nullptr) {
        // A delta that is present but unchanged means there was something to compare with, so the
        // first-report wording needs both to be absent.
        return !delta && !scan ? QStringLiteral("What changed: this is the first report, so "
                                                "there is nothing to compare yet.")
                               : QStringLiteral("What changed: nothing since the last scan.");
    }
    const engine::LibDelta& d = *chosen;
    QString text =
        d.fromScan ? QStringLiteral("The last scan: ") : QStringLiteral("What changed: ");
    text += signedCount(d.files, locale) + QStringLiteral(" files, ") +
            signedCount(d.usable, locale) + QStringLiteral(" ready to play");
    if (!d.roles.isEmpty()) {
        QList<std::pair<QString, qint64>> roles;
        for (auto it = d.roles.cbegin(); it != d.roles.cend(); ++it) {
            roles.append({it.key(), it.value()});
        }
        // Negating the smallest qint64 would overflow, so the largest one stands in for its
        // magnitude.
        const auto magnitude = [](qint64 v) {
            return v == std::numeric_limits<qint64>::min() ? std::numeric_limits<qint64>::max()
                                                           : (v < 0 ? -v : v);
        };
        // Sorted by size of change whatever its sign. The stable sort keeps roles with equal
        // changes in the map's order, so the same delta gives the same sentence.
        std::stable_sort(roles.begin(), roles.end(), [&magnitude](const auto& a, const auto& b) {
            return magnitude(a.second) > magnitude(b.second);
        });
        QStringList parts;
        for (qsizetype i = 0; i < roles.size() && i < 3; ++i) {
            parts << roles.at(i).first + u' ' + signedCount(roles.at(i).second, locale);
        }
        text += QStringLiteral(" (") + parts.join(QStringLiteral(", ")) + u')';
    }
    if (!d.filled.isEmpty()) {
        QStringList parts;
        // The first three in the report's order; there is no ranking as there is for roles.
        for (qsizetype i = 0; i < d.filled.size() && i < 3; ++i) {
            parts << d.filled.at(i) + QStringLiteral(" BPM");
        }
        text += QStringLiteral("; filled ") + parts.join(QStringLiteral(", "));
    }
    // This can only extend a sentence that another change caused, because deltaChanged ignores
    // newly thin cells.
    if (!d.newlyThin.isEmpty()) {
        text += QStringLiteral("; now thin: ") + d.newlyThin.mid(0, 2).join(QStringLiteral(", "));
    }
    return text + u'.';
}

// ---- The card ----------------------------------------------------------------------------

bool healthHasContent(const std::optional<engine::LibHealth>& health) {
    return health && (health->totals.files > 0 || !health->sentences.isEmpty());
}

QString healthAccessory(const std::optional<engine::LibHealth>& health, qint64 playable,
                        qint64 present, const QLocale& locale) {
    // The report just decides whether the figure shows; both numbers come from the caller.
    if (!health || health->totals.files <= 0) {
        return {};
    }
    return formatCount(playable, locale) + QStringLiteral(" of ") + formatCount(present, locale) +
           QStringLiteral(" ready");
}

QString healthEmptyHint(bool scanning) {
    return scanning ? QStringLiteral("the picture fills in when the scan ends")
                    : QStringLiteral("add a folder and this shows what your library can play");
}

QStringList healthSentences(const std::optional<engine::LibHealth>& health) {
    // mid() returns what there is when the list is shorter than the limit.
    return health ? health->sentences.mid(0, sentencesShown) : QStringList();
}

} // namespace library
