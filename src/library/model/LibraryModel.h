#pragma once

#include "engine/model/TimeBase.h"
#include "engine/wire/LibraryRecords.h"
#include "engine/wire/LibraryWire.h"
#include "library/model/LibraryListModels.h"
#include "library/model/LibraryTypes.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QUrl>
#include <QVariant>
#include <functional>
#include <limits>
#include <optional>

namespace engine {
class EngineClient;
}

namespace library {

class MockLibrary;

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

// The client-side model of the user's sample library: the engine's last
// library block, the answers of the library requests (folders, health, one
// browse page), what the Library panel is doing, the first-run card and the
// loop-quality scorer. It is the client's library feature; every library
// request goes out through `libraryPost`, to the engine or, while the mock
// library is installed, to the mock. Observed properties notify only when
// their value changes. Everything runs on the main thread; delayed work goes
// through the client's time base and checks, when it wakes, that what it
// would clear is still its own.
class LibraryModel final : public QObject {
    Q_OBJECT

    Q_PROPERTY(bool open READ open NOTIFY openChanged)
    Q_PROPERTY(bool mockLibrary READ hasMock CONSTANT)
    Q_PROPERTY(library::LibRootListModel* roots READ rootsModel CONSTANT)
    Q_PROPERTY(library::LibRowListModel* rows READ rowsModel CONSTANT)
    Q_PROPERTY(qint64 total READ total NOTIFY totalChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(QVariantList selection READ selectionValue NOTIFY selectionChanged)
    Q_PROPERTY(
        QVariant pickerFor READ pickerForValue WRITE setPickerForValue NOTIFY pickerForChanged)
    Q_PROPERTY(bool editOpen READ editOpen NOTIFY editChanged)
    Q_PROPERTY(QVariant auditionLocal READ auditionLocalValue NOTIFY auditionLocalChanged)
    Q_PROPERTY(QVariant auditioning READ auditioningValue NOTIFY wireChanged)
    Q_PROPERTY(double auditionLevel READ auditionLevel NOTIFY wireChanged)
    // The fifteen roles in their fixed order.
    Q_PROPERTY(QStringList libraryRoles READ libraryRoleList CONSTANT)
    Q_PROPERTY(QVariant removeAsk READ removeAskValue NOTIFY removeAskChanged)
    Q_PROPERTY(QVariant filterRootId READ filterRootIdValue NOTIFY filterChanged)
    // The browser's filter: q, role, bpmLo, bpmHi, key, usable, rootId (null
    // when not set), sort and page.
    Q_PROPERTY(QVariantMap filterValue READ filterValue NOTIFY filterChanged)
    // The open edit: id, field ("key" or "bpm") and text; empty when none.
    Q_PROPERTY(QVariantMap editValue READ editValue NOTIFY editChanged)
    Q_PROPERTY(QString note READ noteText NOTIFY noteChanged)
    Q_PROPERTY(qint64 changedSinceApply READ changedSinceApply NOTIFY changedSinceApplyChanged)
    Q_PROPERTY(bool welcomeDismissed READ welcomeDismissed NOTIFY welcomeDismissedChanged)
    Q_PROPERTY(library::WelcomeStage welcome READ welcome WRITE setWelcome NOTIFY welcomeChanged)
    Q_PROPERTY(bool offlineDismissed READ offlineDismissed WRITE setOfflineDismissed NOTIFY
                   offlineDismissedChanged)
    Q_PROPERTY(bool qualityStopAsked READ qualityStopAsked NOTIFY qualityStopAskedChanged)
    Q_PROPERTY(QVariant autoScoreSent READ autoScoreSentValue NOTIFY autoScoreSentChanged)
    Q_PROPERTY(QString qualityNote READ qualityNoteText NOTIFY qualityNoteChanged)
    Q_PROPERTY(bool scanning READ scanning NOTIFY wireChanged)
    Q_PROPERTY(QStringList thinRoles READ thinRoles NOTIFY healthChanged)
    Q_PROPERTY(QStringList offlineFolderNames READ offlineFolderNames NOTIFY derivedChanged)
    Q_PROPERTY(qint64 presentFileCount READ presentFileCount NOTIFY derivedChanged)
    Q_PROPERTY(qint64 playableCount READ playableCount NOTIFY derivedChanged)
    Q_PROPERTY(QVariantMap qualityLine READ qualityLineValue NOTIFY qualityViewChanged)
    Q_PROPERTY(QVariantMap qualityPrefs READ qualityPrefsValue NOTIFY qualityViewChanged)

public:
    // Continuation of a request that passed the answer check: the answer as
    // a JSON object (empty when the body is none) and the body itself.
    using AnswerHandler = std::function<void(const QJsonObject& answer, const QByteArray& body)>;
    // Runs when the answer check failed (after the note is shown).
    using FailureHandler = std::function<void()>;

    explicit LibraryModel(engine::EngineClient& client, QObject* parent = nullptr);
    ~LibraryModel() override;
    LibraryModel(const LibraryModel&) = delete;
    LibraryModel& operator=(const LibraryModel&) = delete;

    LibraryHooks& hooks() { return hooks_; }
    engine::EngineClient& client() const { return client_; }

    // ---- The mock library -----------------------------------------------------

    // Routes every request to `mock` from now on (owned by the model).
    void installMock(MockLibrary* mock);
    MockLibrary* mock() const { return mock_; }
    bool hasMock() const { return mock_ != nullptr; }
    // The client's start: starts the mock's scene and tick when installed.
    // Runs once.
    void start();

    // ---- The Library overlay ----------------------------------------------------

    // Opens the Library (closing SUMMON first) and asks for folders, health
    // and the current page, every time. Does nothing while no panel can show
    // it.
    Q_INVOKABLE void openLibrary();
    // Whether a Library panel is there to show the model (true unless the
    // application has none): without one the Library never opens, so it
    // cannot hold the keys behind something the player cannot see.
    void setPanelAvailable(bool available) { panelAvailable_ = available; }
    bool panelAvailable() const { return panelAvailable_; }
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
    // A one-line notice, cleared 5 s later unless another replaced it.
    void setLibraryNote(const QString& text);

    // ---- Requests -----------------------------------------------------------------

    // Sends one library op; only an answer that passes the check reaches
    // `onAnswer`. The continuation never runs inside this call.
    void libraryPost(const QVariantMap& op, AnswerHandler onAnswer = {},
                     FailureHandler onFailure = {});
    Q_INVOKABLE void postLibraryOp(const QVariantMap& op) { libraryPost(op); }
    void askLibraryRoots();
    void askLibraryHealth();
    Q_INVOKABLE void browseLibrary();
    Q_INVOKABLE void turnLibraryPage(int delta);
    // The browser shows only this folder, or every folder again when it
    // already did; back to the first page.
    Q_INVOKABLE void browseOnlyFolder(qint64 rootId);
    Q_INVOKABLE void addLibraryRoot(const QString& path);
    // The folders the picker returned, in its order: one add request each,
    // back to back.
    Q_INVOKABLE void addLibraryFolders(const QList<QUrl>& folders);
    Q_INVOKABLE void removeLibraryRoot(qint64 id);
    // One folder, or every folder.
    void rescanLibrary(std::optional<qint64> rootId);
    Q_INVOKABLE void rescanFolder(qint64 rootId) { rescanLibrary(rootId); }
    Q_INVOKABLE void rescanAll() { rescanLibrary(std::nullopt); }
    // The scan of the new subfolders the engine found: one request per entry.
    Q_INVOKABLE void scanNewFolders();
    Q_INVOKABLE void cancelScan();
    void auditionFile(const engine::LibRow& row);
    Q_INVOKABLE void auditionFile(qint64 fileId);
    void relabelFiles(const QList<qint64>& ids, const QVariantMap& fields);
    Q_INVOKABLE void relabelFiles(const QVariantList& ids, const QVariantMap& fields);
    Q_INVOKABLE void commitLibraryEdit();
    Q_INVOKABLE void clearOverride(qint64 fileId);
    Q_INVOKABLE void applyLabelsToKeys();

    // ---- The browser ----------------------------------------------------------------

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
    // A row's checkmark.
    Q_INVOKABLE void toggleSelected(qint64 fileId);
    // A row's role chip: opens its picker or closes it; drops an open edit.
    Q_INVOKABLE void togglePicker(qint64 fileId);
    // A tap on a key ("key") or tempo ("bpm") cell: closes the picker and
    // opens the edit with the stored value.
    Q_INVOKABLE void beginCellEdit(qint64 fileId, const QString& field);
    // The batch strip: one relabel per ticked file, the ticks cleared at once.
    Q_INVOKABLE void relabelSelection(const QString& role);
    Q_INVOKABLE void clearSelection() { setSelection({}); }

    // ---- The loop-quality scorer --------------------------------------------------

    Q_INVOKABLE void scoreQuality();
    Q_INVOKABLE void stopQuality();
    Q_INVOKABLE void setAutoScore(bool on);
    // An app-side scorer status shown instead of the engine's; none shows
    // the engine's again.
    void setMockQuality(const std::optional<engine::LibQuality>& status);
    // The simulated status of a scenario 1 to 9 (any other clears it).
    Q_INVOKABLE void showMockQuality(int scenario);
    Q_INVOKABLE void openQualityHelp();

    // ---- Applying the engine's library block ------------------------------------

    void applyLibraryWire(const engine::LibraryWire& block);
    void applyRoots(QList<engine::LibRoot> roots);

    // ---- Observed state -------------------------------------------------------------

    bool open() const { return open_; }
    const engine::LibraryWire& wire() const { return wire_; }
    LibRootListModel* rootsModel() const { return rootsModel_; }
    const QList<engine::LibRoot>& roots() const { return rootsModel_->roots(); }
    const std::optional<engine::LibHealth>& health() const { return health_; }
    LibRowListModel* rowsModel() const { return rowsModel_; }
    const QList<engine::LibRow>& rows() const { return rowsModel_->rows(); }
    qint64 total() const { return total_; }
    const LibFilter& filter() const { return filter_; }
    bool loading() const { return loading_; }
    const QSet<qint64>& selection() const { return selection_; }
    std::optional<qint64> pickerFor() const { return pickerFor_; }
    const std::optional<LibEdit>& edit() const { return edit_; }
    bool editOpen() const { return edit_.has_value(); }
    // The first-run card waits for a key (the digit keys finish it).
    bool welcomeReady() const { return welcome_ == WelcomeStage::Ready; }
    std::optional<qint64> auditionLocal() const { return auditionLocal_; }
    std::optional<qint64> removeAsk() const { return removeAsk_; }
    const std::optional<QString>& note() const { return note_; }
    qint64 changedSinceApply() const { return changedSinceApply_; }
    bool welcomeDismissed() const { return welcomeDismissed_; }
    WelcomeStage welcome() const { return welcome_; }
    const std::optional<engine::LibDelta>& scanDelta() const { return scanDelta_; }
    bool offlineDismissed() const { return offlineDismissed_; }
    bool qualityStopAsked() const { return qualityStopAsked_; }
    std::optional<bool> autoScoreSent() const { return autoScoreSent_; }
    const std::optional<QString>& qualityNote() const { return qualityNote_; }
    const std::optional<QList<qint64>>& rootsStamp() const { return rootsStamp_; }

    // What the panel writes directly (and the mock resets).
    void setFilter(const LibFilter& filter);
    void setSelection(const QSet<qint64>& selection);
    Q_INVOKABLE void setSelectedIds(const QVariantList& ids);
    void setPickerFor(std::optional<qint64> id);
    void setEdit(const std::optional<LibEdit>& edit);
    // Begins an edit of a row's key ("key") or tempo ("bpm") with its text.
    Q_INVOKABLE void beginEdit(qint64 fileId, const QString& field, const QString& text);
    Q_INVOKABLE void setEditText(const QString& text);
    void setWelcome(WelcomeStage stage);
    void setOfflineDismissed(bool dismissed);
    void setWelcomeDismissed(bool dismissed);
    void setChangedSinceApply(qint64 count);

    // ---- Computed ----------------------------------------------------------------------

    bool scanning() const { return wire_.job.has_value(); }
    QStringList thinRoles() const;
    bool rootMounted(const engine::LibRoot& root) const;
    QStringList offlineFolderPaths() const;
    QStringList offlineFolderNames() const;
    bool rowOffline(const engine::LibRow& row) const;
    QList<qint64> rootsStampNow() const;
    bool rootsFresh() const;
    qint64 presentFileCount() const;
    qint64 playableCount() const;

    // ---- Bookkeeping (not observed) -----------------------------------------------------

    double autoScoreSentAt() const { return autoScoreSentAt_; }
    const std::optional<engine::LibQuality>& qualityMock() const { return qualityMock_; }
    const std::optional<engine::LibQuality>& engineQuality() const { return engineQuality_; }
    const std::optional<engine::LibHealth>& preScan() const { return preScan_; }
    bool awaitingScanDelta() const { return awaitingScanDelta_; }
    bool firstRunShown() const { return firstRunShown_; }
    bool welcomeScanSeen() const { return welcomeScanSeen_; }
    double welcomeSince() const { return welcomeSince_; }
    std::optional<double> lastFinished() const { return lastFinished_; }
    qint64 browseSeq() const { return browseSeq_; }

    // Now, in seconds since 1970.
    double unixNow() const;

    // QML forms.
    QVariantList selectionValue() const;
    QVariant pickerForValue() const;
    void setPickerForValue(const QVariant& id);
    QVariant auditionLocalValue() const;
    QVariant auditioningValue() const;
    double auditionLevel() const;
    static QStringList libraryRoleList() { return libraryRoles(); }
    QVariant removeAskValue() const;
    QVariant filterRootIdValue() const;
    QVariantMap filterValue() const;
    QVariantMap editValue() const;
    QString noteText() const { return note_.value_or(QString()); }
    QVariant autoScoreSentValue() const;
    QString qualityNoteText() const { return qualityNote_.value_or(QString()); }
    QVariantMap qualityLineValue() const;
    QVariantMap qualityPrefsValue() const;

signals:
    void openChanged();
    void wireChanged();
    void rootsChanged();
    void healthChanged();
    void rowsChanged();
    void totalChanged();
    void filterChanged();
    void loadingChanged();
    void selectionChanged();
    void pickerForChanged();
    void editChanged();
    void auditionLocalChanged();
    void removeAskChanged();
    void noteChanged();
    void changedSinceApplyChanged();
    void welcomeDismissedChanged();
    void welcomeChanged();
    void scanDeltaChanged();
    void offlineDismissedChanged();
    void qualityStopAskedChanged();
    void autoScoreSentChanged();
    void qualityNoteChanged();
    void rootsStampChanged();
    // Something the offline and count rules read has changed.
    void derivedChanged();
    // Something the scorer's views read has changed.
    void qualityViewChanged();

private:
    void handleReply(int status, const QByteArray& body, const AnswerHandler& onAnswer,
                     const FailureHandler& onFailure);
    void setOpen(bool open);
    void setWire(const engine::LibraryWire& wire);
    void setRoots(const QList<engine::LibRoot>& roots);
    void setHealth(const std::optional<engine::LibHealth>& health);
    void setRows(const QList<engine::LibRow>& rows);
    void setTotal(qint64 total);
    void setLoading(bool loading);
    void setAuditionLocal(std::optional<qint64> id);
    void setRemoveAsk(std::optional<qint64> id);
    void setScanDelta(const std::optional<engine::LibDelta>& delta);
    void setQualityStopAsked(bool asked);
    void setAutoScoreSent(std::optional<bool> sent);
    void setQualityNote(const std::optional<QString>& note);
    void setRootsStamp(const std::optional<QList<qint64>>& stamp);
    void replaceRow(const engine::LibRow& row);
    void takeRowAnswer(const QByteArray& body);
    void publishQuality();
    engine::TimeBase& time() const;

    engine::EngineClient& client_;
    LibraryHooks hooks_;
    MockLibrary* mock_ = nullptr; // owned (a child of the model)
    bool started_ = false;

    // Observed.
    bool open_ = false;
    bool panelAvailable_ = true;
    engine::LibraryWire wire_;
    LibRootListModel* rootsModel_;
    std::optional<engine::LibHealth> health_;
    LibRowListModel* rowsModel_;
    qint64 total_ = 0;
    LibFilter filter_;
    bool loading_ = false;
    QSet<qint64> selection_;
    std::optional<qint64> pickerFor_;
    std::optional<LibEdit> edit_;
    std::optional<qint64> auditionLocal_;
    std::optional<qint64> removeAsk_;
    std::optional<QString> note_;
    qint64 changedSinceApply_ = 0;
    bool welcomeDismissed_ = false;
    WelcomeStage welcome_ = WelcomeStage::None;
    std::optional<engine::LibDelta> scanDelta_;
    bool offlineDismissed_ = false;
    bool qualityStopAsked_ = false;
    std::optional<bool> autoScoreSent_;
    std::optional<QString> qualityNote_;
    std::optional<QList<qint64>> rootsStamp_;

    // Bookkeeping.
    double autoScoreSentAt_ = 0;
    std::optional<engine::LibQuality> qualityMock_;
    std::optional<engine::LibQuality> engineQuality_;
    double rootsAskedAt_ = engine::distantPast; // client time
    std::optional<engine::LibHealth> preScan_;
    bool awaitingScanDelta_ = false;
    bool firstRunShown_ = false;
    bool welcomeScanSeen_ = false;
    double welcomeSince_ = std::numeric_limits<double>::infinity();
    std::optional<double> lastFinished_;
    qint64 browseSeq_ = 0;
    // The pending tasks; a newer one replaces (cancels) the older.
    std::optional<engine::TimeBase::Handle> noteTask_;
    std::optional<engine::TimeBase::Handle> removeTask_;
    std::optional<engine::TimeBase::Handle> auditionTask_;
};

} // namespace library
