// The one sender, the answer check, the folders and health requests and what
// their answers change, and the rules worked out from the stored answers.

#include "library/model/LibraryRequests.h"

#include "engine/model/ChangeOnly.h"
#include "engine/model/EngineClient.h"
#include "engine/wire/LibraryAnswers.h"
#include "library/model/AnswerBounds.h"
#include "library/model/LibraryReply.h"
#include "library/model/LibraryRules.h"
#include "library/model/MockLibrary.h"

#include <QMetaObject>
#include <QPointer>
#include <cmath>

namespace library {

using engine::publishIfChanged;

namespace {

QVariantMap opNamed(const char* name) {
    return {{QStringLiteral("op"), QString::fromLatin1(name)}};
}

QVariant whole(qint64 value) {
    return QVariant::fromValue(value);
}

} // namespace

// Both list models are children of this object and live exactly as long as it does, so their
// pointers are never null here.
LibraryRequests::LibraryRequests(engine::EngineClient& client, QObject* parent)
    : QObject(parent)
    , client_(client)
    , rootsModel_(new LibRootListModel(this))
    , rowsModel_(new LibRowListModel(this)) {
    // Rows under an offline folder say so.
    connect(this, &LibraryRequests::derivedChanged, this,
            [this] { rowsModel_->setOfflinePaths(offlineFolderPaths()); });
}

LibraryRequests::~LibraryRequests() = default;

// Null sends later requests to the client again. A mock replaced this way stays a child of this
// object and is freed with it, not at once.
void LibraryRequests::installMock(MockLibrary* mock) {
    if (mock != nullptr) {
        mock->setParent(this);
    }
    mock_ = mock;
}

void LibraryRequests::start() {
    if (started_) {
        return;
    }
    // Set even when no mock is installed, so a mock has to be installed before this call for its
    // start() to run from here.
    started_ = true;
    if (mock_) {
        mock_->start();
    }
}

// ---- The sender and the answer check -----------------------------------------------

void LibraryRequests::libraryPost(const QVariantMap& opDictionary, AnswerHandler onAnswer,
                                  FailureHandler onFailure) {
    if (mock_) {
        // Answered here at once; the continuation still runs as a task of its
        // own on the main thread.
        const QByteArray body = mock_->handleOp(opDictionary);
        // With `this` as the context object, Qt drops the queued call if this object is destroyed
        // first. The fixed status 200 leaves the verdict to the body alone.
        QMetaObject::invokeMethod(
            this,
            [this, body, onAnswer = std::move(onAnswer), onFailure = std::move(onFailure)] {
                handleReply(200, body, onAnswer, onFailure);
            },
            Qt::QueuedConnection);
        return;
    }
    // The reply may come after this object is gone. The QPointer is null by then, and neither
    // handler runs, so handlers passed to libraryPost may capture `this` of this object.
    client_.actWithReply(QStringLiteral("library"), QJsonObject::fromVariantMap(opDictionary),
                         [self = QPointer(this), onAnswer = std::move(onAnswer),
                          onFailure = std::move(onFailure)](int status, const QString& body) {
                             if (self) {
                                 self->handleReply(status, body.toUtf8(), onAnswer, onFailure);
                             }
                         });
}

// Both the mock and the engine path end here. At most one handler runs, and on failure the note is
// raised before onFailure, so that handler need not report anything itself.
void LibraryRequests::handleReply(int status, const QByteArray& body, const AnswerHandler& onAnswer,
                                  const FailureHandler& onFailure) {
    // Measured before any parsing, so an oversized body is never read as JSON. It also comes
    // before the status check: an oversized error answer gets the size note. A body of exactly
    // maxAnswerBytes passes.
    if (body.size() > maxAnswerBytes) {
        emit answerRefused(answerTooLarge(body.size()));
        if (onFailure) {
            onFailure();
        }
        return;
    }
    const LibraryReply reply = readLibraryReply(status, body);
    if (reply.failure) {
        emit answerRefused(*reply.failure);
        if (onFailure) {
            onFailure();
        }
        return;
    }
    if (onAnswer) {
        onAnswer(reply.answer, reply.body);
    }
}

// ---- Folders and health ----------------------------------------------------------------

void LibraryRequests::askLibraryRoots() {
    // Records when the question was sent, not when it was answered, so it moves on even if the
    // request fails.
    rootsAskedAt_ = client_.now();
    libraryPost(opNamed("roots"), [this](const QJsonObject&, const QByteArray& body) {
        const std::optional<engine::RootsAnswer> answer = engine::decodeRootsAnswer(body);
        // An answer that does not decode, or has no folder list, leaves the stored folders and
        // their stamp as they were. An empty list is still applied.
        if (answer && answer->roots) {
            applyRoots(*answer->roots);
        }
    });
}

void LibraryRequests::askLibraryHealth() {
    libraryPost(opNamed("health"), [this](const QJsonObject&, const QByteArray& body) {
        std::optional<engine::LibHealth> report = engine::decodeHealthAnswer(body);
        // Leaving here keeps awaitingScanDelta_ set, so the next report that decodes is the one
        // compared with preScan_.
        if (!report) {
            return;
        }
        // Bounded before the comparison, because preScan_ is a copy of health_, which went through
        // the same bounding.
        boundHealth(*report);
        // The first report after a scan ended tells what the scan changed.
        if (awaitingScanDelta_) {
            awaitingScanDelta_ = false;
            if (preScan_) {
                setScanDelta(engine::healthDelta(*preScan_, *report));
            }
            preScan_.reset();
        }
        // Stored after the delta, so whoever reacts to healthChanged already finds the new
        // scanDelta().
        setHealth(report);
    });
}

// scanStarted() must have copied a health report first; without one there is nothing to compare
// and no delta is made. No request goes out here: the comparison waits for the next answer to
// askLibraryHealth().
void LibraryRequests::scanEnded() {
    if (preScan_) {
        awaitingScanDelta_ = true;
    }
}

void LibraryRequests::rescanLibrary(std::optional<qint64> rootId) {
    QVariantMap request = opNamed("scan");
    if (rootId) {
        request.insert(QStringLiteral("root_id"), whole(*rootId));
    }
    // No handlers are needed: a refusal still raises its note through answerRefused.
    libraryPost(request);
}

void LibraryRequests::scanNewFolders() {
    for (const engine::LibNewFolders& entry : wire_.newFolders) {
        QVariantMap request = opNamed("scan");
        // An entry without a folder id sends a plain scan, the same request as rescanAll().
        // Entries with id 3 and with none give one scan of folder 3 and one of everything.
        if (entry.rootId) {
            request.insert(QStringLiteral("root_id"), whole(*entry.rootId));
        }
        libraryPost(request);
    }
}

void LibraryRequests::cancelScan() {
    libraryPost(opNamed("cancel"));
}

// The answer carries the file's row, so it takes the same path as a relabel and also counts as a
// change since the last apply.
void LibraryRequests::clearOverride(qint64 fileId) {
    libraryPost({{QStringLiteral("op"), QStringLiteral("clear_override")},
                 {QStringLiteral("file_id"), whole(fileId)}},
                [this](const QJsonObject&, const QByteArray& body) { takeRowAnswer(body); });
}

// ---- Answers -----------------------------------------------------------------------------

void LibraryRequests::applyRoots(QList<engine::LibRoot> roots) {
    // Taken before boundRoots shortens the list in place. If 12 folders come and 10 are kept,
    // leftOut is 2.
    const qsizetype sent = roots.size();
    boundRoots(roots);
    const qsizetype leftOut = sent - roots.size();
    // Announced on its own, because the kept folders may be the same as before and setRoots would
    // then stay silent.
    if (leftOut != rootsLeftOut_) {
        rootsLeftOut_ = leftOut;
        emit rootsChanged();
    }
    setRoots(roots);
    // Stamped with the engine's counts at the moment the answer arrives, and only after the list
    // is stored, so a new stamp is never paired with the old list.
    setRootsStamp(rootsStampNow());
}

void LibraryRequests::takeRowAnswer(const QByteArray& body) {
    std::optional<engine::RowAnswer> answer = engine::decodeRowAnswer(body);
    if (answer && answer->row) {
        boundRow(*answer->row);
        replaceRow(*answer->row);
        // Counts the change even when the row is not on the page shown. An answer without a row
        // counts nothing.
        setChangedSinceApply(changedSinceApply_ + 1);
    }
}

void LibraryRequests::replaceRow(const engine::LibRow& row) {
    const QList<engine::LibRow>& shown = rows();
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (shown.at(i).id == row.id) {
            // `shown` refers to the model's own list, which this call may change, so the loop ends
            // here whether or not anything changed.
            if (rowsModel_->replaceAt(i, row)) {
                emit rowsChanged();
            }
            return;
        }
    }
}

