#pragma once

#include "engine/model/TimeBase.h"
#include "engine/wire/LibraryRecords.h"
#include "engine/wire/LibraryWire.h"
#include "library/model/LibraryListModels.h"
#include "library/model/LibraryTypes.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QVariant>
#include <functional>
#include <optional>

namespace engine {
class EngineClient;
}

namespace library {

class MockLibrary;

// The library requests and what their answers hold: every request goes out
// through `libraryPost`, to the engine or, while the mock library is
// installed, to the mock, and only an answer that passes the check reaches
// its continuation (a refused one raises a note). It keeps the engine's last
// library block, the folders, the health report, the browse page shown and
// the counts and offline rules worked out from them. Observed properties
// notify only when their value changes.
class LibraryRequests final : public QObject {
    Q_OBJECT

    Q_PROPERTY(bool mockLibrary READ hasMock CONSTANT)
    Q_PROPERTY(library::LibRootListModel* roots READ rootsModel CONSTANT)
    Q_PROPERTY(library::LibRowListModel* rows READ rowsModel CONSTANT)
    Q_PROPERTY(qint64 total READ total NOTIFY totalChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(QVariant auditioning READ auditioningValue NOTIFY wireChanged)
    Q_PROPERTY(double auditionLevel READ auditionLevel NOTIFY wireChanged)
    // The fifteen roles in their fixed order.
    Q_PROPERTY(QStringList libraryRoles READ libraryRoleList CONSTANT)
    Q_PROPERTY(qint64 changedSinceApply READ changedSinceApply NOTIFY changedSinceApplyChanged)
    Q_PROPERTY(bool scanning READ scanning NOTIFY wireChanged)
    // The engine's message about a sample drive that is not mounted; empty
    // while it sends none.
    Q_PROPERTY(QString driveMessage READ driveMessage NOTIFY driveMessageChanged)
    Q_PROPERTY(QStringList thinRoles READ thinRoles NOTIFY healthChanged)
    Q_PROPERTY(QStringList offlineFolderNames READ offlineFolderNames NOTIFY derivedChanged)
    Q_PROPERTY(qint64 presentFileCount READ presentFileCount NOTIFY derivedChanged)
    Q_PROPERTY(qint64 playableCount READ playableCount NOTIFY derivedChanged)

public:
    // Continuation of a request that passed the answer check: the answer as
    // a JSON object (empty when the body is none) and the body itself.
    using AnswerHandler = std::function<void(const QJsonObject& answer, const QByteArray& body)>;
    // Runs when the answer check failed (after the note is raised).
    using FailureHandler = std::function<void()>;

    explicit LibraryRequests(engine::EngineClient& client, QObject* parent = nullptr);
    ~LibraryRequests() override;
    LibraryRequests(const LibraryRequests&) = delete;
    LibraryRequests& operator=(const LibraryRequests&) = delete;

    // ---- The mock library -----------------------------------------------------

    // Routes every request to `mock` from now on (owned here).
    void installMock(MockLibrary* mock);
    MockLibrary* mock() const { return mock_; }
    bool hasMock() const { return mock_ != nullptr; }
    // The client's start: starts the mock's scene and tick when installed.
    // Runs once.
    void start();

    // ---- Requests -----------------------------------------------------------------

    // Sends one library op; only an answer that passes the check reaches
    // `onAnswer`. The continuation never runs inside this call.
    void libraryPost(const QVariantMap& op, AnswerHandler onAnswer = {},
                     FailureHandler onFailure = {});
    void askLibraryRoots();
    void askLibraryHealth();
    // One folder, or every folder.
    void rescanLibrary(std::optional<qint64> rootId);
    Q_INVOKABLE void rescanFolder(qint64 rootId) { rescanLibrary(rootId); }
    Q_INVOKABLE void rescanAll() { rescanLibrary(std::nullopt); }
    // The scan of the new subfolders the engine found: one request per entry.
    Q_INVOKABLE void scanNewFolders();
    Q_INVOKABLE void cancelScan();
    Q_INVOKABLE void clearOverride(qint64 fileId);

    // ---- Answers ------------------------------------------------------------------

    // A folders answer: bounded, stored and stamped.
    void applyRoots(QList<engine::LibRoot> roots);
    // A relabel answer: the row replaced where shown, one more change since
    // the labels were applied.
    void takeRowAnswer(const QByteArray& body);

    const engine::LibraryWire& wire() const { return wire_; }
    void setWire(const engine::LibraryWire& wire);
    // The scorer status the block shows.
    void setQuality(const std::optional<engine::LibQuality>& quality);
    // A scan has started: the health report now is the one to compare with.
    void scanStarted() { preScan_ = health_; }
    // A scan has ended: the next health report tells what it changed.
    void scanEnded();

    LibRootListModel* rootsModel() const { return rootsModel_; }
    const QList<engine::LibRoot>& roots() const { return rootsModel_->roots(); }
    // Folders of the last folder list past the most kept (none in a library
    // of any likely size): the panel says they are not listed.
    qsizetype rootsLeftOut() const { return rootsLeftOut_; }
    const std::optional<QList<qint64>>& rootsStamp() const { return rootsStamp_; }
    double rootsAskedAt() const { return rootsAskedAt_; }
    const std::optional<engine::LibHealth>& health() const { return health_; }
    const std::optional<engine::LibHealth>& preScan() const { return preScan_; }
    bool awaitingScanDelta() const { return awaitingScanDelta_; }
    const std::optional<engine::LibDelta>& scanDelta() const { return scanDelta_; }
    LibRowListModel* rowsModel() const { return rowsModel_; }
    const QList<engine::LibRow>& rows() const { return rowsModel_->rows(); }
    void setRows(const QList<engine::LibRow>& rows);
    // Rows of another page or filter in place of those shown, at once.
    void showPage(const QList<engine::LibRow>& rows);
    qint64 total() const { return total_; }
    void setTotal(qint64 total);
    bool loading() const { return loading_; }
    void setLoading(bool loading);
    qint64 changedSinceApply() const { return changedSinceApply_; }
    void setChangedSinceApply(qint64 count);

    // ---- Computed ----------------------------------------------------------------------

    bool scanning() const { return wire_.job.has_value(); }
    QString driveMessage() const { return wire_.driveMessage.value_or(QString()); }
    QStringList thinRoles() const;
    bool rootMounted(const engine::LibRoot& root) const;
    QStringList offlineFolderPaths() const;
    QStringList offlineFolderNames() const;
    bool rowOffline(const engine::LibRow& row) const;
    QList<qint64> rootsStampNow() const;
    bool rootsFresh() const;
    qint64 presentFileCount() const;
    qint64 playableCount() const;

    // QML forms.
    QVariant auditioningValue() const;
    double auditionLevel() const;
    static QStringList libraryRoleList() { return libraryRoles(); }

signals:
    void wireChanged();
    void driveMessageChanged();
    void rootsChanged();
    void healthChanged();
    void rowsChanged();
    void totalChanged();
    void loadingChanged();
    void changedSinceApplyChanged();
    void scanDeltaChanged();
    void rootsStampChanged();
    // Something the offline and count rules read has changed.
    void derivedChanged();
    // An answer failed its check; `text` says why, for the panel's note.
    void answerRefused(const QString& text);

private:
    void handleReply(int status, const QByteArray& body, const AnswerHandler& onAnswer,
                     const FailureHandler& onFailure);
    void setRoots(const QList<engine::LibRoot>& roots);
    void setHealth(const std::optional<engine::LibHealth>& health);
    void setScanDelta(const std::optional<engine::LibDelta>& delta);
    void setRootsStamp(const std::optional<QList<qint64>>& stamp);
    void replaceRow(const engine::LibRow& row);

    engine::EngineClient& client_;
    MockLibrary* mock_ = nullptr; // owned (a child)
    bool started_ = false;

    engine::LibraryWire wire_;
    LibRootListModel* rootsModel_;
    std::optional<QList<qint64>> rootsStamp_;
    qsizetype rootsLeftOut_ = 0;
    double rootsAskedAt_ = engine::distantPast; // client time
    std::optional<engine::LibHealth> health_;
    std::optional<engine::LibHealth> preScan_;
    bool awaitingScanDelta_ = false;
    std::optional<engine::LibDelta> scanDelta_;
    LibRowListModel* rowsModel_;
    qint64 total_ = 0;
    bool loading_ = false;
    qint64 changedSinceApply_ = 0;
};

} // namespace library
