#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <optional>

namespace enginesim {

class Song;
struct ActionReply;

// The engine's SUMMON side for the simulated song: the song's intent (the "intent" block), the
// panel state the app reports ("summon" with {"open"}), reading typed words ("summon" with
// {"text"}: a reading and the intent it leads to, also kept as the "parse" block), summoning
// an intent (at once on a fresh song, else at the next bar line), "configure", and the seed:
// analysing a file (key and tempo from its name, else a guess from the name's letters) and
// recording 8 bars of generated sound, answered when the recording is over.
//
// As an older engine (`setMissingStatus`), "summon" and "seed" are answered with that status and
// no intent, summon or parse block is sent; "configure" still works.
class SummonSim {
public:
    explicit SummonSim(Song& song);

    // 404 or 405 makes this an engine without SUMMON; 0 (the default) one with it.
    void setMissingStatus(int status) { missingStatus_ = status; }

    // "summon", "configure", "seed", and "rec" while a seed is recorded; nothing for the rest.
    std::optional<ActionReply> act(const QString& name, const QJsonValue& value);

    // Wall-clock time passing, whether the song plays or not (a seed recording runs on).
    void advance(double seconds);
    // The song reached a bar line: an intent waiting for it lands.
    void onBarLine();
    // The energy the intent's arc gives a bar not yet played, if it has an arc.
    std::optional<double> arcEnergyAt(int bar) const;

    // Adds the SUMMON blocks and the sound profile to a snapshot.
    void writeInto(QJsonObject& snapshot) const;

    // The answer to "seed" "record" once the recording is over (taken once).
    std::optional<ActionReply> takeFinishedRecording();

private:
    ActionReply summon(const QJsonValue& value);
    ActionReply read(const QString& text);
    ActionReply land(const QJsonObject& intent);
    ActionReply configure(const QJsonValue& value);
    ActionReply seed(const QJsonValue& value);
    void finishRecording();
    void takeIntent(const QJsonObject& intent);
    QJsonObject currentIntent() const;

    Song& song_;
    int missingStatus_ = 0;
    QString profile_ = QStringLiteral("simulated");
    std::optional<QJsonObject> intent_;  // as last taken; none until the first summon
    std::optional<QJsonObject> pending_; // lands at the next bar line
    bool open_ = false;
    std::optional<QJsonObject> parse_;
    QList<double> arc_;

    bool recording_ = false;
    double recordedBeats_ = 0;
    std::optional<QJsonObject> finished_;
    int recordings_ = 0;
};

} // namespace enginesim
