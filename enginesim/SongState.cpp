// The song as its song file holds it: everything a later open needs to go on
// composing from where the song was saved (the musical state, not the playhead).

#include "Song.h"

#include <QJsonArray>
#include <algorithm>
#include <cmath>

namespace enginesim {

namespace {

// Order and repeats are kept, and an empty list becomes an empty array, which readTexts turns back
// into an empty list rather than into no value.
QJsonArray textArray(const QStringList& list) {
    QJsonArray array;
    for (const QString& text : list) {
        array.append(text);
    }
    return array;
}

// All or nothing: a single element that isn't a string rejects the whole list, so ["a", 3] gives
// no value. A missing key arrives here as an undefined value, fails the array test and also gives
// no value, which lets each caller pick its own fallback.
std::optional<QStringList> readTexts(const QJsonValue& value) {
    if (!value.isArray()) {
        return std::nullopt;
    }
    QStringList list;
    for (const QJsonValue& element : value.toArray()) {
        if (!element.isString()) {
            return std::nullopt;
        }
        list.append(element.toString());
    }
    return list;
}

// Accepts JSON numbers only, so a tempo written as the string "120" counts as absent. The caller
// decides whether absence is an error or takes a default through value_or.
std::optional<double> readNumber(const QJsonObject& object, const char* key) {
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isDouble() || !std::isfinite(value.toDouble())) {
        return std::nullopt;
    }
    return value.toDouble();
}

// The key names are the file format and have to stay in step with readLane. Renaming one here
// would make readLane fall back to a default for that field, or reject the lane if it is the role.
QJsonObject laneJson(const LaneState& lane) {
    return {
        {QStringLiteral("role"), lane.role},       {QStringLiteral("name"), lane.name},
        {QStringLiteral("variant"), lane.variant}, {QStringLiteral("bars"), lane.bars},
        {QStringLiteral("gain_db"), lane.gainDb},  {QStringLiteral("default_db"), lane.defaultDb},
        {QStringLiteral("mute"), lane.mute},       {QStringLiteral("solo"), lane.solo}};
}

// Only a non-empty role is required. The remaining fields may be missing or of the wrong type and
// then take a fallback, so a sparse lane still loads.
std::optional<LaneState> readLane(const QJsonValue& value) {
    const QJsonObject object = value.toObject();
    const QJsonValue role = object.value(QStringLiteral("role"));
    if (!value.isObject() || !role.isString() || role.toString().isEmpty()) {
        return std::nullopt;
    }
    // makeLane comes first because the values it fills in serve as the fallbacks for the name,
    // bars and levels below. A missing variant is read as 0.
    LaneState lane = makeLane(role.toString(), object.value(QStringLiteral("variant")).toInt());
    lane.name = object.value(QStringLiteral("name")).toString(lane.name);
    // toInt yields the fallback for a missing or fractional number, and the clamp then holds the
    // result in range: 0 becomes 1 and 100 becomes 64.
    lane.bars = std::clamp(object.value(QStringLiteral("bars")).toInt(lane.bars), 1, 64);
    lane.gainDb = readNumber(object, "gain_db").value_or(lane.gainDb);
    lane.defaultDb = readNumber(object, "default_db").value_or(lane.defaultDb);
    // Unlike the fields above, a missing mute or solo means off, whatever makeLane set.
    lane.mute = object.value(QStringLiteral("mute")).toBool();
    lane.solo = object.value(QStringLiteral("solo")).toBool();
    return lane;
}

QJsonArray lanesJson(const QList<LaneState>& lanes) {
    QJsonArray array;
    for (const LaneState& lane : lanes) {
        array.append(laneJson(lane));
    }
    return array;
}

// One unreadable lane rejects the list, since dropping it silently would change the song. An empty
// array is a valid result and differs from no value.
std::optional<QList<LaneState>> readLanes(const QJsonValue& value) {
    if (!value.isArray()) {
        return std::nullopt;
    }
    QList<LaneState> lanes;
    for (const QJsonValue& element : value.toArray()) {
        const auto lane = readLane(element);
        if (!lane) {
            return std::nullopt;
        }
        lanes.append(*lane);
    }
    return lanes;
}

// Some keys differ from the field names: added is stored as "new" and removed as "gone".
// readOption depends on the same pairs.
QJsonObject optionJson(const MoveOption& option) {
    return {{QStringLiteral("label"), option.label},
            {QStringLiteral("move"), option.move},
            {QStringLiteral("why"), option.why},
            {QStringLiteral("hue"), option.hue},
            {QStringLiteral("energy"), option.energy},
            {QStringLiteral("new"), textArray(option.added)},
            {QStringLiteral("gone"), textArray(option.removed)},
            {QStringLiteral("swapped"), textArray(option.swapped)},
            {QStringLiteral("stack_after"), textArray(option.stackAfter)}};
}

// The label is the one required field. Missing texts become empty strings, a missing energy
// becomes 0.5, and a malformed text list becomes empty instead of failing the option.
std::optional<MoveOption> readOption(const QJsonValue& value) {
    const QJsonObject object = value.toObject();
    if (!value.isObject() || !object.value(QStringLiteral("label")).isString()) {
        return std::nullopt;
    }
    MoveOption option;
    option.label = object.value(QStringLiteral("label")).toString();
    option.move = object.value(QStringLiteral("move")).toString();
    option.why = object.value(QStringLiteral("why")).toString();
    option.hue = object.value(QStringLiteral("hue")).toString();
    option.energy = std::clamp(readNumber(object, "energy").value_or(0.5), 0.0, 1.0);
    option.added = readTexts(object.value(QStringLiteral("new"))).value_or(QStringList());
    option.removed = readTexts(object.value(QStringLiteral("gone"))).value_or(QStringList());
    option.swapped = readTexts(object.value(QStringLiteral("swapped"))).value_or(QStringList());
    option.stackAfter =
        readTexts(object.value(QStringLiteral("stack_after"))).value_or(QStringList());
    return option;
}

} // namespace

