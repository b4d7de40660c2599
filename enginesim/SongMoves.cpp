/*
 * Builds the simulated song's lanes and the moves offered at each step, all derived from a seed so
 * that equal input gives equal output. A fixed table of roles supplies clip names, loop lengths
 * and reasons; makeLane turns an entry into a lane, and lanePeaks draws its waveform. makeOptions
 * gathers the moves that suit the sounding lanes, shuffles them, keeps eight and works out the
 * energy and lane stack after each. Until that last pass a move's energy is a change, not a level.
 * Nothing is kept between calls except constant lookup lists.
 */
#include "SongMoves.h"

#include "Random.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace enginesim {

namespace {

// One row per role. A lane's variant picks among the three names, so makeLane's modulus and this
// array size must agree.
struct RoleInfo {
    const char* role;
    const char* names[3];
    const char* why;
    int bars;
};

// The row order is also the order of laneRoles, and so of the "add" candidates before the shuffle;
// moving a row changes which options an existing seed gives.
constexpr RoleInfo kRoles[] = {
    {"drums", {"Dusty Breaks", "Tight Kit", "Rolling Toms"}, "puts a pulse under everything", 2},
    {"bass", {"Round Sub", "Walking Bass", "Acid Line"}, "gives the groove its weight", 4},
    {"chords", {"Warm Keys", "Glass Chords", "Soft Stabs"}, "sets the harmony moving", 4},
    {"pads", {"Night Pad", "Slow Strings", "Air Choir"}, "widens the room", 8},
    {"lead", {"Bright Lead", "Hollow Flute", "Saw Hook"}, "gives the ear a tune to follow", 4},
    {"arp", {"Sparkle Arp", "Pulse Arp", "Ripple Arp"}, "adds shimmer on top", 2},
    {"vocal", {"Breath Vox", "Chopped Vox", "Hum Line"}, "brings a human voice in", 4},
    {"fx", {"Tape Swell", "Noise Riser", "Reverse Hit"}, "colours the transitions", 4},
    {"perc", {"Shakers", "Congas", "Clicks"}, "loosens the rhythm", 2},
    {"hat", {"Open Hats", "Ticking Hats", "Swing Hats"}, "adds drive to the top end", 1},
};

// Returns a pointer into the constant table, or null for a role it does not hold, which callers
// must handle.
const RoleInfo* roleInfo(const QString& role) {
    for (const RoleInfo& info : kRoles) {
        if (role == QLatin1String(info.role)) {
            return &info;
        }
    }
    return nullptr;
}

// Roles unknown to laneOrder share one rank, and the stable sort keeps them in their given order
// at the end.
QStringList sortedRoles(QStringList roles) {
    std::stable_sort(roles.begin(), roles.end(), [](const QString& a, const QString& b) {
        return laneOrder(a) < laneOrder(b);
    });
    roles.removeDuplicates();
    return roles;
}

MoveOption makeMove(const QString& move, const QString& label, const QString& why,
                    double energyDelta, const QStringList& added, const QStringList& removed,
                    const QStringList& swapped = {}) {
    MoveOption option;
    option.move = move;
    option.label = label;
    option.why = why;
    option.energy = energyDelta; // turned into an absolute energy by makeOptions
    option.added = added;
    option.removed = removed;
    option.swapped = swapped;
    option.hue = moveFamily(move);
    return option;
}

} // namespace

const QStringList& laneRoles() {
    static const QStringList roles = [] {
        QStringList list;
        for (const RoleInfo& info : kRoles) {
            list.append(QLatin1String(info.role));
        }
        return list;
    }();
    return roles;
}

// Keeps its own list, separate from the role table: hat and perc come before bass here, and kick
// and snare are ranked although the table has no row for them. An unknown role gets 12, one past
// the last index.
int laneOrder(const QString& role) {
    static const QStringList order{
        QStringLiteral("drums"),  QStringLiteral("kick"),  QStringLiteral("snare"),
        QStringLiteral("hat"),    QStringLiteral("perc"),  QStringLiteral("bass"),
        QStringLiteral("chords"), QStringLiteral("pads"),  QStringLiteral("lead"),
        QStringLiteral("arp"),    QStringLiteral("vocal"), QStringLiteral("fx")};
    const qsizetype index = order.indexOf(role);
    return index < 0 ? static_cast<int>(order.size()) : static_cast<int>(index);
}

double defaultGainDb(const QString& role) {
    if (role == u"bass") {
        return -2;
    }
    if (role == u"chords" || role == u"pads" || role == u"fx") {
        // Chords sit at -6 dB; pads and fx share -8 dB.
        return role == u"chords" ? -6 : -8;
    }
    if (role == u"lead" || role == u"arp" || role == u"vocal") {
        return -4;
    }
    return 0;
}

