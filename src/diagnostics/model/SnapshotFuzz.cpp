/*
 * Makes pseudo-random engine snapshots as JSON bytes for feeding to a snapshot reader. makeFrame
 * either returns a fixed malformed frame or builds a plausible one with baseFrame, damages chosen
 * fields through targetedMutation, damages arbitrary places through randomMutations and then
 * serialises it, sometimes cut short. The replacement values come mostly from one shared table of
 * odd values, and setValue does the nested edits on copies. The one FuzzRandom passed through all
 * the steps is the shared state: the order of draws decides the frame, so adding, removing or
 * reordering a draw changes everything generated after it.
 */
#include "diagnostics/model/SnapshotFuzz.h"

#include "library/model/QualityTexts.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>
#include <cmath>
#include <limits>

namespace diagnostics::SnapshotFuzz {
namespace {

using Pairs = std::initializer_list<std::pair<QString, QJsonValue>>;

// Objects built key by key; QJsonObject's own list constructor would do, but
// this keeps the draws inside the values in the order they are written.
QJsonObject object(Pairs pairs) {
    // A repeated key would keep its last value, since insert replaces an existing entry.
    QJsonObject made;
    for (const auto& [key, value] : pairs) {
        made.insert(key, value);
    }
    return made;
}

QString s(const char* text) {
    return QString::fromLatin1(text);
}

// Picks the qint64 constructor of QJsonValue, so a large whole number such as the qint64 maximum
// is kept exactly instead of being rounded to a double.
QJsonValue integer(qint64 value) {
    return QJsonValue(value);
}

// The order matters because baseFrame takes a run from the front: a lane count of 3 gives drums,
// bass and chords. There are 14 roles, matching its draw of 0 to 14 lanes.
const QStringList& laneRoles() {
    static const QStringList roles{s("drums"), s("bass"), s("chords"), s("pads"), s("lead"),
                                   s("arp"),   s("fx"),   s("vocal"),  s("perc"), s("hat"),
                                   s("you1"),  s("you2"), s("seed"),   s("atmos")};
    return roles;
}

// Signed results let callers subtract offsets without unsigned wraparound. Callers use the result
// as an index, so they depend on it lying from 0 to n - 1.
qint64 draw(FuzzRandom& random, quint64 n) {
    return static_cast<qint64>(random.below(n));
}

QJsonValue odd(FuzzRandom& random) {
    // The 32 must equal the number of entries in oddValues: a smaller number would leave the last
    // ones unused, and a larger one could index past the end.
    return oddValues().at(draw(random, 32));
}

// Takes one draw for each element, so the count also decides how far the random sequence moves on.
QJsonArray units(FuzzRandom& random, qsizetype count) {
    QJsonArray values;
    for (qsizetype i = 0; i < count; ++i) {
        values.append(random.unit());
    }
    return values;
}

// Builds one lane with plausible values. Peaks, phase, bars, gain and level are drawn in that
// order; the other fields are fixed, so lanes differ in just these and in their role.
QJsonObject lane(const QString& role, FuzzRandom& random) {
    QJsonObject made;
    made.insert(s("role"), role);
    made.insert(s("name"), role + s(" loop 120 Am.wav"));
    made.insert(s("peaks"), units(random, 64));
    made.insert(s("phase"), random.halfOpen(0, 1));
    static const qint64 barChoices[] = {1, 2, 4, 8, 16};
    made.insert(s("bars"), integer(barChoices[draw(random, 5)]));
    made.insert(s("gain_db"), random.closed(-24, 6));
    made.insert(s("mute"), false);
    made.insert(s("solo"), false);
    made.insert(s("default_db"), integer(-6));
    made.insert(s("level"), random.unit());
    made.insert(s("active"), true);
    made.insert(s("passes"), integer(1));
    made.insert(s("stretched"), false);
    return made;
}

// Sets one key of the object held under `key` (when it is one).
void setInside(QJsonObject& frame, const QString& key, const QString& inner,
               const QJsonValue& value) {
    // A one-step path makes setValue do the work, so a value under the key that is not an object
    // is put back unchanged. If the key is missing, the value is undefined, and inserting that
    // into a QJsonObject leaves the key absent, so no new block is created.
    const PC step = PC::k(inner);
    frame.insert(key, setValue(frame.value(key), std::span<const PC>(&step, 1), value));
}

// Walks arrays and objects recursively and stops at the first number that is infinite or NaN.
// Whole numbers also report the type Double, so they take the same branch; strings, booleans and
// null count as finite.
bool allFinite(const QJsonValue& value) {
    switch (value.type()) {
    case QJsonValue::Double:
        return std::isfinite(value.toDouble());
    case QJsonValue::Array: {
        const QJsonArray array = value.toArray();
        return std::all_of(array.begin(), array.end(),
                           [](const QJsonValue& v) { return allFinite(v); });
    }
    case QJsonValue::Object: {
        const QJsonObject obj = value.toObject();
        return std::all_of(obj.begin(), obj.end(),
                           [](const QJsonValue& v) { return allFinite(v); });
    }
    default:
        return true;
    }
}

// Lists each parent before its children, and the root itself is not listed. Depth starts at 0 and
// each level adds one step, so the cutoff above 5 makes the longest path six steps.
void collect(const QJsonValue& tree, const Path& prefix, int depth, QList<Path>& paths) {
    if (depth > 5) {
        return;
    }
    if (tree.isObject()) {
        const QJsonObject obj = tree.toObject();
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            Path path = prefix;
            path.append(PC::k(it.key()));
            paths.append(path);
            collect(it.value(), path, depth + 1, paths);
        }
    } else if (tree.isArray()) {
        const QJsonArray array = tree.toArray();
        // Only the first six elements of an array are listed. Without this limit the 64 peaks of
        // each lane would outnumber the other fields and draw most of the random mutations.
        const qsizetype reachable = std::min<qsizetype>(array.size(), 6);
        for (qsizetype i = 0; i < reachable; ++i) {
            Path path = prefix;
            path.append(PC::i(i));
            paths.append(path);
            collect(array.at(i), path, depth + 1, paths);
        }
    }
}

} // namespace

