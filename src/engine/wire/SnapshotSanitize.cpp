/*
 * Forces a decoded snapshot into fixed ranges, in place, so that later readers can rely on list
 * sizes, bar numbers and levels. sanitizeSnapshot is the way in: it settles songBars first and
 * passes that value to the helpers that fit plan, map, history and nested records to the song.
 * Long lists are shortened before their items are walked, which bounds the work. Several helpers
 * first look through the list read-only and stop if nothing needs changing, so that a shared Qt
 * list is not detached for nothing. Depending on the field, a bad value is clamped, replaced by a
 * default or removed.
 */
#include "engine/wire/EngineText.h"
#include "engine/wire/SanitizeRules.h"
#include "engine/wire/Snapshot.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

using wire::clampInt;
using wire::clampPresent;
using wire::clampReal;
using wire::finiteGuarded;
using wire::keepFirst;
using wire::unitPresent;
using wire::unitValue;
using wire::unitValues;

namespace {

// Also the upper limit of the bar numbers below, since they are clamped against a songBars that
// has passed through this limit.
constexpr qint64 kMaxSongBars = 4096;
constexpr qsizetype kMaxPlanSections = 512;
constexpr qsizetype kMaxOptions = 8;
constexpr qsizetype kMaxLanes = 64;
constexpr qsizetype kMaxPeaks = 4096;
constexpr qsizetype kMaxPathSteps = 8192;
constexpr qsizetype kMaxGhosts = 8192;
constexpr qsizetype kMaxGhostLabels = 16;
constexpr qsizetype kMaxEnergySamples = 16384;
constexpr qsizetype kMaxPads = 16;
constexpr qsizetype kMaxHistory = 8192;
constexpr qsizetype kMaxLogLines = 200;
constexpr qsizetype kMaxLogLineCharacters = 1000;
constexpr double kMinDb = -120;
constexpr double kMaxDb = 24;

// Both ends count, so 20 and 400 pass. NaN fails the comparisons and infinity is above 400, so
// neither is a tempo.
bool isTempo(double bpm) {
    return bpm >= 20 && bpm <= 400;
}

// Decoded bars lie within ±1e9, so their sum cannot overflow; a snapshot
// built by hand may hold anything, so the sum saturates.
qint64 sectionEnd(const PlanSection& s) {
    qint64 end = 0;
    // The builtin returns true on overflow. That takes two numbers of the same sign, so the sign
    // of bars alone tells which limit was passed.
    if (__builtin_add_overflow(s.start, s.bars, &end)) {
        return s.bars > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    }
    return end;
}

// A section that starts at or after the end is dropped; the others are cut
// to the song: the part before bar 0 and the part past the end go.
void sanitizePlan(QList<PlanSection>& plan, qint64 songBars) {
    keepFirst(plan, kMaxPlanSections);
    // Accepts just the sections that the cutting below would leave unchanged. The two must stay in
    // step, or a plan that needs cutting would return early.
    const auto inRange = [songBars](const PlanSection& s) {
        return s.start >= 0 && s.start < songBars && s.bars >= 0 && sectionEnd(s) <= songBars;
    };
    if (std::all_of(plan.cbegin(), plan.cend(), inRange)) {
        return;
    }
    // Done before the clamping, which would otherwise turn a section starting past the end into an
    // empty one at songBars.
    plan.removeIf([songBars](const PlanSection& s) { return s.start >= songBars; });
    for (PlanSection& s : plan) {
        const qint64 start = clampInt(s.start, 0, songBars);
        // Uses the start as sent, so it must run before s.start is overwritten. With songBars 64,
        // start -4 and bars 10 end at 6 and become 0 and 6; start 60 and bars 8 end at 68 and
        // become 60 and 4.
        const qint64 end = clampInt(sectionEnd(s), 0, songBars);
        s.start = start;
        // A negative length becomes 0: start 10 and bars -3 give an end of 7, and 7 - 10 is below
        // 0. A section that lies wholly before bar 0 stays in the plan as start 0, bars 0.
        s.bars = std::max<qint64>(end - start, 0);
    }
}

// Texts shown as labels keep the length of a label.
void cutLabels(QStringList& labels) {
    for (qsizetype i = 0; i < labels.size(); ++i) {
        // at() reads without detaching the list; only the write through operator[] does, so a list
        // of short labels stays shared.
        if (labels.at(i).size() > labelGraphemes) {
            labels[i] = cutLabel(labels.at(i));
        }
    }
}

// size() counts UTF-16 units, a cheap test that spares short texts the call; where exactly a long
// text is cut is left to cutLabel.
void cutLabelText(QString& text) {
    if (text.size() > labelGraphemes) {
        text = cutLabel(text);
    }
}

// Has to stay the same test as in cutLabelText: a looser one here would let a list with long
// labels go by uncut.
bool isLongLabel(const QString& text) {
    return text.size() > labelGraphemes;
}

// Cuts the labels of every item, touching the list only when one needs it.
template <class T, class Long, class Cut>
void cutItemLabels(QList<T>& items, Long isLong, Cut cut) {
    // Both callables must cover the same fields. A field known only to cut would stay long
    // whenever no other field of the list is too long.
    if (std::any_of(items.cbegin(), items.cend(), isLong)) {
        for (T& item : items) {
            cut(item);
        }
    }
}

// The lanes an option adds, drops or leaves are lane roles, matched against
// the lanes' own: they stay whole.
void sanitizeOptions(QList<Option>& options) {
    keepFirst(options, kMaxOptions);
    cutItemLabels(
        options,
        [](const Option& o) {
            return isLongLabel(o.label) || isLongLabel(o.why) || isLongLabel(o.move);
        },
        [](Option& o) {
            cutLabelText(o.label);
            cutLabelText(o.why);
            cutLabelText(o.move);
        });
    // NaN fails this test as well, so the loop below runs and unitValue turns it into 0.
    const auto inRange = [](const Option& o) { return o.energy >= 0 && o.energy <= 1; };
    if (std::all_of(options.cbegin(), options.cend(), inRange)) {
        return;
    }
    for (Option& option : options) {
        option.energy = unitValue(option.energy);
    }
}

// The fractional part, in 0 <= x < 1.
double loopPhase(double phase) {
    if (!std::isfinite(phase)) {
        return 0;
    }
    // floor rounds down for negative numbers too, so -0.25 gives -0.25 + 1 = 0.75, and 2.25 gives
    // 0.25.
    const double fraction = phase - std::floor(phase);
    // A tiny negative phase such as -1e-20 gives a difference that rounds to exactly 1.0, which
    // would break the upper bound, so it wraps to 0.
    return fraction < 1.0 ? fraction : 0.0;
}

// The role is the lane's identity, sent back in "track" and matched against
// the mixer's and gain defaults' keys: it stays whole; views cut what they show.
void sanitizeLane(Lane& lane) {
    cutLabelText(lane.name);
    // Needed although decodeLane already sets a lower limit: NaN and infinity get past that test.
    // They become 2, the default of Lane; finite lengths are held in 0.25..1024.
    lane.bars = std::isfinite(lane.bars) ? std::min(std::max(lane.bars, 0.25), 1024.0) : 2.0;
    lane.phase = loopPhase(lane.phase);
    keepFirst(lane.peaks, kMaxPeaks);
    unitValues(lane.peaks);
    // A NaN gain ends at the lower bound, -120, because clampPresent goes through clampReal.
    // sanitizeGainDefaults drops such a value instead.
    clampPresent(lane.gainDb, kMinDb, kMaxDb);
    clampPresent(lane.defaultDb, kMinDb, kMaxDb);
    clampPresent(lane.level, 0.0, 2.0);
    clampPresent(lane.passes, 0, 100'000);
    clampPresent(lane.stretch, -64.0, 64.0);
    if (lane.detectedKey) {
        sanitizeDetectedKey(*lane.detectedKey);
    }
}

void sanitizeMap(WireMap& map, qint64 songBars) {
    keepFirst(map.path, kMaxPathSteps);
    for (PathStep& step : map.path) {
        cutLabelText(step.label);
        cutLabelText(step.move);
        cutLabelText(step.section);
        step.bar = clampInt(step.bar, 0, songBars);
        step.energy = unitValue(step.energy);
        // Dropped instead of raised to 0, so that a bad number cannot pass for step 0.
        if (step.step && *step.step < 0) {
            step.step.reset();
        }
    }
    keepFirst(map.ghosts, kMaxGhosts);
    for (Ghost& ghost : map.ghosts) {
        ghost.bar = clampInt(ghost.bar, 0, songBars);
        keepFirst(ghost.labels, kMaxGhostLabels);
        cutLabels(ghost.labels);
    }
    keepFirst(map.energy, kMaxEnergySamples);
    unitValues(map.energy);
    if (map.loop) {
        LoopSpan& loop = *map.loop;
        // A loop must start inside the song and last at least one bar, or it is removed whole.
        // With songBars 64, start 60 and bars 8 become 60 and 4. Comparing with the bars that
        // remain avoids adding start and bars, which could overflow.
        if (loop.bars >= 1 && loop.start >= 0 && loop.start < songBars) {
            loop.bars = std::min(loop.bars, songBars - loop.start);
        } else {
            map.loop.reset();
        }
    }
}

void sanitizeKnobs(Knobs& knobs) {
    knobs.energy = unitValue(knobs.energy);
    knobs.wander = unitValue(knobs.wander);
    // Non-finite length and tone return to the Knobs defaults, 64 and 0, while energy and wander
    // go to 0, not to their default of 0.5.
    knobs.length = std::isfinite(knobs.length) ? clampReal(knobs.length, 1, 4096) : 64;
    knobs.tone = std::isfinite(knobs.tone) ? clampReal(knobs.tone, -48, 48) : 0;
}

void sanitizeHistory(QList<HistoryItem>& history, qint64 songBars) {
    keepFirst(history, kMaxHistory);
    cutItemLabels(
        history,
        [](const HistoryItem& item) {
            return isLongLabel(item.label) || isLongLabel(item.section);
        },
        [](HistoryItem& item) {
            cutLabelText(item.label);
            cutLabelText(item.section);
        });
    // The bar may equal songBars, unlike the start of a plan section, and an absent energy counts
    // as in range.
    const auto inRange = [songBars](const HistoryItem& item) {
        return item.bar >= 0 && item.bar <= songBars &&
               (!item.energy || (*item.energy >= 0 && *item.energy <= 1));
    };
    if (std::all_of(history.cbegin(), history.cend(), inRange)) {
        return;
    }
    for (HistoryItem& item : history) {
        item.bar = clampInt(item.bar, 0, songBars);
        unitPresent(item.energy);
    }
}

// The newest 200 lines, each at most 1000 characters.
void sanitizeLog(QStringList& log) {
    if (log.size() > kMaxLogLines) {
        // Lines come oldest first, so the surplus goes from the front: of 250 lines the first 50
        // are removed.
        log.remove(0, log.size() - kMaxLogLines);
    }
    const auto tooLong = [](const QString& line) { return line.size() > kMaxLogLineCharacters; };
    if (std::none_of(log.cbegin(), log.cend(), tooLong)) {
        return;
    }
    for (QString& line : log) {
        if (tooLong(line)) {
            line = firstCharacters(line, kMaxLogLineCharacters);
        }
    }
}

void sanitizeGainDefaults(QMap<QString, double>& gains) {
    // Non-finite gains are left out of the new map, so such a role has no default at all instead
    // of a made-up one. Keys are copied whole because they are lane roles.
    QMap<QString, double> rebuilt;
    for (auto it = gains.cbegin(); it != gains.cend(); ++it) {
        if (std::isfinite(it.value())) {
            rebuilt.insert(it.key(), clampReal(it.value(), kMinDb, kMaxDb));
        }
    }
    gains = std::move(rebuilt);
}

} // namespace

void sanitizeSnapshot(Snapshot& s) {
    s.cfg.songBars = clampInt(s.cfg.songBars, 1, kMaxSongBars);
    // The configuration must have a tempo, so a bad one becomes 90, the default of Cfg. The
    // optional bpm further down is emptied instead.
    if (!isTempo(s.cfg.bpm)) {
        s.cfg.bpm = 90;
    }
    // Must precede every use of the local songBars below. The minimum of 1 keeps the range
    // 0..songBars from shrinking to a single value.
    s.songBars = clampInt(s.songBars, 1, kMaxSongBars);
    const qint64 songBars = s.songBars;
    if (s.bpm && !isTempo(*s.bpm)) {
        s.bpm.reset();
    }
    s.bar = clampInt(s.bar, 0, songBars);
    // A non-finite beat counts as the start of the bar, 0, and a non-finite beatsToNextBar as a
    // full 4 beats, so the two fallbacks agree.
    s.beat = finiteGuarded(s.beat, 0, 4, 0);
    if (s.beatsToNextBar) {
        *s.beatsToNextBar = finiteGuarded(*s.beatsToNextBar, 0, 4, 4);
    }
    s.brainBar = clampInt(s.brainBar, 0, songBars);
    s.sectionStart = clampInt(s.sectionStart, 0, songBars);
    s.sectionBars = clampInt(s.sectionBars, 0, songBars);
    cutLabelText(s.section);
    cutLabelText(s.cfg.key);
    // Iterating a QMap yields its values, so only the display names are tested and cut; the role
    // keys stay as sent.
    if (std::any_of(s.layers.cbegin(), s.layers.cend(), isLongLabel)) {
        for (auto it = s.layers.begin(); it != s.layers.end(); ++it) {
            cutLabelText(it.value());
        }
    }
    // Runs before the names are cut, so that no work goes into sections that are dropped.
    sanitizePlan(s.plan, songBars);
    cutItemLabels(
        s.plan, [](const PlanSection& section) { return isLongLabel(section.name); },
        [](PlanSection& section) { cutLabelText(section.name); });
    sanitizeOptions(s.options);
    // Emptied instead of clamped: 9 becomes no value, not 7, which would stand for a different
    // choice. How many options arrived is not considered.
    if (s.armed && (*s.armed < 0 || *s.armed > 7)) {
        s.armed.reset();
    }
    if (s.lanes) {
        keepFirst(*s.lanes, kMaxLanes);
        for (Lane& lane : *s.lanes) {
            sanitizeLane(lane);
        }
    }
    if (s.map) {
        sanitizeMap(*s.map, songBars);
    }
    if (s.knobs) {
        sanitizeKnobs(*s.knobs);
    }
    if (s.pads) {
        keepFirst(*s.pads, kMaxPads);
        cutItemLabels(
            *s.pads, [](const Pad& pad) { return isLongLabel(pad.label) || isLongLabel(pad.name); },
            [](Pad& pad) {
                cutLabelText(pad.label);
                cutLabelText(pad.name);
            });
    }
    sanitizeHistory(s.history, songBars);
    s.underruns = clampInt(s.underruns, 0, 1'000'000'000);
    s.latencyMs = finiteGuarded(s.latencyMs, 0, 1'000'000, 0);
    sanitizeLog(s.log);
    // From here on, present nested records go to sanitisers of their own. Those that take songBars
    // must get the clamped value, not the one in the configuration.
    if (s.exportWire) {
        sanitizeExportWire(*s.exportWire);
    }
    if (s.rec) {
        sanitizeRecWire(*s.rec, songBars);
    }
    if (s.review) {
        sanitizeReviewWire(*s.review, songBars);
    }
    if (s.atmos) {
        sanitizeAtmosWire(*s.atmos, songBars);
    }
    if (s.vocalSpace) {
        sanitizeVocalSpaceWire(*s.vocalSpace);
    }
    if (s.master) {
        sanitizeMasterWire(*s.master);
    }
    if (s.mixer) {
        sanitizeMixerWire(*s.mixer);
    }
    if (s.gainDefaults) {
        sanitizeGainDefaults(*s.gainDefaults);
    }
    if (s.intent) {
        sanitizeIntent(*s.intent);
    }
    if (s.song) {
        sanitizeSongWire(*s.song, songBars);
    }
}

} // namespace engine
