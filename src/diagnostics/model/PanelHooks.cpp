// The hooks of the SUMMON panel and the Library.

#include "diagnostics/model/HookRegistry.h"
#include "diagnostics/model/HookTable.h"
#include "library/model/LibraryModel.h"
#include "library/model/MockLibrary.h"
#include "platform/UserDefaults.h"
#include "summon/model/CardHelpers.h"
#include "summon/model/SummonArc.h"
#include "summon/model/SummonConversation.h"
#include "summon/model/SummonDraft.h"
#include "summon/model/SummonModel.h"

#include <QUrl>

namespace diagnostics {
namespace {

// A missing key gives no value, while a stored empty text is still returned as text, so callers
// can tell the two apart.
std::optional<QString> defaultsText(const char* key) {
    const QVariant stored = platform::userDefault(key);
    if (!stored.isValid()) {
        return std::nullopt;
    }
    return stored.toString();
}

// Changes a copy and hands it back whole, so the draft receives one finished intent rather than
// single field writes.
void editDraft(summon::SummonModel& summon, const std::function<void(engine::Intent&)>& change) {
    engine::Intent next = summon.draft().intent();
    change(next);
    summon.draft().setIntent(next);
}

// n is a position in the rows currently loaded, not a row's id. A missing library or a position
// outside the list gives no row.
std::optional<engine::LibRow> libraryRow(const HookTargets& t, qint64 n) {
    if (t.library == nullptr || n < 0 || n >= t.library->requests().rows().size()) {
        return std::nullopt;
    }
    return t.library->requests().rows().at(static_cast<qsizetype>(n));
}

} // namespace

// The summon.text hook picks by position, so reordering the list changes what each number enters.
const QStringList& summonExampleTexts() {
    static const QStringList texts = {
        QStringLiteral("dark cinematic bass, half-time, something that breathes"),
        QStringLiteral("chill lo-fi beats in A minor, 80 bpm, loose and swung, two minutes"),
        QStringLiteral("bright house with no vocals, tight, 124"),
        QStringLiteral("just pads and a vocal, ambient, dreamy, long"),
        QStringLiteral("aggressive trap in C sharp minor, 140 bpm, short"),
        QStringLiteral("warm soul in E, with vocals, human feel, slow burn"),
    };
    return texts;
}

// Hook numbers refer to positions here: library.relabel and library.batch count from 0,
// library.filter from 1. Reordering the list changes what those numbers mean.
const QStringList& hookLibraryRoles() {
    static const QStringList roles = {
        QStringLiteral("drums"),   QStringLiteral("kick"),        QStringLiteral("snare"),
        QStringLiteral("hat"),     QStringLiteral("perc"),        QStringLiteral("bass"),
        QStringLiteral("chords"),  QStringLiteral("pads"),        QStringLiteral("lead"),
        QStringLiteral("arp"),     QStringLiteral("vocal"),       QStringLiteral("fx"),
        QStringLiteral("oneshot"), QStringLiteral("multisample"), QStringLiteral("unknown"),
    };
    return roles;
}

const QStringList& mockLibraryScenes() {
    static const QStringList scenes = {QStringLiteral("empty"), QStringLiteral("scanning"),
                                       QStringLiteral("complete"), QStringLiteral("relabel")};
    return scenes;
}

void registerSummonHooks(HookRegistry& registry, const HookTargets& t) {
    summon::SummonModel* s = t.summon;
    // Registers a path even without a model; the null check runs when the hook fires, so the
    // bodies below may use s freely. The registry is captured by reference only for this
    // registration, while the stored hook keeps its own copies.
    const auto on = [&registry, s](const QString& path, std::function<void(qint64)> run) {
        registry.registerPath(path, [s, run = std::move(run)](qint64 n) {
            if (s != nullptr) {
                run(n);
            }
        });
    };
    on(QStringLiteral("summon.toggle"), [s](qint64) {
        if (s->conversation().open()) {
            s->closeSummon();
        } else {
            s->openSummon();
        }
    });
    on(QStringLiteral("summon.text"), [s](qint64 n) {
        if (n >= 0 && n < summonExampleTexts().size()) {
            const QString text = summonExampleTexts().at(static_cast<qsizetype>(n));
            // The draft gets the text before it is parsed, and both receive the same string.
            s->draft().setText(text);
            s->words().parseSummonText(text);
        }
    });
    on(QStringLiteral("summon.mood"), [s](qint64 n) {
        if (n < 0) {
            return;
        }
        editDraft(*s, [n](engine::Intent& intent) {
            // One number carries two values with two decimals each: 750300 gives bright 7.5 and
            // intense 3.0. The integer division is intended, as it splits off the last three
            // digits.
            intent.bright = static_cast<double>(n / 1000) / 100.0;
            intent.intense = static_cast<double>(n % 1000) / 100.0;
        });
        s->draft().touch(QStringLiteral("mood"));
    });
    on(QStringLiteral("summon.key"), [s](qint64 n) {
        if (n < 0) {
            return;
        }
        editDraft(*s, [n](engine::Intent& intent) {
            // The last two digits select the tonic, wrapped to 0 to 11, and 100 or more means
            // minor: 9 and 109 share tonic 9, the second in minor.
            intent.tonic = (n % 100) % 12;
            intent.minor = n > 99;
        });
        s->draft().touch(QStringLiteral("key"));
    });
    on(QStringLiteral("summon.bpm"), [s](qint64 n) {
        if (n < 50 || n > 200) {
            return;
        }
        editDraft(*s, [n](engine::Intent& intent) { intent.bpm = static_cast<double>(n); });
        s->draft().touch(QStringLiteral("tempo"));
    });
    on(QStringLiteral("summon.tap"), [s](qint64) { s->draft().tapTempo(); });
    on(QStringLiteral("summon.arc"), [s](qint64 n) {
        // A negative number ends the drag and leaves the arc as it is.
        if (n < 0) {
            s->arc().setDragging(std::nullopt);
            return;
        }
        const engine::Intent& intent = s->draft().intent();
        QList<double> arc = intent.energyArc;
        // An intent without an arc starts from its genre's curve, with one point per arc section,
        // so there is something to move.
        if (arc.isEmpty()) {
            arc = summon::genreArcCurve(intent.genre,
                                        static_cast<int>(s->energy().arcSections().size()));
        }
        const qint64 point = n / 1000;
        // 2750 sets point 2 to 7.5. A point past the end of the arc is ignored, and no drag
        // begins.
        if (point < arc.size()) {
            arc[static_cast<qsizetype>(point)] = static_cast<double>(n % 1000) / 100.0;
            s->arc().setDragging(point);
            s->shaping().setDraftArc(arc);
        }
    });
    on(QStringLiteral("summon.seed"), [s](qint64) {
        // Syncs the stored settings before the path is read. Without a stored path nothing is
        // analysed.
        platform::userDefaults()->sync();
        if (const std::optional<QString> path = defaultsText(platform::keys::testSeedPath)) {
            s->seedRequests().analyseSeed(QUrl::fromLocalFile(*path));
        }
    });
    on(QStringLiteral("summon.seed.rec"), [s](qint64) { s->seedRequests().toggleSeedRecording(); });
    on(QStringLiteral("summon.layer"), [s](qint64) { s->seedRequests().toggleSeedLayer(); });
    on(QStringLiteral("summon.go"), [s](qint64) { s->landing().summonNow(); });
    on(QStringLiteral("summon.maparc"), [s](qint64 n) {
        // The point number is narrowed to int below, so larger ones are refused first. 4250 sets
        // point 4 to 2.5 and commits it at once.
        if (n < 0 || n / 1000 > std::numeric_limits<int>::max()) {
            return;
        }
        s->setMapEnergyPoint(static_cast<int>(n / 1000), static_cast<double>(n % 1000) / 100.0);
        s->commitMapEnergy();
    });
}

void registerLibraryHooks(HookRegistry& registry, const HookTargets& t) {
    library::LibraryModel* l = t.library;
    const auto on = [&registry, l](const QString& path, std::function<void(qint64)> run) {
        registry.registerPath(path, [l, run = std::move(run)](qint64 n) {
            if (l != nullptr) {
                run(n);
            }
        });
    };
    // The row is looked up when the hook fires, so n refers to the rows loaded at that moment, and
    // a missing row does nothing. The targets are copied because the hook outlives this function;
    // the reference to on is used only while registering.
    const auto onRow = [&on, t](const QString& path,
                                std::function<void(const engine::LibRow&)> run) {
        on(path, [t, run = std::move(run)](qint64 n) {
            if (const std::optional<engine::LibRow> row = libraryRow(t, n)) {
                run(*row);
            }
        });
    };
    on(QStringLiteral("library.toggle"), [l](qint64) {
        if (l->panel().open()) {
            l->closeLibrary();
        } else {
            l->openLibrary();
        }
    });
    on(QStringLiteral("library.mock"), [l](qint64 n) {
        // The library may have no mock, in which case the scene number has no effect.
        if (l->requests().mock() != nullptr && n >= 0 && n < mockLibraryScenes().size()) {
            l->requests().mock()->seedMock(mockLibraryScenes().at(static_cast<qsizetype>(n)));
        }
    });
    on(QStringLiteral("library.add"), [l](qint64) {
        if (const std::optional<QString> path = defaultsText(platform::keys::testLibraryPath)) {
            l->addLibraryRoot(*path);
        }
    });
    on(QStringLiteral("library.rescan"), [l](qint64 n) {
        // Numbers below 1 ask for a rescan without an id.
        l->requests().rescanLibrary(n >= 1 ? std::optional<qint64>(n) : std::nullopt);
    });
    on(QStringLiteral("library.cancel"), [l](qint64) {
        l->requests().libraryPost({{QStringLiteral("op"), QStringLiteral("cancel")}});
    });
    onRow(QStringLiteral("library.audition"),
          [l](const engine::LibRow& row) { l->auditionFile(row); });
    onRow(QStringLiteral("library.picker"),
          [l](const engine::LibRow& row) { l->panel().setPickerFor(row.id); });
    onRow(QStringLiteral("library.select"),
          [l](const engine::LibRow& row) { l->panel().toggleSelected(row.id); });
    on(QStringLiteral("library.relabel"), [t, l](qint64 n) {
        // The last two digits are the role and the rest is the row: 305 gives row 3 the role
        // "bass". Remainders beyond the role list are ignored.
        if (n < 0 || n % 100 >= hookLibraryRoles().size()) {
            return;
        }
        if (const std::optional<engine::LibRow> row = libraryRow(t, n / 100)) {
            l->relabelFiles(
                QList<qint64>{row->id},
                {{QStringLiteral("role"), hookLibraryRoles().at(static_cast<qsizetype>(n % 100))}});
        }
    });
    on(QStringLiteral("library.batch"), [l](qint64 n) {
        if (n < 0 || n >= hookLibraryRoles().size()) {
            return;
        }
        QList<qint64> ids = l->panel().selection().values();
        // The selection's own order is not relied on; sorting sends the ids in ascending order
        // each time.
        std::sort(ids.begin(), ids.end());
        l->relabelFiles(
            ids, {{QStringLiteral("role"), hookLibraryRoles().at(static_cast<qsizetype>(n))}});
        // Cleared only after the relabelling, which works from the copied ids.
        l->panel().setSelection({});
    });
    // As a tap on the row's key or tempo opens its edit: the same starting
    // text ("92.2" for 92.25) and an open role menu closed.
    for (const QString& field : {QStringLiteral("key"), QStringLiteral("bpm")}) {
        // Registers library.editkey and library.editbpm. The field is captured by value because
        // the loop variable ends before the hook runs.
        onRow(QStringLiteral("library.edit") + field,
              [l, field](const engine::LibRow& row) { l->beginCellEdit(row.id, field); });
    }
    on(QStringLiteral("library.settext"), [l](qint64) {
        // Text is entered only into an open edit; a missing stored text empties it.
        if (l->panel().edit()) {
            l->panel().setEditText(
                defaultsText(platform::keys::testLibraryText).value_or(QString()));
        }
    });
    on(QStringLiteral("library.commit"), [l](qint64) { l->commitLibraryEdit(); });
    onRow(QStringLiteral("library.revert"),
          [l](const engine::LibRow& row) { l->requests().clearOverride(row.id); });
    on(QStringLiteral("library.apply"), [l](qint64) { l->applyLabelsToKeys(); });
    on(QStringLiteral("library.filter"), [l](qint64 n) {
        library::LibFilter next = l->panel().filter();
        // 0 removes the role filter, so the roles are shifted by one: 1 is "drums" and 6 is
        // "bass". Numbers outside the list remove it as well.
        next.role =
            n >= 1 && n <= hookLibraryRoles().size()
                ? std::optional<QString>(hookLibraryRoles().at(static_cast<qsizetype>(n - 1)))
                : std::nullopt;
        // The current page may not exist under another role, so browsing starts again at the
        // first. As the page is part of the comparison below, choosing the same role from a later
        // page still browses again.
        next.page = 0;
        if (next != l->panel().filter()) {
            l->panel().setFilter(next);
            l->browseLibrary();
        }
    });
    on(QStringLiteral("library.escape"), [l](qint64) { l->libraryEscape(); });
}

} // namespace diagnostics
