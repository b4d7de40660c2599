/*
 * Sends the user's words to be read and brings each result into the draft through applyReading.
 * The result can come from the mock's parser after a short delay, from the engine's reply, from a
 * snapshot, or from the in-app parser when the engine gives no answer or is too old. awaitingParse
 * holds the time of the open request: it is set before sending and cleared by whichever answer is
 * taken, so a later snapshot does not apply a second reading for it. The draft's text and the last
 * parsed text are set together at the start, which lets later steps tell read words from edited
 * ones.
 */
#include "summon/model/WordsReading.h"

#include "engine/model/EngineClient.h"
#include "engine/wire/Snapshot.h"
#include "summon/model/MockSummon.h"
#include "summon/model/SummonCards.h"
#include "summon/model/SummonModel.h"
#include "summon/model/SummonParser.h"
#include "summon/model/SummonReplies.h"

#include <QJsonObject>
#include <QMap>
#include <QPointer>
#include <QSet>

// Reading the user's words: the request, its reply or the snapshot's
// reading, the in-app reader for an engine that cannot, and what a reading
// does to the draft.

namespace summon {

namespace {

constexpr double mockParseDelay = 0.22;
// Seconds after a request during which a snapshot's reading still counts as its answer; at exactly
// 10 it no longer does.
constexpr double parseAnswerWindow = 10.0;
constexpr qsizetype captionWords = 3;

} // namespace

// As a child of the model this object is destroyed with it, and the guarded pointers in pending
// callbacks then turn null.
WordsReading::WordsReading(SummonModel& model)
    : QObject(&model)
    , model_(model) {}

// Blank input leaves everything as it was. Otherwise the trimmed words go into the draft, so the
// text sent, the text shown and the last parsed text are the same string.
void WordsReading::parseSummonText(const QString& words) {
    const QString trimmed = words.trimmed();
    if (trimmed.isEmpty()) {
        return;
    }
    SummonConversation& talk = model_.conversation();
    model_.draft().editIntent([&trimmed](engine::Intent& draft) { draft.text = trimmed; });
    talk.setLastParsedText(trimmed);
    talk.setParsing(true);
    talk.setParseNote(std::nullopt);
    if (model_.mockSummon()) {
        // Parsed at once against the draft as it stands now; only the delivery waits for the
        // delay.
        const SummonParser::Result read = SummonParser::parse(trimmed, model_.draft().intent());
        model_.client().timeBase().schedule(
            mockParseDelay, *this, [self = QPointer<WordsReading>(this), read] {
                if (!self) {
                    return;
                }
                // Looked up again after the delay instead of being captured; the reading is
                // applied even if there is no mock by then.
                if (MockSummon* mock = self->model_.mockSummon()) {
                    mock->lastParse = read.parse;
                }
                self->applyReading(read.intent, read.parse,
                                   QStringLiteral("mock parser (VelmorinMockSummon)"));
            });
        return;
    }
    // Set before the request leaves, so a snapshot that arrives ahead of the reply can already
    // complete it.
    awaitingParse = model_.now();
    model_.client().actWithReply(
        QStringLiteral("summon"), QJsonObject{{QStringLiteral("text"), trimmed}},
        [self = QPointer<WordsReading>(this), trimmed](int status, const QString& body) {
            if (self) {
                self->handleParseReply(status, body, trimmed);
            }
        });
}

// Summons directly when there are no words or they have been read. New or edited words are read
// first, and that call does not summon; submitting again once the reading is done does. Words
// submitted while a reading is under way are sent again.
void WordsReading::submitWords() {
    const QString words = model_.draft().intent().text.trimmed();
    if (words.isEmpty()) {
        model_.landing().summonNow();
        return;
    }
    if (words != model_.conversation().lastParsedText() || model_.conversation().parsing()) {
        parseSummonText(words);
        return;
    }
    model_.landing().summonNow();
}

// Runs synchronously and starts from the draft's current intent. applyReading also ends the
// parsing state, so callers need not do so.
void WordsReading::readInApp(const QString& words, const QString& note) {
    const SummonParser::Result read = SummonParser::parse(words, model_.draft().intent());
    applyReading(read.intent, read.parse, note);
}

void WordsReading::handleParseReply(int status, const QString& body, const QString& words) {
    const ReplyBody reply = readReplyBody(body);
    switch (replyOutcome(status, reply, true)) {
    case ReplyOutcome::NoAnswer:
        // Nothing came back: the words are still read, and the note says why.
        awaitingParse.reset();
        readInApp(words, QStringLiteral("read in the app: the sound engine did not answer"));
        return;
    case ReplyOutcome::TooOld:
        awaitingParse.reset();
        readInApp(words, QStringLiteral("read in the app: needs a newer sound engine"));
        return;
    // The words are not read in the app here: the draft stays as it is, and the note carries the
    // engine's own error or, without one, the HTTP status.
    case ReplyOutcome::Refused:
        awaitingParse.reset();
        model_.conversation().setParsing(false);
        model_.conversation().setParseNote(
            reply.error.isEmpty()
                ? QStringLiteral("Summon could not read that (HTTP %1)").arg(status)
                : reply.error);
        return;
    case ReplyOutcome::Answered:
        break;
    }
    std::optional<engine::ParseReply> read = engine::decodeParseReply(body.toUtf8());
    // awaitingParse stays set on this path, which is what lets applySnapshotReading take over
    // within its window.
    if (!read) {
        return; // the snapshot's reading completes the request
    }
    if (read->intent) {
        // The same clamps as an intent from a snapshot before it reaches the
        // draft.
        engine::sanitizeIntent(*read->intent);
    }
    awaitingParse.reset();
    applyReading(read->intent, read->reading);
}

// Runs with every snapshot outside mock mode, so both halves remember the last value they saw and
// act only on a change.
void WordsReading::applySnapshotReading(const engine::Snapshot& snapshot, double now) {
    // The engine's reading of the words sent last.
    if (snapshot.parse && snapshot.parse != lastSnapParse) {
        // Remembered even when no request is waiting; otherwise an old reading repeated in later
        // snapshots would pass for the answer to the next request.
        lastSnapParse = snapshot.parse;
        // For a request sent at 100.0, a new reading at 104.5 is applied and one at 110.0 is not.
        if (awaitingParse && now - *awaitingParse < parseAnswerWindow) {
            awaitingParse.reset();
            applyReading(snapshot.intent, *snapshot.parse);
        }
    }

    // The key caption the engine keeps from its last reading.
    if (snapshot.summon && snapshot.summon->lastParse &&
        snapshot.summon->lastParse != lastSnapKey) {
        const engine::LastParseWire& last = *snapshot.summon->lastParse;
        lastSnapKey = last;
        const std::optional<QString> caption = keyCaptionText(last.keySource, last.keyCaption);
        SummonDraft& draft = model_.draft();
        // A missing caption does not erase the one shown, and the key source changes only together
        // with the caption.
        if (caption && caption != draft.keyCaption()) {
            draft.setKeyCaption(caption);
            draft.setKeySource(last.keySource);
        }
    }
}

// Ends the parsing state and replaces the marks of the previous reading. Without an intent the
// draft's musical values stay, while the understood, unsure and ignored lists, the captions and
// the glow still follow the reading.
void WordsReading::applyReading(const std::optional<engine::Intent>& intent,
                                const engine::ParseWire& reading,
                                const std::optional<QString>& note) {
    SummonConversation& talk = model_.conversation();
    SummonDraft& draft = model_.draft();
    talk.setParsing(false);
    talk.setParseNote(note);
    if (intent) {
        engine::Intent next = *intent;
        // An absent seed, text or arc means the reading said nothing about it, so the draft's own
        // is carried over.
        if (!next.seed) {
            next.seed = draft.intent().seed;
        }
        if (next.text.isEmpty()) {
            next.text = draft.intent().text;
        }
        if (next.energyArc.isEmpty()) {
            next.energyArc = draft.intent().energyArc;
        }
        // The words as the reading gives them back (cleaned, shortened) are
        // the words read: the field shows no change to read again.
        const bool wordsWereRead = draft.intent().text == talk.lastParsedText();
        // Must come after the comparison above: once the draft holds the new text, it no longer
        // shows whether the user edited the words while waiting.
        draft.setIntent(next);
        if (wordsWereRead && !talk.lastParsedText().isEmpty()) {
            talk.setLastParsedText(next.text);
        }
        // When the reading comes from a snapshot, the server intent has already been brought up to
        // that snapshot, so an arc it carries matches and sets no override.
        const QList<double> engineArc =
            talk.serverIntent() ? talk.serverIntent()->energyArc : QList<double>{};
        if (!next.energyArc.isEmpty() && next.energyArc != engineArc) {
            model_.arc().arcOverride = next.energyArc;
            model_.energy().refreshMapEnergy();
        }
    }
    talk.setUnderstood(reading.understood);
    talk.setUnsure(reading.unsure);
    talk.setIgnored(reading.ignored);

    // The words each card's values came from, in the order read.
    QMap<QString, QStringList> words;
    for (const engine::ParseItem& item : reading.understood) {
        // Items whose field has no card, or that name no source words, add nothing to a caption.
        const std::optional<QString> card = summonCardForField(item.field);
        if (!card || item.from.isEmpty()) {
            continue;
        }
        QStringList& list = words[*card];
        if (!list.contains(item.from)) {
            list.append(item.from);
        }
    }
    QMap<QString, QString> captions;
    for (auto it = words.cbegin(); it != words.cend(); ++it) {
        QStringList quoted;
        // At most three distinct phrases are quoted: slow, dark, slow, piano, soft becomes from:
        // ‘slow’, ‘dark’, ‘piano’.
        for (const QString& word : it.value().mid(0, captionWords)) {
            quoted.append(QStringLiteral("\u2018") + word + QStringLiteral("\u2019"));
        }
        captions.insert(it.key(), QStringLiteral("from: ") + quoted.join(QStringLiteral(", ")));
    }
    // Replaces the whole map, so cards this reading did not mention lose their old captions.
    draft.setCaptions(captions);

    QSet<QString> unsureCards;
    for (const QString& field : reading.unsure) {
        if (const std::optional<QString> card = summonCardForField(field)) {
            unsureCards.insert(*card);
        }
    }
    draft.setUnsureSections(unsureCards);

    draft.setKeySource(reading.keySource);
    draft.setKeyCaption(keyCaptionText(reading.keySource, reading.keyCaption));

    QSet<QString> readCards;
    for (auto it = words.cbegin(); it != words.cend(); ++it) {
        readCards.insert(it.key());
    }
    // Touches the cards that got a caption, not the ones that are merely unsure.
    draft.touchAll(readCards);
    // From here on a changed engine intent in a snapshot no longer overwrites the draft, which
    // would undo the reading.
    draft.setDirty(true);
    draft.startGlow();
}

} // namespace summon