// The values sit at or past common limits: 9.3e18 is just above the qint64 maximum of about
// 9.22e18, and 4294967296 is 2 to the power 32, one more than 32 unsigned bits hold. The rest are
// small negatives, fractions, a number written as text, wrong types, and empty or nested
// containers. All the numbers are finite, and odd depends on the list's length.
const QList<QJsonValue>& oddValues() {
    static const QList<QJsonValue> values{
        QJsonValue(1e19),
        QJsonValue(-1e19),
        QJsonValue(1e300),
        QJsonValue(-1e300),
        QJsonValue(9.3e18),
        QJsonValue(-9.3e18),
        QJsonValue(4294967296.0),
        integer(std::numeric_limits<qint64>::max()),
        integer(-std::numeric_limits<qint64>::max()),
        integer(1000000001),
        integer(-1),
        integer(-2),
        integer(-64),
        integer(-1000000),
        integer(0),
        QJsonValue(0.5),
        QJsonValue(2.5),
        QJsonValue(1e-300),
        integer(17),
        integer(256),
        integer(50000000),
        QJsonValue(s("x")),
        QJsonValue(s("12")),
        QJsonValue(QString()),
        QJsonValue(s("kazoo")),
        QJsonValue(QJsonValue::Null),
        QJsonValue(true),
        QJsonValue(false),
        QJsonValue(QJsonArray()),
        QJsonValue(QJsonObject()),
        QJsonValue(object({{s("nested"), QJsonArray{integer(1), integer(2),
                                                    object({{s("deep"), QJsonValue::Null}})}}})),
        QJsonValue(QJsonArray{QJsonValue(1e19), integer(-1), s("a")}),
    };
    return values;
}

// makeFrame indexes this list with 0 to 4, so it needs at least five entries. The first three are
// valid JSON but not a useful snapshot; the last two do not parse, as JSON has neither NaN nor
// Infinity.
const QList<QByteArray>& malformedFrames() {
    static const QList<QByteArray> frames{
        QByteArrayLiteral("{}"), QByteArrayLiteral("[]"), QByteArrayLiteral("null"),
        QByteArrayLiteral("<<not JSON>> {"),
        QByteArrayLiteral("{\"bar\": NaN, \"latency_ms\": Infinity}")};
    return frames;
}

