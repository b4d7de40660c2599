#pragma once

#include "engine/model/Toast.h"
#include "engine/wire/ReplyBody.h"
#include "engine/wire/SongWire.h"

#include <QJsonObject>
#include <QString>
#include <optional>

// How the engine's answers to the song commands read, and the notice each
// gives the player. Pure functions of the reply body and what was sent.
namespace songfiles {

// A notice and how many seconds it stays.
struct Notice {
    engine::Toast toast;
    double seconds = 0;
};

// The platform's text for the Save shortcut ("Ctrl+S"; "⌘S" on macOS).
QString saveShortcutText();

// The body as a JSON object (taken as UTF-8); nothing when it is not one.
using engine::replyObject;

// A key's value when it has the key's type; absent otherwise. An integer is a
// whole number within ±1e9 (a fraction reads as absent).
std::optional<QString> replyText(const QJsonObject& reply, const QString& key);
std::optional<qint64> replyInteger(const QJsonObject& reply, const QString& key);
// "ok" counts only as the Boolean true.
bool replyOk(const QJsonObject& reply);

struct OpenOutcome {
    bool ok = false;
    Notice notice;
};
// "Opened <name>" with where play goes on, the clips the engine substituted
// and the takes it dropped; or "Could not open the song".
OpenOutcome openOutcome(const QString& body, const QString& sentPath);

struct SaveOutcome {
    bool ok = false;
    std::optional<Notice> notice; // an autosave says nothing
};
// "Saved <name>" or "Could not save the song".
SaveOutcome saveOutcome(const QString& body, const QString& sentPath, bool autosave);

struct RecoverOutcome {
    bool ok = false;
    Notice notice;
};
// "Recovered <name>" or "Could not recover the song".
RecoverOutcome recoverOutcome(const QString& body, const engine::SongAutosave& offer);

struct PrefsOutcome {
    QString engineReply;          // shown under the folder rows
    std::optional<Notice> notice; // "Output folder refused"
};
// Nothing when the body is not a JSON object (the reply is ignored).
std::optional<PrefsOutcome> prefsOutcome(const QString& body, const QString& outDir);

// The notices of the commands themselves.
Notice nothingToSaveNotice();
Notice noSongInFolderNotice();
Notice newSongNotice();
// A file dialog's choice that names no place on this computer.
Notice notLocalNotice(bool saving);

} // namespace songfiles
