/*
 * Turns the engine's answers to the open, save, recover and output-folder commands into outcomes
 * the player can be shown. Each reader parses the body, branches on "ok", then fetches single keys
 * through replyText and replyInteger, which give nothing for a missing or wrongly typed value. A
 * fallback then takes over: the path or offer that was sent, zero, or a fixed phrase, so a partly
 * filled reply still makes a complete notice. The functions keep no state between calls, so their
 * order is free.
 */
#include "songfiles/model/SongReplies.h"

#include "engine/model/KeyNames.h"

#include <QJsonArray>
#include <QStringList>
#include <cmath>

namespace songfiles {

namespace {

using engine::Toast;

// The limit is inclusive and applies to both signs. It lies far inside what a double holds exactly
// and what qint64 can take, so the cast in replyInteger is exact.
constexpr double maxInteger = 1e9;
constexpr double openSeconds = 6;
constexpr double openWithChangesSeconds = 20;
constexpr double failedSeconds = 12;
constexpr double savedSeconds = 5;
constexpr double recoveredSeconds = 10;
constexpr double prefsRefusedSeconds = 10;
constexpr double nothingToSaveSeconds = 4;
constexpr double noSongInFolderSeconds = 8;
constexpr double newSongSeconds = 3;

// Of the notices built here, those for an opened or a saved song pass a path; the others leave it
// unset.
Notice notice(Toast::Kind kind, const QString& title, const QString& detail, double seconds,
              std::optional<QString> path = std::nullopt) {
    Toast toast;
    toast.kind = kind;
    toast.title = title;
    toast.detail = detail;
    toast.path = std::move(path);
    toast.folder = false;
    return {std::move(toast), seconds};
}

QString noReason() {
    return QStringLiteral("the sound engine gave no reason");
}

// An empty string counts as absent, so value_or moves on to its fallback. Without this, an empty
// name would leave the title as a bare "Saved ".
std::optional<QString> nonEmptyText(const QJsonObject& reply, const QString& key) {
    auto text = replyText(reply, key);
    if (text && text->isEmpty()) {
        return std::nullopt;
    }
    return text;
}

// The value as an array whose every element is an object; nothing otherwise.
std::optional<QJsonArray> objectArray(const QJsonObject& reply, const QString& key) {
    const QJsonValue value = reply.value(key);
    if (!value.isArray()) {
        return std::nullopt;
    }
    const QJsonArray array = value.toArray();
    // One element of another type rejects the whole array: [{}, 3] gives nothing, not one object.
    // Callers can therefore use toObject() on each element without checking again. An empty array
    // passes, so they test for that themselves.
    for (const QJsonValue& element : array) {
        if (!element.isObject()) {
            return std::nullopt;
        }
    }
    return array;
}

// Only exactly 1 is singular: 1 gives "1 step", 0 gives "0 steps". The word must take a plain "s".
QString plural(qint64 count, const QString& word) {
    return QString::number(count) + u' ' + word + (count == 1 ? QString() : QStringLiteral("s"));
}

// One substituted clip: "role: from → to", "?" for each missing piece.
QString substitutionLine(const QJsonObject& clip) {
    // A side that is not an object and a side without a text name both read "?". A role "bass"
    // with from {"name": "A"} and no "to" gives "bass: A → ?".
    const auto nameOf = [&clip](const QString& side) {
        const QJsonValue value = clip.value(side);
        if (!value.isObject()) {
            return QStringLiteral("?");
        }
        return replyText(value.toObject(), QStringLiteral("name")).value_or(QStringLiteral("?"));
    };
    return replyText(clip, QStringLiteral("role")).value_or(QStringLiteral("?")) +
           QStringLiteral(": ") + nameOf(QStringLiteral("from")) + QStringLiteral(" → ") +
           nameOf(QStringLiteral("to"));
}

} // namespace

QString saveShortcutText() {
#ifdef Q_OS_MACOS
    return engine::platformKeys(QStringLiteral("⌘S"));
#else
    return QStringLiteral("Ctrl+S");
#endif
}

std::optional<QString> replyText(const QJsonObject& reply, const QString& key) {
    // A missing key yields an undefined value, which fails the type test like a number would.
    // Nothing is converted, and an empty string still counts as present.
    const QJsonValue value = reply.value(key);
    if (!value.isString()) {
        return std::nullopt;
    }
    return value.toString();
}

std::optional<qint64> replyInteger(const QJsonObject& reply, const QString& key) {
    const QJsonValue value = reply.value(key);
    if (!value.isDouble()) {
        return std::nullopt;
    }
    const double number = value.toDouble();
    // The finite test comes first so the others work on a real number. 2.5 fails because its floor
    // is 2, 1000000001 fails the limit, and -3 passes, so callers may receive negative values.
    if (!std::isfinite(number) || std::floor(number) != number || std::fabs(number) > maxInteger) {
        return std::nullopt;
    }
    return static_cast<qint64>(number);
}

bool replyOk(const QJsonObject& reply) {
    const QJsonValue ok = reply.value(QStringLiteral("ok"));
    return ok.isBool() && ok.toBool();
}

OpenOutcome openOutcome(const QString& body, const QString& sentPath) {
    // A body that is no JSON object becomes an empty object. That has no "ok", so it takes the
    // failure branch below and shows the noReason text.
    const QJsonObject reply = replyObject(body).value_or(QJsonObject());
    if (!replyOk(reply)) {
        return {false, notice(Toast::Kind::Failed, QStringLiteral("Could not open the song"),
                              replyText(reply, QStringLiteral("error")).value_or(noReason()),
                              failedSeconds)};
    }
    const QString name =
        nonEmptyText(reply, QStringLiteral("name")).value_or(engine::songNameFromPath(sentPath));
    // The reply's value is raised by one for display: a "frontier" of 8 reads "from bar 9", and a
    // missing one reads "from bar 1".
    const qint64 bar = replyInteger(reply, QStringLiteral("frontier")).value_or(0) + 1;
    QString detail =
        QStringLiteral("paused at bar 1 · PLAY listens · a key composes on from bar ") +
        QString::number(bar);
    double seconds = openSeconds;
    // Substitutions replace the play hint instead of adding to it. This must run before the
    // dropped takes are handled, because the assignment would wipe out their text.
    if (const auto substituted = objectArray(reply, QStringLiteral("substituted"));
        substituted && !substituted->isEmpty()) {
        QStringList lines;
        for (const QJsonValue& clip : *substituted) {
            lines.append(substitutionLine(clip.toObject()));
        }
        detail =
            QStringLiteral("substituted (not found on disk): ") + lines.join(QStringLiteral(" · "));
        seconds = openWithChangesSeconds;
    }
    // Dropped takes are appended to whichever detail stands by now, the play hint or the
    // substitutions. The longer time is assigned, not added, so both changes together still give
    // 20 seconds.
    if (const auto dropped = objectArray(reply, QStringLiteral("dropped"));
        dropped && !dropped->isEmpty()) {
        detail += QStringLiteral(" · dropped ") + plural(dropped->size(), QStringLiteral("take")) +
                  QStringLiteral(" whose file is gone");
        seconds = openWithChangesSeconds;
    }
    return {true, notice(Toast::Kind::Notice, QStringLiteral("Opened ") + name, detail, seconds,
                         sentPath)};
}

SaveOutcome saveOutcome(const QString& body, const QString& sentPath, bool autosave) {
    const QJsonObject reply = replyObject(body).value_or(QJsonObject());
    const bool ok = replyOk(reply);
    // An autosave returns before any notice is built, even on failure, so the flag is the caller's
    // only sign that it did not succeed.
    if (autosave) {
        return {ok, std::nullopt};
    }
    if (!ok) {
        return {false, notice(Toast::Kind::Failed, QStringLiteral("Could not save the song"),
                              replyText(reply, QStringLiteral("error")).value_or(noReason()),
                              failedSeconds)};
    }
    // The path is settled before the name because the name falls back to it: when the engine
    // reports another path than the one sent, the title follows the reported one.
    const QString path = nonEmptyText(reply, QStringLiteral("path")).value_or(sentPath);
    const QString name =
        nonEmptyText(reply, QStringLiteral("name")).value_or(engine::songNameFromPath(path));
    const qint64 steps = replyInteger(reply, QStringLiteral("steps")).value_or(0);
    return {true, notice(Toast::Kind::Exported, QStringLiteral("Saved ") + name,
                         QString::number(steps) +
                             QStringLiteral(" steps · autosaves every minute and after each step"),
                         savedSeconds, path)};
}

RecoverOutcome recoverOutcome(const QString& body, const engine::SongAutosave& offer) {
    const QJsonObject reply = replyObject(body).value_or(QJsonObject());
    if (!replyOk(reply)) {
        // "reason" wins over "error", and the fixed phrase is used only when neither is text.
        const QString reason =
            replyText(reply, QStringLiteral("reason"))
                .value_or(replyText(reply, QStringLiteral("error")).value_or(noReason()));
        return {false, notice(Toast::Kind::Failed, QStringLiteral("Could not recover the song"),
                              reason, failedSeconds)};
    }
    // The name is taken from the reply, then from the autosave offer, and stays "the song" when
    // both are missing or empty.
    QString name = QStringLiteral("the song");
    if (const auto sent = nonEmptyText(reply, QStringLiteral("name"))) {
        name = *sent;
    } else if (offer.name && !offer.name->isEmpty()) {
        name = *offer.name;
    }
    const qint64 steps = replyInteger(reply, QStringLiteral("steps")).value_or(offer.steps);
    return {true, notice(Toast::Kind::Notice, QStringLiteral("Recovered ") + name,
                         plural(steps, QStringLiteral("step")) +
                             QStringLiteral(" · paused at bar 1 · PLAY listens · a key composes "
                                            "on · ") +
                             saveShortcutText() + QStringLiteral(" to keep it"),
                         recoveredSeconds)};
}

std::optional<PrefsOutcome> prefsOutcome(const QString& body, const QString& outDir) {
    // A body that cannot be read gives no outcome here, unlike the other readers, which turn it
    // into a failure.
    const std::optional<QJsonObject> reply = replyObject(body);
    if (!reply) {
        return std::nullopt;
    }
    // Success only changes the text and raises no notice. The folder the engine reports is
    // preferred over the one sent.
    if (replyOk(*reply)) {
        return PrefsOutcome{QStringLiteral("exports go to ") +
                                replyText(*reply, QStringLiteral("out_dir")).value_or(outDir),
                            std::nullopt};
    }
    // The same text goes to the folder rows and to the notice, so the two agree.
    const QString refusal =
        replyText(*reply, QStringLiteral("error")).value_or(QStringLiteral("refused"));
    return PrefsOutcome{refusal,
                        notice(Toast::Kind::Failed, QStringLiteral("Output folder refused"),
                               refusal, prefsRefusedSeconds)};
}

Notice nothingToSaveNotice() {
    return notice(Toast::Kind::Notice, QStringLiteral("Nothing to save yet"),
                  QStringLiteral("press a key first"), nothingToSaveSeconds);
}

Notice noSongInFolderNotice() {
    return notice(Toast::Kind::Failed, QStringLiteral("No song in that folder"),
                  QStringLiteral("an export folder holds song.velmorin; this one does not"),
                  noSongInFolderSeconds);
}

Notice newSongNotice() {
    return notice(Toast::Kind::Notice, QStringLiteral("New song"),
                  QStringLiteral("bar 1, nothing committed yet"), newSongSeconds);
}

Notice notLocalNotice(bool saving) {
    // The titles match those of openOutcome and saveOutcome, so only the detail tells this case
    // from an engine failure.
    return notice(Toast::Kind::Failed,
                  saving ? QStringLiteral("Could not save the song")
                         : QStringLiteral("Could not open the song"),
                  QStringLiteral("choose a place on this computer"), noSongInFolderSeconds);
}

} // namespace songfiles