// Draws one of eleven cases: 10 gives null, 0 gives a block with just the available flag, and 1 to
// 9 give the matching mock status. A number without a mock status gives an empty object.
QJsonValue qualityBlock(FuzzRandom& random) {
    const qint64 n = draw(random, 11);
    if (n == 10) {
        return QJsonValue::Null;
    }
    if (n == 0) {
        return object({{s("available"), random.coin()}});
    }
    QJsonObject status =
        library::mockQualityStatus(static_cast<int>(n), kQualityNow).value_or(QJsonObject());
    // Only case 3 gets random job figures, and only when the mock status holds a job object to
    // change.
    if (n == 3 && status.value(s("job")).isObject()) {
        QJsonObject job = status.value(s("job")).toObject();
        // Adding 1 keeps the total from 1 to 300000, never 0.
        const qint64 total = draw(random, 300000) + 1;
        job.insert(s("total"), integer(total));
        // The bound is total + 1 so that a finished job can occur: with a total of 400, done runs
        // from 0 to 400 and never exceeds the total.
        job.insert(s("done"), integer(draw(random, static_cast<quint64>(total) + 1)));
        job.insert(s("rate"), random.closed(0, 40));
        job.insert(s("eta_s"), random.closed(0, 90000));
        job.insert(s("line"), s("scored 120/400 13.2/s"));
        status.insert(s("job"), job);
    }
    return status;
}

