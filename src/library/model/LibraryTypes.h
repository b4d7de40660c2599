#pragma once

// The small value types the library model keeps for the Library panel: the
// first-run card's stage, the browse filter and the open key or tempo edit,
// and the fixed role lists.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>

namespace library {
Q_NAMESPACE

// Stages of the first-run card, in order.
enum class WelcomeStage {
    None,     // no first-run card
    Intro,    // the card invites the user to add sample folders
    Scanning, // the first scan of the added folders runs
    Ready,    // the scan has finished; the keys can be played
    Done,     // the user has finished with the card
};
Q_ENUM_NS(WelcomeStage)

// The browser's query and page; turned into the keys of a "browse" request.
struct LibFilter {
    QString q; // search text as typed
    std::optional<QString> role;
    std::optional<qint64> bpmLo;
    std::optional<qint64> bpmHi;
    std::optional<QString> key;
    std::optional<bool> usable;
    std::optional<qint64> rootId;
    QString sort = QStringLiteral("name"); // a sort key, "-" in front for descending
    qint64 page = 0;                       // 0-based, 100 rows a page

    bool operator==(const LibFilter&) const = default;
};

inline constexpr qint64 rowsPerPage = 100;

// The field of a file row being edited.
enum class LibEditField { Key, Bpm };

// "key" or "bpm".
QString libEditFieldText(LibEditField field);
// The field named exactly by `text`, or nothing.
std::optional<LibEditField> libEditFieldFromText(const QString& text);

// An open edit of a row's key or tempo cell.
struct LibEdit {
    qint64 id = 0;
    LibEditField field = LibEditField::Key;
    QString text; // what the user has typed

    bool operator==(const LibEdit&) const = default;
};

// The folder picker that comes before adding folders: folders only, several
// at once.
namespace folderpicker {
inline constexpr auto button = "Add";
inline constexpr auto message = "Choose the folders that hold your loops and one-shots";
} // namespace folderpicker

// The fifteen roles of the library, in their fixed order.
const QStringList& libraryRoles();
// The twelve roles the keys play: the library's roles without "oneshot",
// "multisample" and "unknown".
const QStringList& keyRoles();
// The eight main roles whose counts the health card watches.
const QStringList& mainRoles();

} // namespace library
