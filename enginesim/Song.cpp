/*
 * Moves a song through time and applies moves to it at bar lines. Elapsed seconds become beats,
 * which are walked one bar line at a time; a bar line may wrap a loop, end the song or commit the
 * armed move. A commit rebuilds the lanes, records a step that can be undone and draws new options
 * from the seed and the history length. Those options must be refreshed whenever the lanes, energy
 * or history change, because moves are chosen by their index in the list.
 */
#include "Song.h"

#include "Random.h"

#include <algorithm>
#include <cmath>

namespace enginesim {

namespace {

constexpr int kLogLines = 12;
constexpr int kEnergySamples = 256;

} // namespace

Song::Song(quint64 seed)
    : seed_(seed) {
    static const char* const keys[] = {"C",  "C#", "D",  "Eb", "E",  "F",
                                       "F#", "G",  "Ab", "A",  "Bb", "B"};
    // Key and tempo come from their own random stream, outside the reset, so clearing the song
    // keeps them.
    Random rng = Random::derived(seed, {0x636667u});
    bpm_ = 80 + rng.below(41);
    key_ = QString::fromLatin1(keys[rng.below(12)]);
    minor_ = rng.below(3) != 0;
    reset();
    log(QStringLiteral("simulated engine ready (seed %1)").arg(seed_));
}

// Leaves the transport, the knobs, the song length and the log alone; a caller that wants another
// transport state sets it itself. The lanes come out the same each time, as their stream depends
// on the seed only.
void Song::reset() {
    Random rng = Random::derived(seed_, {0x6c616e65u});
    beats_ = 0;
    frontier_ = 0;
    songComplete_ = false;
    armed_.reset();
    loop_.reset();
    barFlash_ = 0;
    energy_ = 0.4;
    history_.clear();
    lanes_ = {makeLane(QStringLiteral("drums"), rng.below(3)),
              makeLane(QStringLiteral("pads"), rng.below(3))};
    export_ = ExportState{};
    review_.reset();
    atmos_.reset();
    recording_.reset();
    rebuildPlan();
    // Must follow the lanes, energy and history above, which the options are made from.
    refreshOptions();
    files_->songCleared(*this);
}

void Song::rebuildPlan() {
    struct Part {
        const char* name;
        int eighths;
    };
    static constexpr Part parts[] = {{"intro", 1},  {"verse", 2},  {"chorus", 1},
                                     {"bridge", 1}, {"chorus", 2}, {"outro", 1}};
    plan_.clear();
    int eighths = 0;
    for (const Part& part : parts) {
        // Both edges are rounded down from the running total, so sections meet without gaps. With
        // 64 bars the verse is 8 to 24; with 4 bars the intro is 0 to 0 and is left out.
        const int start = songBars_ * eighths / 8;
        eighths += part.eighths;
        const int end = songBars_ * eighths / 8;
        if (end > start) {
            plan_.append({QString::fromLatin1(part.name), start, end - start});
        }
    }
}

void Song::refreshOptions() {
    // The knob's 0 to 1 becomes -1 to 1, with 0.5 as neutral.
    options_ = makeOptions(seed_, static_cast<int>(history_.size()), lanes_, energy_,
                           (knobEnergy_ - 0.5) * 2.0, knobWander_);
    if (freshLabels_) {
        for (MoveOption& option : options_) {
            option.label += QStringLiteral(" %1").arg(labelRound_);
        }
    }
}

int Song::bar() const {
    return std::clamp(static_cast<int>(std::floor(beats_ / kBeatsPerBar)), 0, songBars_);
}

Song::Section Song::sectionAt(int bar) const {
    for (const Section& section : plan_) {
        if (bar >= section.start && bar < section.start + section.bars) {
            return section;
        }
    }
    // A finished song stands on the bar after its last section, which counts as that section.
    return plan_.isEmpty() ? Section{QStringLiteral("-"), 0, 0} : plan_.back();
}

double Song::sectionEnergy(const QString& name) const {
    if (name == u"chorus") {
        return 0.8;
    }
    if (name == u"verse") {
        return 0.55;
    }
    if (name == u"bridge") {
        return 0.45;
    }
    return 0.3;
}

void Song::log(const QString& line) {
    log_.append(line);
    while (log_.size() > kLogLines) {
        log_.removeFirst();
    }
}

void Song::advance(double seconds) {
    summon_.advance(seconds);
    library_.advance(seconds);
    if (review_.advance(*this, seconds)) {
        return; // listening back plays the composed bars; composition waits
    }
    // Written as a negation so that NaN is turned away too.
    if (transport_ != u"playing" || !(seconds > 0)) {
        return;
    }
    // One call moves at most 10 seconds: at 96 bpm that is 16 beats, however long the caller was
    // held up.
    double remaining = std::min(seconds, 10.0) * bpm_ / 60.0;
    while (remaining > 1e-12 && transport_ == u"playing") {
        // The small addition makes a position just short of a line count as on it. Without it,
        // rounding could make the next step almost zero and handle the same line twice.
        const double nextLine = (std::floor(beats_ / kBeatsPerBar + 1e-9) + 1) * kBeatsPerBar;
        const double step = std::min(remaining, nextLine - beats_);
        beats_ += step;
        remaining -= step;
        recording_.advanceBeats(step);
        if (beats_ >= nextLine - 1e-9) {
            beats_ = nextLine;
            onBarLine(static_cast<int>(std::lround(nextLine / kBeatsPerBar)));
        }
    }
}

void Song::onBarLine(int newBar) {
    // A loop holds the playhead: at its end, or at any bar line outside it, it goes back to
    // the loop's first bar.
    const bool wrapped = loop_ && (newBar < loop_->start || newBar >= loop_->start + loop_->bars);
    if (wrapped) {
        newBar = loop_->start;
        beats_ = newBar * kBeatsPerBar;
    }
    recording_.onBarLine(wrapped, newBar >= songBars_);
    if (newBar >= songBars_) {
        beats_ = songBars_ * kBeatsPerBar;
        frontier_ = songBars_;
        transport_ = QStringLiteral("stopped");
        songComplete_ = true;
        armed_.reset();
        log(QStringLiteral("the song is complete after %1 bars").arg(songBars_));
        return;
    }
    frontier_ = std::max(frontier_, newBar);
    barFlash_ = newBar;
    atmos_.onBarLine(newBar);
    ++labelRound_;
    if (armed_) {
        const int index = *armed_;
        // Disarmed before the commit, which replaces the option list this index points into.
        armed_.reset();
        commit(index, newBar);
    } else if (freshLabels_) {
        refreshOptions();
    }
    summon_.onBarLine();
}

void Song::commit(int index, int atBar) {
    if (index < 0 || index >= options_.size()) {
        return;
    }
    // Copied, since the refresh at the end replaces the list.
    const MoveOption option = options_[index];
    Step step;
    step.bar = atBar;
    step.option = option;
    step.section = sectionAt(atBar).name;
    step.lanesBefore = lanes_;
    step.energyBefore = energy_;
    for (qsizetype i = 0; i < options_.size(); ++i) {
        if (i != index) {
            step.ghosts.append(options_[i].label);
        }
    }

    QList<LaneState> lanes;
    for (const LaneState& lane : lanes_) {
        if (option.removed.contains(lane.role)) {
            continue;
        }
        if (option.swapped.contains(lane.role)) {
            LaneState swapped = makeLane(lane.role, lane.variant + 1);
            // The new variant takes over the mix settings of the lane it replaces.
            swapped.gainDb = lane.gainDb;
            swapped.mute = lane.mute;
            swapped.solo = lane.solo;
            lanes.append(swapped);
        } else {
            lanes.append(lane);
        }
    }
    Random rng = Random::derived(seed_, {0x616464u, static_cast<quint64>(history_.size())});
    for (const QString& role : option.added) {
        lanes.append(makeLane(role, rng.below(3)));
    }
    std::stable_sort(lanes.begin(), lanes.end(), [](const LaneState& a, const LaneState& b) {
        return laneOrder(a.role) < laneOrder(b.role);
    });
    lanes_ = lanes;
    energy_ = option.energy;
    history_.append(step);
    // Only the oldest steps go, so undo still works on the newest.
    if (heldSteps_ > 0 && history_.size() > heldSteps_) {
        history_.remove(0, history_.size() - heldSteps_);
    }
    log(QStringLiteral("committed %1 at bar %2").arg(option.label).arg(atBar + 1));
    refreshOptions();
}

QList<double> Song::energyCurve() const {
    const int samples = std::min(songBars_, kEnergySamples);
    QList<double> curve;
    curve.reserve(samples);
    const double bias = (knobEnergy_ - 0.5) * 0.4;
    qsizetype next = 0;
    double played = 0.4;
    for (int i = 0; i < samples; ++i) {
        // Up to 256 bars there is one sample per bar; with 1024 bars sample 1 stands for bar 4.
        const int bar = static_cast<int>(static_cast<qint64>(i) * songBars_ / samples);
        // The cursor only moves forward: steps are used in history order, and the last one used
        // sets the energy until the next.
        while (next < history_.size() && history_[next].bar <= bar) {
            played = history_[next].option.energy;
            ++next;
        }
        // Bars reached show what was played; later bars show the arc if it has a value there, else
        // the section's energy shifted by the knob. With the knob at 0, a verse gives 0.55 - 0.2 =
        // 0.35.
        const double value =
            bar <= frontier_
                ? played
                : summon_.arcEnergyAt(bar).value_or(sectionEnergy(sectionAt(bar).name) + bias);
        curve.append(std::clamp(value, 0.0, 1.0));
    }
    return curve;
}

} // namespace enginesim