// Writes only what cannot be derived again. The section plan and the move options are left out
// because restoreState rebuilds them from the values stored here.
QJsonObject Song::saveState() const {
    QJsonArray steps;
    // Steps go out in history order, and restoreState relies on that when it takes the last
    // entry's bar as the furthest one reached.
    for (const Step& step : history_) {
        steps.append(QJsonObject{{QStringLiteral("bar"), step.bar},
                                 {QStringLiteral("option"), optionJson(step.option)},
                                 {QStringLiteral("section"), step.section},
                                 {QStringLiteral("ghosts"), textArray(step.ghosts)},
                                 {QStringLiteral("lanes_before"), lanesJson(step.lanesBefore)},
                                 {QStringLiteral("energy_before"), step.energyBefore}});
    }
    // The seed is written as text because a JSON number is read as a double, which is exact only
    // up to 2^53, while the seed has 64 bits. restoreState parses it back from a string.
    return {{QStringLiteral("format"), QStringLiteral("velmorin-song")},
            {QStringLiteral("version"), 1},
            {QStringLiteral("seed"), QString::number(seed_)},
            {QStringLiteral("bpm"), bpm_},
            {QStringLiteral("key"), key_},
            {QStringLiteral("minor"), minor_},
            {QStringLiteral("song_bars"), songBars_},
            {QStringLiteral("frontier"), frontier_},
            {QStringLiteral("energy"), energy_},
            {QStringLiteral("knobs"), QJsonObject{{QStringLiteral("energy"), knobEnergy_},
                                                  {QStringLiteral("wander"), knobWander_},
                                                  {QStringLiteral("tone"), knobTone_}}},
            {QStringLiteral("lanes"), lanesJson(lanes_)},
            {QStringLiteral("steps"), steps}};
}