// ---- Setters ---------------------------------------------------------------------

void LibraryRequests::setWire(const engine::LibraryWire& wire) {
    // Read before wire_ is replaced, since driveMessage() looks at wire_. The message has its own
    // signal, so a block that changes only other values does not announce it again.
    const QString drive = driveMessage();
    if (publishIfChanged(this, wire_, wire, &LibraryRequests::wireChanged)) {
        emit derivedChanged();
        if (driveMessage() != drive) {
            emit driveMessageChanged();
        }
    }
}

void LibraryRequests::setQuality(const std::optional<engine::LibQuality>& quality) {
    // Works on a copy and goes through setWire, so the change is compared and announced like a
    // whole new block.
    engine::LibraryWire next = wire_;
    next.quality = quality;
    setWire(next);
}

void LibraryRequests::setRoots(const QList<engine::LibRoot>& roots) {
    if (rootsModel_->setRoots(roots)) {
        emit rootsChanged();
        emit derivedChanged();
    }
}

void LibraryRequests::setRootsStamp(const std::optional<QList<qint64>>& stamp) {
    if (publishIfChanged(this, rootsStamp_, stamp, &LibraryRequests::rootsStampChanged)) {
        // The counts depend on rootsFresh(), which reads the stamp, so they can change although
        // neither the folders nor the block did.
        emit derivedChanged();
    }
}