// Builds a complete frame whose parts agree with each other before any mutation: the bar lies
// inside the song, the map has one energy value for each bar, and lanes and layers share the same
// roles. A mutation then breaks a frame that was otherwise coherent. Many fields are constants, so
// the variety comes from the drawn ones.
QJsonObject baseFrame(FuzzRandom& random) {
    const qint64 laneCount = draw(random, 15);
    static const qint64 songBarChoices[] = {16, 32, 64, 128, 256};
    const qint64 songBars = songBarChoices[draw(random, 5)];
    // Drawn below songBars, so the position is at most the last bar: 0 to 15 for a song of 16.
    const qint64 bar = draw(random, static_cast<quint64>(songBars));

    static const char* const sectionNames[] = {"intro",  "verse", "pre",  "chorus",
                                               "bridge", "drop",  "outro"};
    QJsonArray plan;
    // Sections of 8 bars fill the song exactly, since each song length is a multiple of 8: 16 bars
    // give two and 256 give 32. Names start again after the seventh.
    for (qint64 start = 0, section = 0; start < songBars; start += 8, ++section) {
        plan.append(object({{s("name"), s(sectionNames[section % 7])},
                            {s("start"), integer(start)},
                            {s("bars"), integer(8)},
                            {s("energy"), random.unit()}}));
    }
    // A count of 0 gives no roles, so frames without lanes or layers occur too.
    const QStringList roles = laneRoles().mid(0, laneCount);
    QJsonArray lanes;
    for (const QString& role : roles) {
        lanes.append(lane(role, random));
    }
    QJsonArray steps;
    // One step falls on each even bar up to the current one: bar 5 gives steps at bars 0, 2 and 4.
    // Bar 0 still gives one, so the list is never empty.
    for (qint64 j = 0; 2 * j <= bar; ++j) {
        steps.append(object({{s("step"), integer(j)},
                             {s("bar"), integer(2 * j)},
                             {s("label"), s("+ step ") + QString::number(j)},
                             {s("move"), s("add")},
                             {s("energy"), random.unit()},
                             {s("section"), s("verse")},
                             {s("substituted"), QJsonArray()}}));
    }
    static const char* const moves[] = {"lift", "build", "add", "drop", "hold"};
    QJsonArray options;
    // There are eight options to match the armed index, which is drawn from 0 to 7 below.
    for (int j = 0; j < 8; ++j) {
        options.append(object({{s("label"), s("option ") + QString::number(j + 1)},
                               {s("move"), s(moves[j % 5])},
                               {s("why"), s("because")},
                               {s("energy"), random.unit()},
                               {s("hue"), QJsonValue::Null},
                               {s("new"), QJsonArray{s("bass")}},
                               {s("gone"), QJsonArray()},
                               {s("stack_after"), QJsonArray{s("drums"), s("bass")}}}));
    }

    QJsonObject frame;
    frame.insert(s("cfg"), object({{s("bpm"), 120.0},
                                   {s("key"), s("A")},
                                   {s("minor"), true},
                                   {s("profile"), s("lofi")},
                                   {s("song_bars"), integer(songBars)}}));
    frame.insert(s("ready"), true);
    frame.insert(s("running"), true);
    static const char* const transports[] = {"playing", "paused", "stopped"};
    frame.insert(s("transport"), s(transports[draw(random, 3)]));
    frame.insert(s("song_complete"), false);
    frame.insert(s("bar"), integer(bar));
    frame.insert(s("beat"), random.halfOpen(0, 4));
    frame.insert(s("bpm"), 120.0);
    frame.insert(s("beats_to_next_bar"), random.closed(0, 4));
    frame.insert(s("brain_bar"), integer(bar));
    frame.insert(s("song_bars"), integer(songBars));
    frame.insert(s("section"), s("verse"));
    frame.insert(s("section_start"), integer(0));
    frame.insert(s("section_bars"), integer(8));
    frame.insert(s("plan"), plan);
    frame.insert(s("options"), options);
    frame.insert(s("armed"), integer(draw(random, 8)));
    QJsonObject layers;
    for (const QString& role : roles) {
        layers.insert(role, role + s(".wav"));
    }
    frame.insert(s("layers"), layers);
    frame.insert(s("lanes"), lanes);

    QJsonArray ghosts;
    // At most four ghosts, each on the bar of an existing step; a frame with fewer steps has fewer
    // ghosts.
    for (qsizetype j = 0; j < std::min<qsizetype>(4, steps.size()); ++j) {
        ghosts.append(object({{s("bar"), steps.at(j).toObject().value(s("bar"))},
                              {s("labels"), QJsonArray{s("swap bass"), s("drop"), s("lift")}}}));
    }
    QJsonObject map;
    map.insert(s("path"), steps);
    map.insert(s("ghosts"), ghosts);
    map.insert(s("energy"), units(random, songBars));
    // Half of the choices have a loop. It starts two bars before the current one, held at 0 so
    // that bar 1 does not give a negative start. Both arms are wrapped in QJsonValue because the
    // conditional operator needs one common type.
    map.insert(s("loop"),
               random.coin()
                   ? QJsonValue(object({{s("start"), integer(std::max<qint64>(bar - 2, 0))},
                                        {s("bars"), integer(4)}}))
                   : QJsonValue(QJsonValue::Null));
    frame.insert(s("map"), map);
    frame.insert(s("knobs"), object({{s("energy"), 0.5},
                                     {s("wander"), 0.5},
                                     {s("length"), integer(songBars)},
                                     {s("tone"), integer(0)}}));
    static const char* const padLabels[] = {"KICK", "SNARE", "HAT", "FILL"};
    QJsonArray pads;
    for (int n = 0; n < 4; ++n) {
        pads.append(object(
            {{s("id"), integer(n)}, {s("label"), s(padLabels[n])}, {s("name"), s("pad.wav")}}));
    }
    frame.insert(s("pads"), pads);
    QJsonArray history;
    // History repeats the bar and label of each step, so both lists have the same length and
    // order. The as_const keeps the loop from detaching the shared array.
    for (const QJsonValue& step : std::as_const(steps)) {
        const QJsonObject stepObject = step.toObject();
        history.append(object({{s("bar"), stepObject.value(s("bar"))},
                               {s("label"), stepObject.value(s("label"))},
                               {s("section"), s("verse")}}));
    }
    frame.insert(s("history"), history);
    frame.insert(s("underruns"), integer(0));
    frame.insert(s("latency_ms"), 12.1);
    frame.insert(s("log"), QJsonArray{s("12:00:00  fuzz")});
    frame.insert(s("bar_flash"), integer(bar));
    static const char* const exportStates[] = {"idle", "rendering", "done", "failed"};
    frame.insert(s("export"), object({{s("state"), s(exportStates[draw(random, 4)])},
                                      {s("path"), s("/tmp/x.wav")},
                                      {s("seconds"), 12.5},
                                      {s("error"), QJsonValue::Null}}));
    frame.insert(s("audio"), object({{s("state"), s("open")},
                                     {s("device"), s("Out")},
                                     {s("devices"), QJsonArray{s("Out")}},
                                     {s("inputs"), QJsonArray{s("Mic")}},
                                     {s("input"), s("Mic")},
                                     {s("follow_default"), true},
                                     {s("system_default"), s("Out")}}));
    static const char* const recStates[] = {"idle", "armed", "counting", "recording", "finishing"};
    QJsonObject rec;
    // The recording state is drawn on its own; the fields that follow do not depend on it, so an
    // idle frame carries live peaks as well.
    rec.insert(s("state"), s(recStates[draw(random, 5)]));
    rec.insert(s("level"), 0.3);
    rec.insert(s("countin_beats"), integer(3));
    rec.insert(s("passes"), integer(1));
    rec.insert(s("live_peaks"), units(random, 64));
    rec.insert(s("start_bar"), integer(bar));
    rec.insert(s("elapsed_bars"), 1.5);
    rec.insert(s("peaks_per_bar"), integer(64));
    rec.insert(s("next_role"), s("you1"));
    rec.insert(s("next_pass"), integer(1));
    rec.insert(s("detected_key"),
               object({{s("tonic"), integer(9)}, {s("minor"), true}, {s("confidence"), 0.8}}));
    rec.insert(s("in_song_key"), 0.9);
    frame.insert(s("rec"), rec);
    frame.insert(s("monitor"), object({{s("on"), false}, {s("latency_ms"), 9.0}}));
    frame.insert(s("master"), object({{s("level"), 0.5}, {s("gain_db"), -3.0}}));
    frame.insert(
        s("mixer"),
        object(
            {{s("drums"), object({{s("gain_db"), integer(0)}, {s("default_db"), integer(0)}})},
             {s("bass"), object({{s("gain_db"), integer(-2)}, {s("default_db"), integer(-2)}})}}));
    frame.insert(s("review"), object({{s("active"), random.coin()},
                                      {s("bar"), integer(bar)},
                                      {s("frontier"), integer(bar)},
                                      {s("at_frontier"), false},
                                      {s("steps_after"), integer(2)},
                                      {s("returning_bar"), QJsonValue::Null}}));
    // Either a full block or null, so that both shapes reach the reader.
    frame.insert(s("atmos"), random.coin() ? QJsonValue(object({{s("name"), s("Glass")},
                                                                {s("pack"), s("P")},
                                                                {s("fit"), 0.9},
                                                                {s("kind"), s("pitched")},
                                                                {s("since_bar"), integer(4)},
                                                                {s("state"), s("on")},
                                                                {s("gain_db"), integer(-12)},
                                                                {s("recent"), QJsonArray{s("a")}}}))
                                           : QJsonValue(QJsonValue::Null));
    frame.insert(s("vocal_space"), object({{s("on"), false},
                                           {s("auto"), true},
                                           {s("you_live"), false},
                                           {s("dip_active"), false},
                                           {s("dip_db"), integer(0)}}));
    frame.insert(
        s("intent"),
        object({{s("genre"), s("lofi")},
                {s("profile"), s("lofi")},
                {s("bpm"), integer(120)},
                {s("key"), object({{s("tonic"), integer(9)}, {s("minor"), true}})},
                {s("mood"), object({{s("bright"), 0.5}, {s("intense"), 0.4}})},
                {s("length_bars"), integer(songBars)},
                {s("energy_arc"), QJsonArray{0.2, 0.5, 0.8, 0.4}},
                {s("feel"),
                 object({{s("swing"), 0.1}, {s("loose"), 0.3}, {s("half_time"), false}})}}));
    frame.insert(s("summon"), object({{s("open"), false}}));
    const QString folder = s("Loops");
    QJsonObject libraryBlock;
    libraryBlock.insert(s("n_roots"), integer(1));
    libraryBlock.insert(s("n_files"), integer(1560));
    libraryBlock.insert(s("n_usable"), integer(1500));
    libraryBlock.insert(s("first_run"), false);
    libraryBlock.insert(s("roots"), QJsonArray{object({{s("id"), integer(1)},
                                                       {s("path"), s("/Volumes/X/") + folder},
                                                       {s("label"), folder},
                                                       {s("mounted"), random.coin()}})});
    libraryBlock.insert(s("unmounted"), random.coin() ? QJsonArray{s("X")} : QJsonArray());
    libraryBlock.insert(s("drive_message"), QJsonValue::Null);
    libraryBlock.insert(s("job"), QJsonValue::Null);
    libraryBlock.insert(s("last_job"), QJsonValue::Null);
    // This is the block that qualityMutation changes later; it can be null or nearly empty
    // already.
    libraryBlock.insert(s("quality"), qualityBlock(random));
    frame.insert(s("library"), libraryBlock);
    QJsonObject song;
    song.insert(s("path"), QJsonValue::Null);
    song.insert(s("name"), s("Fuzz"));
    song.insert(s("dirty"), true);
    song.insert(s("frontier"), integer(bar));
    song.insert(s("autosave"), random.coin()
                                   ? QJsonValue(object({{s("path"), s("/tmp/a.velmorin")},
                                                        {s("bars"), integer(bar)},
                                                        {s("saved_at"), s("2026-10-20T19:00:00")},
                                                        {s("steps"), integer(3)},
                                                        {s("previous"), true}}))
                                   : QJsonValue(QJsonValue::Null));
    frame.insert(s("song"), song);
    frame.insert(s("engine"), object({{s("pid"), integer(1)},
                                      {s("port"), integer(9)},
                                      {s("keep_engine"), true},
                                      {s("clients"), integer(1)},
                                      {s("shutting_down"), false}}));
    return frame;
}