// Returns an empty string on success and a message for the user on failure. Everything that can
// fail is read into locals first, so a rejected file leaves the current song exactly as it was.
QString Song::restoreState(const QJsonObject& state) {
    if (state.value(QStringLiteral("format")).toString() != u"velmorin-song") {
        return QStringLiteral("not a Velmorin song file");
    }
    bool seedOk = false;
    // A seed stored as a JSON number reads as an empty string here, which fails to parse and marks
    // the file as damaged.
    const quint64 seed = state.value(QStringLiteral("seed")).toString().toULongLong(&seedOk);
    const auto bpm = readNumber(state, "bpm");
    const auto songBars = readNumber(state, "song_bars");
    const auto lanes = readLanes(state.value(QStringLiteral("lanes")));
    const QJsonValue stepsValue = state.value(QStringLiteral("steps"));
    // A tempo outside 20 to 400 is refused, whereas the song length only has to be a number,
    // because it is rounded and clamped further down.
    if (!seedOk || !bpm || *bpm < 20 || *bpm > 400 || !songBars || !lanes ||
        !stepsValue.isArray()) {
        return QStringLiteral("the song file is damaged");
    }
    QList<Step> steps;
    for (const QJsonValue& value : stepsValue.toArray()) {
        const QJsonObject object = value.toObject();
        const auto option = readOption(object.value(QStringLiteral("option")));
        const auto before = readLanes(object.value(QStringLiteral("lanes_before")));
        // lanes_before must be readable in each step, and one bad step rejects the whole file.
        if (!value.isObject() || !option || !before) {
            return QStringLiteral("the song file is damaged");
        }
        Step step;
        // A missing or negative bar becomes 0.
        step.bar = std::max(object.value(QStringLiteral("bar")).toInt(), 0);
        step.option = *option;
        step.section = object.value(QStringLiteral("section")).toString();
        step.ghosts = readTexts(object.value(QStringLiteral("ghosts"))).value_or(QStringList());
        step.lanesBefore = *before;
        step.energyBefore = readNumber(object, "energy_before").value_or(0.4);
        steps.append(step);
    }

    const QJsonObject knobs = state.value(QStringLiteral("knobs")).toObject();
    // Members change from here on, so no error return may be added below this line, or a failed
    // open could leave a half-replaced song.
    seed_ = seed;
    bpm_ = *bpm;
    // A file without a key or mode keeps those of the song that was open before.
    key_ = state.value(QStringLiteral("key")).toString(key_);
    minor_ = state.value(QStringLiteral("minor")).toBool(minor_);
    // Rounded, then clamped: 63.6 becomes 64 and 2 becomes 4. It must be set before the frontier,
    // which is limited by it.
    songBars_ = std::clamp(static_cast<int>(std::lround(*songBars)), 4, 4096);
    knobEnergy_ = std::clamp(readNumber(knobs, "energy").value_or(0.5), 0.0, 1.0);
    knobWander_ = std::clamp(readNumber(knobs, "wander").value_or(0.5), 0.0, 1.0);
    knobTone_ = std::clamp(readNumber(knobs, "tone").value_or(0), -48.0, 48.0);
    energy_ = std::clamp(readNumber(state, "energy").value_or(0.4), 0.0, 1.0);
    lanes_ = *lanes;
    history_ = steps;
    const int lastBar = history_.isEmpty() ? 0 : history_.back().bar;
    // The frontier can't lie before the last step nor past the song's end. With 64 bars, a saved
    // frontier of 10 and a last step at bar 24 give 24; a last step at bar 80 gives 64.
    frontier_ =
        std::clamp(std::max(static_cast<int>(readNumber(state, "frontier").value_or(0)), lastBar),
                   0, songBars_);
    // Opened songs wait, paused at bar 1.
    beats_ = 0;
    transport_ = QStringLiteral("paused");
    // The rest of the session state is not in the file and is cleared, so an armed move, loop or
    // export of the previous song doesn't carry over.
    songComplete_ = false;
    armed_.reset();
    loop_.reset();
    barFlash_ = 0;
    export_ = ExportState{};
    // These two run last because they work from the members restored above, with the plan rebuilt
    // before the options.
    rebuildPlan();
    refreshOptions();
    return {};
}

} // namespace enginesim
