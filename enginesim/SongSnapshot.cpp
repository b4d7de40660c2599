// The song written as the engine's snapshot message, with the engine's snake_case keys.

#include "Song.h"

#include <QJsonArray>
#include <algorithm>
#include <cmath>

namespace enginesim {

namespace {

QJsonArray toArray(const QStringList& list) {
    QJsonArray array;
    for (const QString& text : list) {
        array.append(text);
    }
    return array;
}

// Rounds to a fixed number of decimals, three unless told otherwise, so 0.68249 becomes 0.682.
// This keeps the message short and its values steady.
double rounded(double value, int decimals = 3) {
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

// Rounds each value on the way, which matters for peaks and the energy curve, as these make up
// long arrays.
QJsonArray toArray(const QList<double>& list) {
    QJsonArray array;
    for (const double value : list) {
        array.append(rounded(value));
    }
    return array;
}

} // namespace

// Gathers the song's state into one JSON object. The nested blocks are finished first, because
// inserting a QJsonObject or QJsonArray copies its value and later changes to the local would not
// show. Optional facts are left out rather than sent as null, so a reader must test for the key.
// Although const, the call can write to disk through the song files' block near its end.
QJsonObject Song::snapshot() const {
    const int currentBar = bar();
    // Position inside the bar: 9.5 beats in bar 2 give 1.5, and so 2.5 beats to the next bar. The
    // clamp keeps both numbers within 0 to 4 even if the bar and the beat count disagree for a
    // moment.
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
    // A separate pass, because a solo on a later lane has to silence the lanes before it.
    for (const LaneState& lane : lanes_) {
        anySolo = anySolo || lane.solo;
    }
    // A solo among the recorded lanes silences these lanes as well, and the combined flag is
    // passed on to the recording below.
    anySolo = anySolo || recording_.anySolo();
    for (const LaneState& lane : lanes_) {
        // Keyed by role, so this object holds one name per role, while the lanes array keeps every
        // lane in order.
        layers.insert(lane.role, lane.name);
        const double loopBeats = lane.bars * kBeatsPerBar;
        // The fraction of the loop already played. A lane of 2 bars has 8 beats, so beat 9.5 gives
        // 1.1875 and a phase of 0.1875. The loop length must not be zero.
        const double phase = beats_ / loopBeats - std::floor(beats_ / loopBeats);
        // Mute wins over solo: a lane with both set stays silent.
        const bool audible = running && !lane.mute && (!anySolo || lane.solo);
        // The factor is π/2 and the sign is dropped, so the movement repeats every two beats. The
        // length of the role's name shifts it, which sets drums apart from bass, though roles of
        // equal length move together.
        const double wobble = std::abs(std::sin(beats_ * 1.5707963 + lane.role.size()));
        // An audible lane lies between 0.35 and 0.75. The value depends on the beat position
        // alone, so two snapshots at the same position agree.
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

    // Has to run before the snapshot object takes its copy of the lanes. It comes after the loop,
    // so the master level below counts only the song's own lanes.
    recording_.appendLanes(lanes, beats_, running, anySolo);

    QJsonArray path;
    QJsonArray ghosts;
    QJsonArray history;
    // The three arrays are filled in step: entry i of each belongs to the same step of the
    // history, and "step" carries that index.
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
    // Without a loop the key is absent from the map.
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

    // Which keys follow depends on the state: "done" brings the path and its details, "failed"
    // brings the error, and any other state stands alone.
    QJsonObject exportBlock{{QStringLiteral("state"), export_.state}};
    if (export_.state == u"done") {
        exportBlock.insert(QStringLiteral("path"), export_.path);
        if (!exportWithoutSeconds_) {
            exportBlock.insert(QStringLiteral("seconds"), export_.seconds);
        }
        // Stems and their folder are sent together or not at all.
        if (!export_.stems.isEmpty()) {
            exportBlock.insert(QStringLiteral("stems"), toArray(export_.stems));
            exportBlock.insert(QStringLiteral("folder"), export_.folder);
        }
    } else if (export_.state == u"failed") {
        exportBlock.insert(QStringLiteral("error"), export_.error);
    }

    // The mean over all lanes, silent ones included: levels of 0.5 and 0.7 with two muted lanes
    // give 1.2 / 4 = 0.3. The empty case is tested first to avoid dividing by zero.
    const double masterLevel = lanes_.isEmpty() ? 0.0 : rounded(levelSum / lanes_.size());

    // Tempo and song length are repeated inside cfg and the knobs; they come from the same
    // members, so the copies always agree.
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
    // These writers run once the main keys are in place. QJsonObject::insert replaces a value
    // under an existing key, so a key added from here on must not reuse a name from above unless
    // it is meant to override it.
    review_.write(*this, snapshot);
    atmos_.write(*this, snapshot);
    snapshot.insert(QStringLiteral("library"), library_.block());
    recording_.writeBlocks(snapshot);
    // This call may also rewrite the autosaved copy, since the files' block does so when the song
    // has changed since the last one. Taking snapshots is therefore what keeps that copy up to
    // date.
    snapshot.insert(QStringLiteral("song"), files_->block(*this));
    summon_.writeInto(snapshot);
    return snapshot;
}

} // namespace enginesim
