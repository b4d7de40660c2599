#pragma once

// Reading the user's words: the request to the engine (or the in-app reader
// when it cannot), Return in the prompt field, and folding a reading into
// the draft and the panel's feedback, from a reply or from a snapshot.

#include "engine/wire/IntentWire.h"
#include "engine/wire/SummonWire.h"

#include <QObject>
#include <QString>
#include <optional>

namespace engine {
struct Snapshot;
}

namespace summon {

class SummonModel;

class WordsReading final : public QObject {
    Q_OBJECT

public:
    // Parented to the model whose draft and conversation it feeds.
    explicit WordsReading(SummonModel& model);

    // Asks the engine to read the user's words (trimmed; only white space does
    // nothing). An engine that cannot is answered by the in-app reader.
    Q_INVOKABLE void parseSummonText(const QString& words);

    // Return in the prompt field: the words (trimmed) are read first; once
    // the reading has come back for them, the draft is summoned. An empty
    // field summons at once; words still being read are sent again.
    Q_INVOKABLE void submitWords();

    // Folds a reading of the user's words into the draft and the feedback:
    // captions, unsure marks, key caption, touched cards, and a 3 s glow.
    void applyReading(const std::optional<engine::Intent>& intent, const engine::ParseWire& reading,
                      const std::optional<QString>& note = std::nullopt);

    // The reading request's reply; ignored once nothing waits for it.
    void handleParseReply(int status, const QString& body, const QString& words);

    // A snapshot's reading of the words sent last (taken while one is
    // awaited) and the key caption the engine keeps from its last reading.
    void applySnapshotReading(const engine::Snapshot& snapshot, double now);

    // ---- Plain state (never notifies) ----------------------------------------

    std::optional<engine::ParseWire> lastSnapParse;   // the last reading seen in a snapshot
    std::optional<engine::LastParseWire> lastSnapKey; // the last key caption seen in one
    std::optional<double> awaitingParse;              // a reading request is on its way since

private:
    void readInApp(const QString& words, const QString& note);

    SummonModel& model_;
};

} // namespace summon