// Damages one part of the library's quality block with a single odd value. A library that is not
// an object ends the call before anything is drawn.
void qualityMutation(QJsonObject& frame, FuzzRandom& random) {
    if (!frame.value(s("library")).isObject()) {
        return;
    }
    QJsonObject libraryBlock = frame.value(s("library")).toObject();
    const QJsonValue v = odd(random);
    // A quality value that is not an object, such as the null from qualityBlock, is replaced by a
    // minimal block, so that a single field can still be set on it.
    QJsonObject q = libraryBlock.value(s("quality")).isObject()
                        ? libraryBlock.value(s("quality")).toObject()
                        : object({{s("available"), true}});
    switch (draw(random, 12)) {
    case 0:
        q.insert(s("scored"), v);
        break;
    case 1:
        q.insert(s("pending"), v);
        break;
    case 2:
        q.insert(s("weeded"), v);
        break;
    case 3:
        q.insert(s("available"), v);
        break;
    case 4:
        q.insert(s("auto"), v);
        break;
    case 5: {
        // Three of the sources are ordinary names, one is an unknown word and one is the odd
        // value, so a string of the right type but with an unknown meaning is tried too.
        const QJsonValue sources[] = {s("env"), s("prefs"), s("pack"), s("kazoo"), v};
        q.insert(s("source"), sources[draw(random, 5)]);
        break;
    }
    case 6:
        q.insert(s("pack"), object({{s("version"), v}, {s("path"), v}, {s("format"), v}}));
        break;
    case 7:
        q.insert(s("incompatible"), object({{s("path"), v}, {s("format"), v}}));
        break;
    case 8: {
        static const char* const states[] = {"running", "done", "stopped", "error", "kazoo"};
        // The one odd value goes into all the figures at once, while the state stays a string, so
        // the bad numbers meet each of the job states.
        q.insert(s("job"), object({{s("state"), s(states[draw(random, 5)])},
                                   {s("done"), v},
                                   {s("total"), v},
                                   {s("rate"), v},
                                   {s("eta_s"), v},
                                   {s("started_at"), v},
                                   {s("finished_at"), v},
                                   {s("error"), v}}));
        break;
    }
    case 9:
        q.insert(s("job"), v);
        break;
    case 10:
        // Replaces the whole block with figures that contradict each other: 5 done of a total of
        // -3, with a negative rate and a negative time left. The odd value is not used here.
        q = object({{s("available"), true},
                    {s("job"), object({{s("state"), s("running")},
                                       {s("done"), integer(5)},
                                       {s("total"), integer(-3)},
                                       {s("rate"), integer(-1)},
                                       {s("eta_s"), integer(-60)}})}});
        break;
    default:
        // Case 11 puts the odd value in place of the whole block, so it has to write back and
        // return here; the code after the switch would store q instead.
        libraryBlock.insert(s("quality"), v);
        frame.insert(s("library"), libraryBlock);
        return;
    }
    // Both objects are copies, so the change has to be stored from the inside out: first the block
    // in the library, then the library in the frame.
    libraryBlock.insert(s("quality"), q);
    frame.insert(s("library"), libraryBlock);
}

