#include "Song.h"

#include "Random.h"

#include <QJsonArray>
#include <algorithm>
#include <cmath>

namespace enginesim {

namespace {

constexpr int kBeatsPerBar = 4;
constexpr int kLogLines = 12;
constexpr int kEnergySamples = 256;

QJsonArray toArray(const QStringList& list) {
    QJsonArray array;
    for (const QString& text : list) {
        array.append(text);
    }
    return array;
}

QJsonArray toArray(const QList<double>& list) {
    QJsonArray array;
    for (const double value : list) {
        array.append(std::round(value * 1000.0) / 1000.0);
    }
    return array;
}

double rounded(double value, int decimals = 3) {
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

} // namespace

Song::Song(quint64 seed)
    : seed_(seed) {
    static const char* const keys[] = {"C",  "C#", "D",  "Eb", "E",  "F",
                                       "F#", "G",  "Ab", "A",  "Bb", "B"};
    Random rng = Random::derived(seed, {0x636667u});
    bpm_ = 80 + rng.below(41);
    key_ = QString::fromLatin1(keys[rng.below(12)]);
    minor_ = rng.below(3) != 0;
    reset();
    log(QStringLiteral("simulated engine ready (seed %1)").arg(seed_));
}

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
    lanes_ = {makeLane(seed_, QStringLiteral("drums"), rng.below(3)),
              makeLane(seed_, QStringLiteral("pads"), rng.below(3))};
    export_ = ExportState{};
    rebuildPlan();
    refreshOptions();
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
        const int start = songBars_ * eighths / 8;
        eighths += part.eighths;
        const int end = songBars_ * eighths / 8;
        if (end > start) {
            plan_.append({QString::fromLatin1(part.name), start, end - start});
        }
    }
}

void Song::refreshOptions() {
    options_ = makeOptions(seed_, static_cast<int>(history_.size()), lanes_, energy_,
                           (knobEnergy_ - 0.5) * 2.0, knobWander_);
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
    if (transport_ != u"playing" || !(seconds > 0)) {
        return;
    }
    double remaining = std::min(seconds, 10.0) * bpm_ / 60.0;
    while (remaining > 1e-12 && transport_ == u"playing") {
        const double nextLine = (std::floor(beats_ / kBeatsPerBar + 1e-9) + 1) * kBeatsPerBar;
        const double step = std::min(remaining, nextLine - beats_);
        beats_ += step;
        remaining -= step;
        if (beats_ >= nextLine - 1e-9) {
            beats_ = nextLine;
            onBarLine(static_cast<int>(std::lround(nextLine / kBeatsPerBar)));
        }
    }
}

void Song::onBarLine(int newBar) {
    // A loop holds the playhead: at its end, or at any bar line outside it, it goes back to
    // the loop's first bar.
    if (loop_ && (newBar < loop_->start || newBar >= loop_->start + loop_->bars)) {
        newBar = loop_->start;
        beats_ = newBar * kBeatsPerBar;
    }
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
    if (armed_) {
        const int index = *armed_;
        armed_.reset();
        commit(index, newBar);
    }
}

void Song::commit(int index, int atBar) {
    if (index < 0 || index >= options_.size()) {
        return;
    }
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
            LaneState swapped = makeLane(seed_, lane.role, lane.variant + 1);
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
        lanes.append(makeLane(seed_, role, rng.below(3)));
    }
    std::stable_sort(lanes.begin(), lanes.end(), [](const LaneState& a, const LaneState& b) {
        return laneOrder(a.role) < laneOrder(b.role);
    });
    lanes_ = lanes;
    energy_ = option.energy;
    history_.append(step);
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
        const int bar = static_cast<int>(static_cast<qint64>(i) * songBars_ / samples);
        while (next < history_.size() && history_[next].bar <= bar) {
            played = history_[next].option.energy;
            ++next;
        }
        const double value = bar <= frontier_ ? played : sectionEnergy(sectionAt(bar).name) + bias;
        curve.append(std::clamp(value, 0.0, 1.0));
    }
    return curve;
}