// Exact words are looked up first. Of the rest, a word starting with "add" joins the add family
// and everything else falls back to "hold", so the result is never empty.
QString moveFamily(const QString& move) {
    static const QList<std::pair<QString, QString>> families{
        {QStringLiteral("lift"), QStringLiteral("lift")},
        {QStringLiteral("back_in"), QStringLiteral("lift")},
        {QStringLiteral("recall"), QStringLiteral("lift")},
        {QStringLiteral("build"), QStringLiteral("build")},
        {QStringLiteral("double"), QStringLiteral("build")},
        {QStringLiteral("add"), QStringLiteral("add")},
        {QStringLiteral("drop"), QStringLiteral("drop")},
        {QStringLiteral("drop_drums"), QStringLiteral("drop")},
        {QStringLiteral("breakdown"), QStringLiteral("breakdown")},
        {QStringLiteral("remove"), QStringLiteral("remove")},
        {QStringLiteral("fill"), QStringLiteral("fill")},
        {QStringLiteral("swap"), QStringLiteral("swap")},
        {QStringLiteral("alt"), QStringLiteral("swap")},
        {QStringLiteral("stop"), QStringLiteral("stop")},
        {QStringLiteral("hold"), QStringLiteral("hold")},
    };
    for (const auto& [word, family] : families) {
        if (word == move) {
            return family;
        }
    }
    return move.startsWith(u"add") ? QStringLiteral("add") : QStringLiteral("hold");
}

// Unsigned multiplication wraps modulo 2^64, which is well defined. The result is the same in
// every run, which qHash with its per-process seed does not promise. Changing either constant
// would change the waveform of every lane.
quint64 stableHash(const QString& text) {
    quint64 hash = 1469598103934665603ULL;
    for (const QChar c : text) {
        hash ^= c.unicode();
        hash *= 1099511628211ULL;
    }
    return hash;
}

LaneState makeLane(const QString& role, int variant) {
    LaneState lane;
    lane.role = role;
    // The second step brings negative variants into range, since % keeps the sign in C++: -1 gives
    // -1, then 2, and 4 gives 1.
    lane.variant = ((variant % 3) + 3) % 3;
    const RoleInfo* info = roleInfo(role);
    if (info) {
        lane.name = QString::fromLatin1(info->names[lane.variant]);
        lane.bars = info->bars;
    } else {
        // A role outside the table is named after itself and keeps the default loop length of 2
        // bars.
        lane.name = role;
    }
    lane.defaultDb = defaultGainDb(role);
    lane.gainDb = lane.defaultDb;
    return lane;
}

// Seeded from role and name, so a lane whose clip is swapped gets a new waveform, while gain, mute
// and solo leave it unchanged.
QList<double> lanePeaks(quint64 seed, const LaneState& lane, int count) {
    Random rng = Random::derived(seed, {stableHash(lane.role), stableHash(lane.name)});
    const bool percussive = lane.role == u"drums" || lane.role == u"perc" || lane.role == u"hat";
    // Drawn for percussive lanes too, although only the sine uses it; skipping the draw there
    // would shift all their later values.
    const double phase = rng.unit() * 6.283;
    QList<double> peaks;
    peaks.reserve(count);
    for (int i = 0; i < count; ++i) {
        double value = 0;
        if (percussive) {
            const bool onBeat = i % 8 == 0;
            // Every eighth peak is tall. With a draw of 0.5 it is 0.875 and the others are 0.275,
            // so 64 peaks show 8 hits.
            value = (onBeat ? 0.75 : 0.15) + 0.25 * rng.unit();
        } else {
            // One sine wave spans about 31 peaks (2π / 0.2), so the default 64 show roughly two
            // waves. With a draw of 0.5 the values run from 0.2 to 0.8.
            value = 0.45 + 0.3 * std::sin(phase + i * 0.2) + 0.1 * rng.unit();
        }
        peaks.append(std::clamp(value, 0.0, 1.0));
    }
    return peaks;
}