// Puts the odd value w into one field chosen by c, or into several related ones. Cases 0 to 10 are
// named and the rest fall to the default, so the caller's draw of 12 must grow with any new case.
void targetedChange(QJsonObject& frame, int c, const QJsonValue& w, FuzzRandom& random) {
    switch (c) {
    case 0:
        frame.insert(s("bar"), w);
        break;
    case 1:
        // The length is held in two places; changing both gives a frame that agrees with itself on
        // a bad length.
        frame.insert(s("song_bars"), w);
        setInside(frame, s("cfg"), s("song_bars"), w);
        break;
    case 2: {
        // Gives a start from -8 to 300, so the loop can begin before the song or past the end of
        // the longest one, which has 256 bars.
        const qint64 start = draw(random, 309) - 8;
        setInside(frame, s("map"), s("loop"),
                  object({{s("start"), integer(start)}, {s("bars"), w}}));
        break;
    }
    case 3: {
        QJsonArray plan = frame.value(s("plan")).toArray();
        const QJsonValue start = w;
        plan.append(object({{s("name"), s("coda")},
                            {s("start"), start},
                            {s("bars"), integer(draw(random, 73) - 8)}}));
        frame.insert(s("plan"), plan);
        // Removes the map, so the frame has the altered plan but no path, energy or loop beside
        // it.
        frame.remove(s("map"));
        break;
    }
    case 4: {
        const QJsonArray lanes = frame.value(s("lanes")).toArray();
        // Without a first lane there is nothing to change, and the frame stays as it was in this
        // case.
        if (frame.value(s("lanes")).isArray() && !lanes.isEmpty()) {
            const PC path[] = {PC::i(0), PC::k(s("bars"))};
            frame.insert(s("lanes"), setValue(lanes, path, w));
        }
        break;
    }
    case 5:
        frame.insert(s("armed"), w);
        break;
    case 6:
        setInside(frame, s("rec"), s("peaks_per_bar"), w);
        break;
    case 7:
        setInside(frame, s("intent"), s("bpm"), w);
        break;
    case 8:
        setInside(frame, s("intent"), s("length_bars"), w);
        break;
    case 9:
        setInside(frame, s("review"), s("frontier"), w);
        break;
    case 10:
        setInside(frame, s("knobs"), s("length"), w);
        break;
    default:
        // Adds a lane whose role is not in laneRoles and which lacks several usual keys, such as
        // gain_db and mute, with w in each of its number fields.
        if (frame.value(s("lanes")).isArray()) {
            QJsonArray lanes = frame.value(s("lanes")).toArray();
            lanes.append(object({{s("role"), s("kazoo")},
                                 {s("name"), s("Kazoo.wav")},
                                 {s("peaks"), QJsonArray{w}},
                                 {s("phase"), w},
                                 {s("bars"), w},
                                 {s("level"), w}}));
            frame.insert(s("lanes"), lanes);
        }
        break;
    }
}