QJsonObject Song::snapshot() const {
    const int currentBar = bar();
    const double beat = std::clamp(beats_ - currentBar * kBeatsPerBar, 0.0, 4.0);
    const bool running = transport_ == u"playing";
    const Section section = sectionAt(currentBar);

    QJsonObject cfg{{QStringLiteral("bpm"), bpm_},
                    {QStringLiteral("key"), key_},
                    {QStringLiteral("minor"), minor_},
                    {QStringLiteral("profile"), QStringLiteral("simulated")},
                    {QStringLiteral("song_bars"), songBars_}};

    QJsonArray plan;
    for (const Section& part : plan_) {
        plan.append(QJsonObject{{QStringLiteral("name"), part.name},
                                {QStringLiteral("start"), part.start},
                                {QStringLiteral("bars"), part.bars}});
    }

    QJsonArray options;
    for (const MoveOption& option : options_) {
        options.append(QJsonObject{{QStringLiteral("label"), option.label},
                                   {QStringLiteral("move"), option.move},
                                   {QStringLiteral("why"), option.why},
                                   {QStringLiteral("energy"), rounded(option.energy)},
                                   {QStringLiteral("hue"), option.hue},
                                   {QStringLiteral("new"), toArray(option.added)},
                                   {QStringLiteral("gone"), toArray(option.removed)},
                                   {QStringLiteral("stack_after"), toArray(option.stackAfter)}});
    }

    QJsonObject layers;
    QJsonArray lanes;
    double levelSum = 0;
    bool anySolo = false;
    for (const LaneState& lane : lanes_) {
        anySolo = anySolo || lane.solo;
    }
    for (const LaneState& lane : lanes_) {
        layers.insert(lane.role, lane.name);
        const double loopBeats = lane.bars * kBeatsPerBar;
        const double phase = beats_ / loopBeats - std::floor(beats_ / loopBeats);
        const bool audible = running && !lane.mute && (!anySolo || lane.solo);
        const double wobble = std::abs(std::sin(beats_ * 1.5707963 + lane.role.size()));
        const double level = audible ? rounded(0.35 + 0.4 * wobble) : 0.0;
        levelSum += level;
        lanes.append(QJsonObject{{QStringLiteral("role"), lane.role},
                                 {QStringLiteral("name"), lane.name},
                                 {QStringLiteral("peaks"), toArray(lanePeaks(seed_, lane))},
                                 {QStringLiteral("phase"), rounded(phase, 4)},
                                 {QStringLiteral("bars"), lane.bars},
                                 {QStringLiteral("gain_db"), lane.gainDb},
                                 {QStringLiteral("default_db"), lane.defaultDb},
                                 {QStringLiteral("mute"), lane.mute},
                                 {QStringLiteral("solo"), lane.solo},
                                 {QStringLiteral("level"), level},
                                 {QStringLiteral("active"), true}});
    }

    QJsonArray path;
    QJsonArray ghosts;
    QJsonArray history;
    for (qsizetype i = 0; i < history_.size(); ++i) {
        const Step& step = history_[i];
        path.append(QJsonObject{{QStringLiteral("bar"), step.bar},
                                {QStringLiteral("label"), step.option.label},
                                {QStringLiteral("move"), step.option.move},
                                {QStringLiteral("energy"), rounded(step.option.energy)},
                                {QStringLiteral("section"), step.section},
                                {QStringLiteral("step"), static_cast<int>(i)},
                                {QStringLiteral("substituted"), QJsonArray{}}});
        ghosts.append(QJsonObject{{QStringLiteral("bar"), step.bar},
                                  {QStringLiteral("labels"), toArray(step.ghosts)}});
        history.append(QJsonObject{{QStringLiteral("bar"), step.bar},
                                   {QStringLiteral("label"), step.option.label},
                                   {QStringLiteral("section"), step.section},
                                   {QStringLiteral("move"), step.option.move},
                                   {QStringLiteral("energy"), rounded(step.option.energy)}});
    }
    QJsonObject map{{QStringLiteral("path"), path},
                    {QStringLiteral("ghosts"), ghosts},
                    {QStringLiteral("energy"), toArray(energyCurve())}};
    if (loop_) {
        map.insert(QStringLiteral("loop"), QJsonObject{{QStringLiteral("start"), loop_->start},
                                                       {QStringLiteral("bars"), loop_->bars}});
    }

    static const char* const padLabels[] = {"KICK", "SNARE", "HAT", "FILL"};
    static const char* const padNames[] = {"Round Kick", "Dry Snare", "Closed Hat", "Tom Roll"};
    QJsonArray pads;
    for (int id = 0; id < 4; ++id) {
        pads.append(QJsonObject{{QStringLiteral("id"), id},
                                {QStringLiteral("label"), QString::fromLatin1(padLabels[id])},
                                {QStringLiteral("name"), QString::fromLatin1(padNames[id])}});
    }

    QJsonObject exportBlock{{QStringLiteral("state"), export_.state}};
    if (export_.state == u"done") {
        exportBlock.insert(QStringLiteral("path"), export_.path);
        exportBlock.insert(QStringLiteral("seconds"), export_.seconds);
        if (!export_.stems.isEmpty()) {
            exportBlock.insert(QStringLiteral("stems"), toArray(export_.stems));
            exportBlock.insert(QStringLiteral("folder"), export_.folder);
        }
    } else if (export_.state == u"failed") {
        exportBlock.insert(QStringLiteral("error"), export_.error);
    }

    const double masterLevel = lanes_.isEmpty() ? 0.0 : rounded(levelSum / lanes_.size());

    QJsonObject snapshot{
        {QStringLiteral("cfg"), cfg},
        {QStringLiteral("ready"), ready_},
        {QStringLiteral("running"), running},
        {QStringLiteral("bar"), currentBar},
        {QStringLiteral("beat"), rounded(beat, 4)},
        {QStringLiteral("bpm"), bpm_},
        {QStringLiteral("beats_to_next_bar"), rounded(kBeatsPerBar - beat, 4)},
        {QStringLiteral("brain_bar"), currentBar},
        {QStringLiteral("song_bars"), songBars_},
        {QStringLiteral("section"), section.name},
        {QStringLiteral("section_start"), section.start},
        {QStringLiteral("section_bars"), section.bars},
        {QStringLiteral("plan"), plan},
        {QStringLiteral("options"), options},
        {QStringLiteral("layers"), layers},
        {QStringLiteral("lanes"), lanes},
        {QStringLiteral("map"), map},
        {QStringLiteral("knobs"), QJsonObject{{QStringLiteral("energy"), knobEnergy_},
                                              {QStringLiteral("wander"), knobWander_},
                                              {QStringLiteral("length"), songBars_},
                                              {QStringLiteral("tone"), knobTone_}}},
        {QStringLiteral("pads"), pads},
        {QStringLiteral("history"), history},
        {QStringLiteral("underruns"), 0},
        {QStringLiteral("latency_ms"), 11.6},
        {QStringLiteral("log"), toArray(log_)},
        {QStringLiteral("bar_flash"), barFlash_},
        {QStringLiteral("transport"), transport_},
        {QStringLiteral("export"), exportBlock},
        {QStringLiteral("song_complete"), songComplete_},
        {QStringLiteral("master"),
         QJsonObject{{QStringLiteral("level"), masterLevel}, {QStringLiteral("gain_db"), 0.0}}},
    };
    if (armed_) {
        snapshot.insert(QStringLiteral("armed"), *armed_);
    }
    return snapshot;
}

} // namespace enginesim