QList<MoveOption> makeOptions(quint64 seed, int step, const QList<LaneState>& lanes, double energy,
                              double energyBias, double wander) {
    // The step is part of the seed, so each step has its own sequence and asking again for the
    // same step and input repeats it.
    Random rng = Random::derived(seed, {0x6f70u, static_cast<quint64>(step)});
    QStringList active;
    for (const LaneState& lane : lanes) {
        active.append(lane.role);
    }
    QStringList inactive;
    for (const QString& role : laneRoles()) {
        if (!active.contains(role)) {
            inactive.append(role);
        }
    }

    // Drums and bass alone give 16 candidates: 8 adds, 2 removes, 2 swaps, and one each of
    // drop_drums, fill, build and lift.
    QList<MoveOption> candidates;
    for (const QString& role : inactive) {
        const RoleInfo* info = roleInfo(role);
        candidates.append(makeMove(QStringLiteral("add"), QStringLiteral("Add ") + role,
                                   QString::fromLatin1(info ? info->why : "adds a new colour"),
                                   0.08, {role}, {}));
    }
    // The last lane is never offered for removal, as that would leave the song silent.
    if (active.size() > 1) {
        for (const QString& role : active) {
            candidates.append(makeMove(QStringLiteral("remove"), QStringLiteral("Lose the ") + role,
                                       QStringLiteral("gives the other lanes room"), -0.08, {},
                                       {role}));
        }
    }
    for (const QString& role : active) {
        candidates.append(makeMove(QStringLiteral("swap"), QStringLiteral("Swap the ") + role,
                                   QStringLiteral("same part, a fresh clip"), 0.0, {}, {}, {role}));
    }
    if (active.contains(u"drums")) {
        QStringList gone{QStringLiteral("drums")};
        for (const QString& role : {QStringLiteral("perc"), QStringLiteral("hat")}) {
            if (active.contains(role)) {
                gone.append(role);
            }
        }
        // Offered only when another lane remains. With just drums and hat, both would go and
        // nothing would be left to breathe.
        if (gone.size() < active.size()) {
            candidates.append(
                makeMove(QStringLiteral("drop_drums"), QStringLiteral("Drop the drums"),
                         QStringLiteral("lets the harmony breathe"), -0.25, {}, gone));
        }
        candidates.append(makeMove(QStringLiteral("fill"), QStringLiteral("Drum fill"),
                                   QStringLiteral("marks the next bar"), 0.05, {}, {}));
    } else {
        // Stands beside the plain "Add drums" candidate from above; the stack is the same, but
        // this one raises the energy by 0.25 instead of 0.08.
        candidates.append(makeMove(QStringLiteral("back_in"), QStringLiteral("Drums back in"),
                                   QStringLiteral("the beat returns"), 0.25,
                                   {QStringLiteral("drums")}, {}));
    }
    candidates.append(makeMove(
        QStringLiteral("build"), QStringLiteral("Build up"), QStringLiteral("raises the tension"),
        0.2, inactive.contains(u"fx") ? QStringList{QStringLiteral("fx")} : QStringList{}, {}));
    if (active.size() > 2) {
        QStringList keep;
        for (const QString& role :
             {QStringLiteral("pads"), QStringLiteral("chords"), QStringLiteral("vocal")}) {
            // At most two lanes survive, in this order of preference. From drums, bass, pads,
            // chords and vocal, pads and chords stay and the other three go.
            if (active.contains(role) && keep.size() < 2) {
                keep.append(role);
            }
        }
        if (keep.isEmpty()) {
            // None of the preferred lanes is sounding, so the last lane given is kept: drums, bass
            // and lead break down to lead.
            keep.append(active.back());
        }
        QStringList gone;
        for (const QString& role : active) {
            if (!keep.contains(role)) {
                gone.append(role);
            }
        }
        candidates.append(makeMove(QStringLiteral("breakdown"), QStringLiteral("Breakdown"),
                                   QStringLiteral("strips the song to its core"), -0.35, {}, gone));
    }
    candidates.append(makeMove(QStringLiteral("lift"), QStringLiteral("Lift"),
                               QStringLiteral("opens the filter and the space"), 0.15, {}, {}));

    // Shuffle; with a low wander the calm moves come first.
    for (qsizetype i = candidates.size() - 1; i > 0; --i) {
        const int j = rng.below(static_cast<int>(i + 1));
        std::swap(candidates[i], candidates[j]);
    }
    // Has to happen while the energies are still changes. For drums and bass this puts the two
    // swaps (0) first, then the fill (0.05), then five of the ten adds and removes (0.08); equal
    // ones keep their shuffled order.
    if (wander < 0.3) {
        std::stable_sort(candidates.begin(), candidates.end(),
                         [](const MoveOption& a, const MoveOption& b) {
                             return std::abs(a.energy) < std::abs(b.energy);
                         });
    }
    QList<MoveOption> options = candidates.mid(0, 8);
    const QStringList holdLabels{QStringLiteral("Hold the groove"), QStringLiteral("Stay here"),
                                 QStringLiteral("Let it ride")};
    for (qsizetype i = 0; options.size() < 8; ++i) {
        options.append(makeMove(QStringLiteral("hold"), holdLabels[i % holdLabels.size()],
                                QStringLiteral("keeps the loop as it is"), 0.0, {}, {}));
    }

    for (MoveOption& option : options) {
        // Scales with wander: a draw of 1 gives 0.025 at wander 0 and 0.075 at wander 1, and a
        // draw of 0 the same downwards.
        const double jitter = (rng.unit() - 0.5) * 0.1 * (0.5 + wander);
        // Example: energy 0.5, an add of 0.08 and a bias of 0.5 give 0.5 + 0.08 + 0.1 = 0.68
        // before jitter. The clamp keeps the result a valid level at both ends.
        option.energy = std::clamp(energy + option.energy + 0.2 * energyBias + jitter, 0.0, 1.0);
        // Swapped lanes stay in the stack, since only their clip changes. For drums and bass, a
        // build gives drums, bass and fx.
        QStringList after;
        for (const QString& role : active) {
            if (!option.removed.contains(role)) {
                after.append(role);
            }
        }
        after += option.added;
        option.stackAfter = sortedRoles(after);
    }
    return options;
}

} // namespace enginesim