void targetedMutation(QJsonObject& frame, FuzzRandom& random) {
    // Drawn before qualityMutation, which takes its own odd value, so the two changes usually
    // carry different values.
    const QJsonValue w = odd(random);
    qualityMutation(frame, random);
    targetedChange(frame, static_cast<int>(draw(random, 12)), w, random);
}

// Gives the places randomMutations may hit. An empty object gives an empty list, and no path in
// the result is empty, so the root is never a target.
QList<Path> collectPaths(const QJsonValue& tree) {
    QList<Path> paths;
    collect(tree, Path(), 0, paths);
    return paths;
}

// Returns a changed copy of the tree and leaves the input alone. A value replaces what the path
// leads to, and no value removes it. The path is followed one step for each call: for lanes, 0,
// bars, the innermost call sets the key and the outer ones put the new lane and list back. A step
// that does not fit the tree returns that part unchanged.
QJsonValue setValue(const QJsonValue& tree, std::span<const PC> path,
                    const std::optional<QJsonValue>& value) {
    if (path.empty()) {
        return value.value_or(QJsonValue(QJsonValue::Null));
    }
    const PC& first = path.front();
    const std::span<const PC> rest = path.subspan(1);
    if (!first.isKey()) {
        // A position past the end changes nothing, so an array is never extended.
        if (!tree.isArray() || first.index >= tree.toArray().size()) {
            return tree;
        }
        QJsonArray array = tree.toArray();
        if (rest.empty()) {
            if (value) {
                array.replace(first.index, *value);
            } else {
                // Later elements move down by one, so a path gathered earlier may then point at
                // the next element.
                array.removeAt(first.index);
            }
        } else {
            array.replace(first.index, setValue(array.at(first.index), rest, value));
        }
        return array;
    }
    if (!tree.isObject()) {
        return tree;
    }
    QJsonObject obj = tree.toObject();
    if (rest.empty()) {
        if (value) {
            obj.insert(first.key, *value);
        } else {
            obj.remove(first.key);
        }
    } else if (obj.contains(first.key)) {
        // Goes deeper only where the key exists, so missing parents are not created; a missing
        // last key, by contrast, is added by the branch above.
        obj.insert(first.key, setValue(obj.value(first.key), rest, value));
    }
    return obj;
}

