#pragma once

#include "engine/wire/LibraryRecords.h"
#include "engine/wire/LibraryWire.h"
#include "library/model/FirstRun.h"
#include "library/model/LibraryRequests.h"
#include "library/model/LibraryTypes.h"
#include "library/model/PanelState.h"
#include "library/model/QualityScorer.h"

#include <QList>
#include <QObject>
#include <QUrl>
#include <QVariant>
#include <functional>
#include <optional>

namespace engine {
class EngineClient;
}

namespace library {

// What the library needs of features installed beside it; an empty entry
// does nothing.
struct LibraryHooks {
    // Closes the SUMMON panel when it is open (opening the Library does).
    std::function<void()> closeSummon;
    // Presses a key (the first-run card's key caps).
    std::function<void(int index)> press;
    // Opens the help window at the scorer's page ("culvane").
    std::function<void()> openQualityHelp;
};

// The client's library feature, put together from its parts: what the panel
// is doing (`panel`), the requests and their answers (`requests`), the
// first-run card (`firstRun`) and the loop-quality scorer (`scorer`). It
// holds the gestures that reach more than one part (opening and closing,
// browsing, filters, folders, auditions, labels) and folds each library
// block into the parts. Everything runs on the main thread.
class LibraryModel final : public QObject {
    Q_OBJECT

    Q_PROPERTY(library::PanelState* panel READ panelPart CONSTANT)
    Q_PROPERTY(library::LibraryRequests* requests READ requestsPart CONSTANT)
    Q_PROPERTY(library::FirstRun* firstRun READ firstRunPart CONSTANT)
    Q_PROPERTY(library::QualityScorer* scorer READ scorerPart CONSTANT)
    // The client whose clock the Library's moving parts follow.
    Q_PROPERTY(engine::EngineClient* client READ clientObject CONSTANT)
    Q_MOC_INCLUDE("engine/model/EngineClient.h")

public:
    explicit LibraryModel(engine::EngineClient& client, QObject* parent = nullptr);
    ~LibraryModel() override;
    LibraryModel(const LibraryModel&) = delete;
    LibraryModel& operator=(const LibraryModel&) = delete;

    LibraryHooks& hooks() { return hooks_; }
    engine::EngineClient& client() const { return client_; }
    engine::EngineClient* clientObject() const { return &client_; }

    PanelState& panel() const { return *panel_; }
    LibraryRequests& requests() const { return *requests_; }
    FirstRun& firstRun() const { return *firstRun_; }
    QualityScorer& scorer() const { return *scorer_; }

    // ---- The Library overlay ----------------------------------------------------

    // Opens the Library (closing SUMMON first) and asks for folders, health
    // and the current page, every time. Does nothing while no panel can show
    // it.
    Q_INVOKABLE void openLibrary();
    // Closes it, dropping the picker, an open edit and the removal arming; a
    // ready first-run card is done.
    Q_INVOKABLE void closeLibrary();
    // ⌘L.
    Q_INVOKABLE void toggleLibrary();
    // Esc inside the Library: edit, picker, selection, then the Library.
    Q_INVOKABLE void libraryEscape();
    // The first-run card is done; closes the Library and then presses the key
    // when one (0 to 7) is given.
    Q_INVOKABLE void finishWelcome(int keyIndex = -1);

    // ---- Browsing -------------------------------------------------------------------

    Q_INVOKABLE void browseLibrary();
    Q_INVOKABLE void turnLibraryPage(int delta);
    // The browser shows only this folder, or every folder again when it
    // already did; back to the first page.
    Q_INVOKABLE void browseOnlyFolder(qint64 rootId);
    // The rule of every filter change: the page goes back to 0 unless `next`
    // turns it; a filter that differs from the stored one is stored and its
    // page asked for. Returns whether it was.
    bool changeFilter(const LibFilter& next);
    // The search text as typed (trimmed only in the request).
    Q_INVOKABLE void setSearchText(const QString& q);
    // Role, key, readiness and folder filters; null, undefined or an empty
    // text is none.
    Q_INVOKABLE void setRoleFilter(const QVariant& role);
    Q_INVOKABLE void setKeyFilter(const QVariant& key);
    Q_INVOKABLE void setUsableFilter(const QVariant& usable);
    Q_INVOKABLE void setRootFilter(const QVariant& rootId);
    // A tempo bound as typed; a text that is not a whole decimal number
    // removes the bound.
    Q_INVOKABLE void setTempoBound(bool upper, const QString& text);
    // Every filter off, the sort kept, the first page.
    Q_INVOKABLE void clearFilters();
    // A column title: ascending, descending, ascending again.
    Q_INVOKABLE void toggleSort(const QString& key);
    // A heat-grid cell: the role's loops in the band's ten BPM.
    Q_INVOKABLE void browseCell(const QString& role, const QString& band);

    // ---- Folders, auditions and labels ----------------------------------------------

    Q_INVOKABLE void addLibraryRoot(const QString& path);
    // The folders the picker returned, in its order: one add request each,
    // back to back.
    Q_INVOKABLE void addLibraryFolders(const QList<QUrl>& folders);
    // The first click arms the folder; a second one while armed removes it.
    Q_INVOKABLE void removeLibraryRoot(qint64 id);
    void auditionFile(const engine::LibRow& row);
    Q_INVOKABLE void auditionFile(qint64 fileId);
    void relabelFiles(const QList<qint64>& ids, const QVariantMap& fields);
    Q_INVOKABLE void relabelFiles(const QVariantList& ids, const QVariantMap& fields);
    // The batch strip: one relabel per ticked file, the ticks cleared at once.
    Q_INVOKABLE void relabelSelection(const QString& role);
    // A tap on a key ("key") or tempo ("bpm") cell: closes the picker and
    // opens the edit with the stored value.
    Q_INVOKABLE void beginCellEdit(qint64 fileId, const QString& field);
    Q_INVOKABLE void commitLibraryEdit();
    Q_INVOKABLE void applyLabelsToKeys();

    // ---- Applying the engine's library block ------------------------------------

    void applyLibraryWire(const engine::LibraryWire& block);

    // Now, in seconds since 1970.
    double unixNow() const;

private:
    PanelState* panelPart() const { return panel_; }
    LibraryRequests* requestsPart() const { return requests_; }
    FirstRun* firstRunPart() const { return firstRun_; }
    QualityScorer* scorerPart() const { return scorer_; }

    engine::EngineClient& client_;
    LibraryHooks hooks_;
    // The parts, children of the model.
    LibraryRequests* const requests_;
    PanelState* const panel_;
    FirstRun* const firstRun_;
    QualityScorer* const scorer_;
    // The last job's finish time the model has seen.
    std::optional<double> lastFinished_;
    // The latest browse request; an older answer is dropped.
    qint64 browseSeq_ = 0;
    // The filter (page included) of the answer whose rows are shown.
    std::optional<LibFilter> shownFilter_;
};

} // namespace library
