/*
 * Builds the JSON an engine would send, as small blocks or whole snapshots, and feeds it to a
 * client. Both applySnapshot overloads end in the text one, so test data passes through
 * engine::decodeSnapshot before the client sees it. Blocks such as reviewBlock and songBlock
 * return objects to be placed inside a larger snapshot. Optional arguments left unset drop their
 * key altogether instead of writing null, which lets tests cover absent fields.
 */
#include "Snapshots.h"

#include "engine/wire/Snapshot.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace kit {

void applySnapshot(engine::EngineClient& client, const QByteArray& json) {
    const std::optional<engine::Snapshot> s = engine::decodeSnapshot(json);
    // On a decoding failure this marks the test failed, prints the JSON and returns from this
    // function only. The client is left untouched, and the calling test carries on unless it
    // checks for the failure.
    QVERIFY2(s, json.constData());
    client.apply(*s);
}

void applySnapshot(engine::EngineClient& client, const QJsonObject& json) {
    applySnapshot(client, QJsonDocument(json).toJson(QJsonDocument::Compact));
}

// Tempo and song length are each written twice, at the top level and under "cfg", from the same
// field, so the two places cannot disagree. Ghosts and energy are present but empty.
QByteArray Snap::json() const {
    QJsonArray planArray;
    for (const auto& [name, start, bars] : plan) {
        planArray.append(QJsonObject{{QStringLiteral("name"), name},
                                     {QStringLiteral("start"), start},
                                     {QStringLiteral("bars"), bars}});
    }
    QJsonArray optionArray;
    // Only the number of options is chosen by the test; labels count from 0, so 2 gives "KEY 0"
    // and "KEY 1".
    for (int i = 0; i < options; ++i) {
        optionArray.append(QJsonObject{{QStringLiteral("label"), QStringLiteral("KEY %1").arg(i)},
                                       {QStringLiteral("move"), QStringLiteral("build")}});
    }
    QJsonArray path;
    // The position in stepBars becomes the step number: bars 1 and 5 give "step 0" at bar 1 and
    // "step 1" at bar 5.
    for (qsizetype i = 0; i < stepBars.size(); ++i) {
        path.append(QJsonObject{{QStringLiteral("bar"), stepBars[i]},
                                {QStringLiteral("label"), QStringLiteral("step %1").arg(i)},
                                {QStringLiteral("move"), QStringLiteral("build")},
                                {QStringLiteral("step"), static_cast<int>(i)}});
    }
    QJsonObject s{
        {QStringLiteral("bar"), bar},
        {QStringLiteral("beat"), beat},
        {QStringLiteral("bpm"), bpm},
        {QStringLiteral("cfg"),
         QJsonObject{{QStringLiteral("bpm"), bpm}, {QStringLiteral("song_bars"), songBars}}},
        {QStringLiteral("song_bars"), songBars},
        {QStringLiteral("running"), running},
        {QStringLiteral("transport"), transport},
        {QStringLiteral("song_complete"), complete},
        {QStringLiteral("plan"), planArray},
        {QStringLiteral("options"), optionArray},
        {QStringLiteral("map"), QJsonObject{{QStringLiteral("path"), path},
                                            {QStringLiteral("ghosts"), QJsonArray{}},
                                            {QStringLiteral("energy"), QJsonArray{}}}},
    };
    if (review) {
        s.insert(QStringLiteral("review"), *review);
    }
    if (atmos) {
        s.insert(QStringLiteral("atmos"), *atmos);
    }
    return QJsonDocument(s).toJson(QJsonDocument::Compact);
}

// The returning argument has three cases: unset leaves "returning_bar" out, a null QJsonValue
// writes an explicit null, and a number writes the bar.
QJsonObject reviewBlock(bool active, qint64 bar, qint64 frontier, bool atFrontier,
                        std::optional<QJsonValue> returning) {
    QJsonObject block{{QStringLiteral("active"), active},
                      {QStringLiteral("bar"), bar},
                      {QStringLiteral("frontier"), frontier},
                      {QStringLiteral("at_frontier"), atFrontier}};
    if (returning) {
        block.insert(QStringLiteral("returning_bar"), *returning);
    }
    return block;
}

// Each lane is "role:gain:mute:solo:active", and parts missing at the end take defaults.
// "bass:-3:true" gives gain_db -3, muted, not soloed, active. The parts go in as raw text, so each
// must be valid JSON where it lands; an empty part, as in "bass::true", gets no default and breaks
// the JSON. Extra holds ready-made members without outer braces or a leading comma.
QByteArray lanesSnapshot(const QStringList& lanes, const QByteArray& extra) {
    QByteArray out = R"({"bpm":120,"master":{"level":0.2},"lanes":[)";
    for (qsizetype i = 0; i < lanes.size(); ++i) {
        const QStringList parts = lanes.at(i).split(u':');
        const QString role = parts.value(0);
        out += i ? "," : "";
        // One arg call with all the values fills both uses of %1 and never rescans inserted text,
        // so a percent sign in a role stays as it is.
        out += QStringLiteral(
                   R"({"role":"%1","name":"%1","gain_db":%2,"mute":%3,"solo":%4,"active":%5})")
                   .arg(role, parts.value(1, QStringLiteral("0")),
                        parts.value(2, QStringLiteral("false")),
                        parts.value(3, QStringLiteral("false")),
                        parts.value(4, QStringLiteral("true")))
                   .toUtf8();
    }
    out += "]";
    if (!extra.isEmpty()) {
        out += "," + extra;
    }
    out += "}";
    return out;
}

// "dirty" is written in every case, while an unset path or name leaves its key out.
QJsonObject songBlock(std::optional<QString> path, bool dirty, std::optional<QString> name) {
    QJsonObject song{{QStringLiteral("dirty"), dirty}};
    if (path) {
        song.insert(QStringLiteral("path"), *path);
    }
    if (name) {
        song.insert(QStringLiteral("name"), *name);
    }
    return song;
}

QJsonObject autosaveBlock(const QString& path, int steps, int bars, bool previous,
                          const QString& savedAt) {
    return {{QStringLiteral("path"), path},
            {QStringLiteral("steps"), steps},
            {QStringLiteral("bars"), bars},
            {QStringLiteral("previous"), previous},
            {QStringLiteral("saved_at"), savedAt}};
}

// Map path and history are filled side by side, so they agree on bars and labels. Steps lie four
// bars apart from bar 1: three steps give bars 1, 5 and 9. With 0 steps both arrays are still
// present, but empty.
QJsonObject stepsSnapshot(int steps, std::optional<QJsonObject> song, bool ready) {
    QJsonArray path;
    QJsonArray history;
    for (int i = 0; i < steps; ++i) {
        path.append(QJsonObject{{QStringLiteral("bar"), i * 4 + 1},
                                {QStringLiteral("label"), QStringLiteral("step %1").arg(i)},
                                {QStringLiteral("step"), i}});
        history.append(QJsonObject{{QStringLiteral("bar"), i * 4 + 1},
                                   {QStringLiteral("label"), QStringLiteral("step %1").arg(i)}});
    }
    QJsonObject snapshot{{QStringLiteral("ready"), ready},
                         {QStringLiteral("map"), QJsonObject{{QStringLiteral("path"), path}}},
                         {QStringLiteral("history"), history}};
    if (song) {
        snapshot.insert(QStringLiteral("song"), *song);
    }
    return snapshot;
}

} // namespace kit
