/*
 * Derives sort position, default gain, label and display family from role and move strings,
 * without any changing state. The first three share one parser, youLaneNumber, so a string is a
 * take for all of them or for none. Strings that match nothing still get a defined result: sort
 * key 12, gain 0, their own upper-cased text, or the family "hold".
 */
#include "engine/model/LaneTables.h"

#include "engine/wire/EngineText.h"

#include <algorithm>
#include <array>
#include <climits>

namespace engine {

namespace {

// A role's position here is its sort key. The 12 and 13 in laneSortIndex follow from the length,
// so adding a role means raising both.
constexpr std::array<const char*, 12> laneSortOrder{"drums", "kick", "snare",  "hat",
                                                    "perc",  "bass", "chords", "pads",
                                                    "lead",  "arp",  "vocal",  "fx"};

// Decimal digits only (no sign, no spaces), read as a number within the int
// range; anything else, or a value beyond it, is not a take number.
std::optional<int> parseTakeDigits(QStringView text) {
    // Refused here because the loop would otherwise turn no digits into 0.
    if (text.isEmpty()) {
        return std::nullopt;
    }
    qint64 n = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9') {
            return std::nullopt;
        }
        // The check below keeps n within int before each step, so the product stays under about
        // 21.5 billion and cannot overflow qint64.
        n = n * 10 + (c.unicode() - u'0');
        if (n > INT_MAX) {
            return std::nullopt;
        }
    }
    return static_cast<int>(n);
}

} // namespace

// The prefix alone is take 0. Otherwise the whole rest must parse: "you12" gives 12, "you007"
// gives 7, "youth" gives nothing.
std::optional<int> youLaneNumber(const QString& role) {
    if (!role.startsWith(QLatin1String("you"))) {
        return std::nullopt;
    }
    const QStringView rest = QStringView(role).mid(3);
    if (rest.isEmpty()) {
        return 0;
    }
    return parseTakeDigits(rest);
}

bool isTakeRole(const QString& role) {
    return youLaneNumber(role).has_value();
}

int laneSortIndex(const QString& role) {
    for (std::size_t i = 0; i < laneSortOrder.size(); ++i) {
        if (role == QLatin1String(laneSortOrder[i])) {
            return static_cast<int>(i);
        }
    }
    // Takes sort after all other roles, in number order: "you" is 13 and "you3" is 16.
    if (const auto n = youLaneNumber(role)) {
        // Held inside the int range, so that no take number can overflow it.
        return static_cast<int>(std::min<qint64>(*n, INT_MAX - 13) + 13);
    }
    // Unknown roles share the one slot between "fx" at 11 and the first take at 13.
    return 12;
}

double roleDefaultGainDb(const QString& role) {
    if (youLaneNumber(role)) {
        return 0;
    }
    if (role == QLatin1String("bass")) {
        return -2;
    }
    if (role == QLatin1String("chords")) {
        return -6;
    }
    if (role == QLatin1String("pads") || role == QLatin1String("fx")) {
        return -8;
    }
    if (role == QLatin1String("lead") || role == QLatin1String("arp") ||
        role == QLatin1String("vocal")) {
        return -4;
    }
    if (role == QLatin1String("atmos")) {
        return -12;
    }
    // Reached by the drum roles as well as by unknown ones.
    return 0;
}

QString laneLabel(const QString& role) {
    if (const auto n = youLaneNumber(role)) {
        // Built from the parsed number, so "you0" reads "YOU" and "you007" reads "YOU 7".
        return *n == 0 ? QStringLiteral("YOU") : QStringLiteral("YOU %1").arg(*n);
    }
    return cutLabel(role).toUpper();
}

QString moveFamily(const QString& move) {
    struct Entry {
        const char* word;
        const char* family;
    };
    static constexpr std::array<Entry, 15> table{{{"lift", "lift"},
                                                  {"back_in", "lift"},
                                                  {"recall", "lift"},
                                                  {"build", "build"},
                                                  {"double", "build"},
                                                  {"add", "add"},
                                                  {"drop", "drop"},
                                                  {"drop_drums", "drop"},
                                                  {"breakdown", "breakdown"},
                                                  {"remove", "remove"},
                                                  {"fill", "fill"},
                                                  {"swap", "swap"},
                                                  {"alt", "swap"},
                                                  {"stop", "stop"},
                                                  {"hold", "hold"}}};
    // Exact words are tried before the prefix rule below, which catches forms such as "add_bass".
    // Only "add" has such a rule: "drop_bass" is not listed and ends as "hold".
    for (const Entry& e : table) {
        if (move == QLatin1String(e.word)) {
            return QString::fromLatin1(e.family);
        }
    }
    if (move.startsWith(QLatin1String("add"))) {
        return QStringLiteral("add");
    }
    return QStringLiteral("hold");
}

} // namespace engine