void randomMutations(QJsonObject& frame, FuzzRandom& random) {
    // One to six mutations.
    const qint64 count = draw(random, 6) + 1;
    // Gathered once, before the first change, so a later path may no longer fit. If lanes has been
    // replaced by a number, a path into it leaves the frame as it is; a removed key can come back
    // when its own path is drawn again.
    const QList<Path> paths = collectPaths(frame);
    for (qint64 n = 0; n < count; ++n) {
        if (paths.isEmpty()) {
            continue;
        }
        const Path& path = paths.at(draw(random, static_cast<quint64>(paths.size())));
        const qint64 kind = draw(random, 10);
        QJsonValue changed;
        // Of ten kinds, one removes the target, one replaces it with a long array and the other
        // eight put in a single odd value.
        if (kind == 0) {
            changed = setValue(frame, path, std::nullopt);
        } else if (kind == 1) {
            const QJsonValue v = odd(random);
            // Gives 50 to 3000 copies of the same value, which tests long lists where a short list
            // or a single value is expected.
            const qint64 length = draw(random, 2951) + 50;
            QJsonArray copies;
            for (qint64 i = 0; i < length; ++i) {
                copies.append(v);
            }
            changed = setValue(frame, path, QJsonValue(copies));
        } else {
            changed = setValue(frame, path, odd(random));
        }
        // The paths are never empty, so setValue changes something inside the root and returns an
        // object again; the conversion loses nothing.
        frame = changed.toObject();
    }
}

// Produces one frame. The mutations need the finished base frame, and the targeted ones come
// first, so a random change may overwrite or remove what they set.
QByteArray makeFrame(FuzzRandom& random) {
    const qint64 k = draw(random, 100);
    if (k < 5) {
        // The five values of k below 5 each select one malformed frame, so together they make up 5
        // of 100 draws.
        return malformedFrames().at(k);
    }
    QJsonObject frame = baseFrame(random);
    targetedMutation(frame, random);
    randomMutations(frame, random);
    // The odd values are finite, so this is a backstop for a number from another source. JSON
    // cannot express infinity or NaN, so such a frame is replaced by an empty object.
    if (!allFinite(frame)) {
        return QByteArrayLiteral("{}");
    }
    QByteArray bytes = QJsonDocument(frame).toJson(QJsonDocument::Compact);
    if (draw(random, 50) == 0) {
        // One time in 50 the text is cut in half. It loses at least its closing brace, so the
        // result cannot parse, as with a message that arrived incomplete.
        bytes.truncate(bytes.size() / 2);
    }
    return bytes;
}

} // namespace diagnostics::SnapshotFuzz