void LibraryRequests::setHealth(const std::optional<engine::LibHealth>& health) {
    // No derivedChanged here: the offline and count rules do not read the health report, and
    // thinRoles is announced by healthChanged.
    publishIfChanged(this, health_, health, &LibraryRequests::healthChanged);
}

void LibraryRequests::setScanDelta(const std::optional<engine::LibDelta>& delta) {
    publishIfChanged(this, scanDelta_, delta, &LibraryRequests::scanDeltaChanged);
}

void LibraryRequests::setRows(const QList<engine::LibRow>& rows) {
    if (rowsModel_->setRows(rows)) {
        emit rowsChanged();
    }
}

void LibraryRequests::showPage(const QList<engine::LibRow>& rows) {
    if (rowsModel_->showPage(rows)) {
        emit rowsChanged();
    }
}

void LibraryRequests::setTotal(qint64 total) {
    publishIfChanged(this, total_, total, &LibraryRequests::totalChanged);
}

void LibraryRequests::setLoading(bool loading) {
    publishIfChanged(this, loading_, loading, &LibraryRequests::loadingChanged);
}

void LibraryRequests::setChangedSinceApply(qint64 count) {
    publishIfChanged(this, changedSinceApply_, count, &LibraryRequests::changedSinceApplyChanged);
}

// ---- Computed ----------------------------------------------------------------------

QStringList LibraryRequests::thinRoles() const {
    // The namespace is spelled out because the member of the same name hides the free function.
    // The same holds for the calls below.
    return library::thinRoles(health_);
}

bool LibraryRequests::rootMounted(const engine::LibRoot& root) const {
    return library::rootMounted(root, wire_);
}

QStringList LibraryRequests::offlineFolderPaths() const {
    return library::offlineFolderPaths(roots(), wire_);
}

QStringList LibraryRequests::offlineFolderNames() const {
    return library::offlineFolderNames(roots(), wire_);
}

bool LibraryRequests::rowOffline(const engine::LibRow& row) const {
    // Works out the offline paths anew on each call. For many rows, fetch the paths once and use
    // library::rowOffline.
    return library::rowOffline(row, offlineFolderPaths());
}

QList<qint64> LibraryRequests::rootsStampNow() const {
    return rootsStampOf(wire_);
}

bool LibraryRequests::rootsFresh() const {
    // An empty list never counts as fresh, nor does one without a stamp. With a stamp of 2, 500,
    // 480, a block that reports 510 files makes the list stale until the folders are asked again.
    return !roots().isEmpty() && rootsStamp_ == rootsStampNow();
}

qint64 LibraryRequests::presentFileCount() const {
    return library::presentFileCount(roots(), rootsFresh(), wire_);
}

qint64 LibraryRequests::playableCount() const {
    return library::playableCount(roots(), rootsFresh(), wire_);
}

QVariant LibraryRequests::auditioningValue() const {
    // Without a value the QVariant is invalid, which QML sees as undefined rather than as 0.
    return wire_.auditioning ? QVariant::fromValue(*wire_.auditioning) : QVariant();
}

double LibraryRequests::auditionLevel() const {
    // NaN and infinity become 0; finite values pass through without being clamped to a range.
    return std::isfinite(wire_.auditionLevel) ? wire_.auditionLevel : 0.0;
}

} // namespace library
