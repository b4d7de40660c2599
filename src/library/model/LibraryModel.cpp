// The library model's state, its setters and computed values, and the
// Library overlay's own operations (open, close, Esc, the first-run card,
// the library note).

#include "library/model/LibraryModel.h"

#include "engine/model/ChangeOnly.h"
#include "engine/model/EngineClient.h"
#include "library/model/AnswerBounds.h"
#include "library/model/LibraryRules.h"
#include "library/model/LibraryTexts.h"
#include "library/model/MockLibrary.h"
#include "library/model/QualityViews.h"

#include <QDir>
#include <algorithm>
#include <cmath>

namespace library {

using engine::publishIfChanged;

namespace {

constexpr double noteSeconds = 5;

template <class T> QVariant optionalValue(const std::optional<T>& value) {
    return value ? QVariant::fromValue(*value) : QVariant();
}

} // namespace

LibraryModel::LibraryModel(engine::EngineClient& client, QObject* parent)
    : QObject(parent)
    , client_(client)
    , rootsModel_(new LibRootListModel(this))
    , rowsModel_(new LibRowListModel(this)) {
    // The scorer's views follow every value they read.
    for (auto signal : {&LibraryModel::wireChanged, &LibraryModel::qualityStopAskedChanged,
                        &LibraryModel::autoScoreSentChanged, &LibraryModel::qualityNoteChanged}) {
        connect(this, signal, this, &LibraryModel::qualityViewChanged);
    }
    // Rows under an offline folder say so.
    connect(this, &LibraryModel::derivedChanged, this,
            [this] { rowsModel_->setOfflinePaths(offlineFolderPaths()); });
}

// Pending tasks are not cancelled here: the client's time base may already be
// gone; each task holds the model weakly and does nothing without it.
LibraryModel::~LibraryModel() = default;

engine::TimeBase& LibraryModel::time() const {
    return client_.timeBase();
}

double LibraryModel::unixNow() const {
    return unixTime(client_.now());
}

void LibraryModel::installMock(MockLibrary* mock) {
    if (mock != nullptr) {
        mock->setParent(this);
    }
    mock_ = mock;
}

void LibraryModel::start() {
    if (started_) {
        return;
    }
    started_ = true;
    if (mock_) {
        mock_->start();
    }
}

// ---- Setters ---------------------------------------------------------------------

void LibraryModel::setOpen(bool open) {
    publishIfChanged(this, open_, open, &LibraryModel::openChanged);
}

void LibraryModel::setWire(const engine::LibraryWire& wire) {
    if (publishIfChanged(this, wire_, wire, &LibraryModel::wireChanged)) {
        emit derivedChanged();
    }
}

void LibraryModel::setRoots(const QList<engine::LibRoot>& roots) {
    if (rootsModel_->setRoots(roots)) {
        emit rootsChanged();
        emit derivedChanged();
    }
}

void LibraryModel::setHealth(const std::optional<engine::LibHealth>& health) {
    publishIfChanged(this, health_, health, &LibraryModel::healthChanged);
}

void LibraryModel::setRows(const QList<engine::LibRow>& rows) {
    if (rowsModel_->setRows(rows)) {
        emit rowsChanged();
    }
}

void LibraryModel::setTotal(qint64 total) {
    publishIfChanged(this, total_, total, &LibraryModel::totalChanged);
}

void LibraryModel::setFilter(const LibFilter& filter) {
    publishIfChanged(this, filter_, filter, &LibraryModel::filterChanged);
}

void LibraryModel::setLoading(bool loading) {
    publishIfChanged(this, loading_, loading, &LibraryModel::loadingChanged);
}

void LibraryModel::setSelection(const QSet<qint64>& selection) {
    publishIfChanged(this, selection_, selection, &LibraryModel::selectionChanged);
}

void LibraryModel::setSelectedIds(const QVariantList& ids) {
    QSet<qint64> selection;
    for (const QVariant& id : ids) {
        if (const std::optional<qint64> whole = wholeFromQml(id)) {
            selection.insert(*whole);
        }
    }
    setSelection(selection);
}

void LibraryModel::setPickerFor(std::optional<qint64> id) {
    publishIfChanged(this, pickerFor_, id, &LibraryModel::pickerForChanged);
}

void LibraryModel::setPickerForValue(const QVariant& id) {
    setPickerFor(wholeFromQml(id));
}

void LibraryModel::setEdit(const std::optional<LibEdit>& edit) {
    publishIfChanged(this, edit_, edit, &LibraryModel::editChanged);
}

void LibraryModel::beginEdit(qint64 fileId, const QString& field, const QString& text) {
    if (const std::optional<LibEditField> which = libEditFieldFromText(field)) {
        setEdit(LibEdit{fileId, *which, text});
    }
}

void LibraryModel::setEditText(const QString& text) {
    if (edit_ && edit_->text != text) {
        edit_->text = text;
        emit editChanged();
    }
}

void LibraryModel::setAuditionLocal(std::optional<qint64> id) {
    publishIfChanged(this, auditionLocal_, id, &LibraryModel::auditionLocalChanged);
}

void LibraryModel::setRemoveAsk(std::optional<qint64> id) {
    publishIfChanged(this, removeAsk_, id, &LibraryModel::removeAskChanged);
}

void LibraryModel::setChangedSinceApply(qint64 count) {
    publishIfChanged(this, changedSinceApply_, count, &LibraryModel::changedSinceApplyChanged);
}

void LibraryModel::setWelcomeDismissed(bool dismissed) {
    publishIfChanged(this, welcomeDismissed_, dismissed, &LibraryModel::welcomeDismissedChanged);
}

void LibraryModel::setWelcome(WelcomeStage stage) {
    publishIfChanged(this, welcome_, stage, &LibraryModel::welcomeChanged);
}

void LibraryModel::setScanDelta(const std::optional<engine::LibDelta>& delta) {
    publishIfChanged(this, scanDelta_, delta, &LibraryModel::scanDeltaChanged);
}

void LibraryModel::setOfflineDismissed(bool dismissed) {
    publishIfChanged(this, offlineDismissed_, dismissed, &LibraryModel::offlineDismissedChanged);
}

void LibraryModel::setQualityStopAsked(bool asked) {
    publishIfChanged(this, qualityStopAsked_, asked, &LibraryModel::qualityStopAskedChanged);
}

void LibraryModel::setAutoScoreSent(std::optional<bool> sent) {
    publishIfChanged(this, autoScoreSent_, sent, &LibraryModel::autoScoreSentChanged);
}

void LibraryModel::setQualityNote(const std::optional<QString>& note) {
    publishIfChanged(this, qualityNote_, note, &LibraryModel::qualityNoteChanged);
}

void LibraryModel::setRootsStamp(const std::optional<QList<qint64>>& stamp) {
    if (publishIfChanged(this, rootsStamp_, stamp, &LibraryModel::rootsStampChanged)) {
        emit derivedChanged();
    }
}

void LibraryModel::applyRoots(QList<engine::LibRoot> roots) {
    boundRoots(roots);
    setRoots(roots);
    setRootsStamp(rootsStampNow());
}

// ---- Computed ----------------------------------------------------------------------

QStringList LibraryModel::thinRoles() const {
    return library::thinRoles(health_);
}

bool LibraryModel::rootMounted(const engine::LibRoot& root) const {
    return library::rootMounted(root, wire_);
}

QStringList LibraryModel::offlineFolderPaths() const {
    return library::offlineFolderPaths(roots(), wire_);
}

QStringList LibraryModel::offlineFolderNames() const {
    return library::offlineFolderNames(roots(), wire_);
}

bool LibraryModel::rowOffline(const engine::LibRow& row) const {
    return library::rowOffline(row, offlineFolderPaths());
}

QList<qint64> LibraryModel::rootsStampNow() const {
    return rootsStampOf(wire_);
}

bool LibraryModel::rootsFresh() const {
    return !roots().isEmpty() && rootsStamp_ == rootsStampNow();
}

qint64 LibraryModel::presentFileCount() const {
    return library::presentFileCount(roots(), rootsFresh(), wire_);
}

qint64 LibraryModel::playableCount() const {
    return library::playableCount(roots(), rootsFresh(), wire_);
}

// ---- The Library overlay ----------------------------------------------------------

void LibraryModel::openLibrary() {
    if (!panelAvailable_) {
        return;
    }
    if (hooks_.closeSummon) {
        hooks_.closeSummon();
    }
    setOpen(true);
    askLibraryRoots();
    askLibraryHealth();
    browseLibrary();
}

void LibraryModel::closeLibrary() {
    setOpen(false);
    setPickerFor(std::nullopt);
    setRemoveAsk(std::nullopt);
    setEdit(std::nullopt);
    if (welcome_ == WelcomeStage::Ready) {
        setWelcome(WelcomeStage::Done);
    }
}

void LibraryModel::toggleLibrary() {
    if (open_) {
        closeLibrary();
    } else {
        openLibrary();
    }
}

void LibraryModel::libraryEscape() {
    if (edit_) {
        setEdit(std::nullopt);
    } else if (pickerFor_) {
        setPickerFor(std::nullopt);
    } else if (!selection_.isEmpty()) {
        setSelection({});
    } else {
        closeLibrary();
    }
}

void LibraryModel::finishWelcome(int keyIndex) {
    setWelcome(WelcomeStage::Done);
    closeLibrary();
    if (keyIndex >= 0 && keyIndex <= 7 && hooks_.press) {
        hooks_.press(keyIndex);
    }
}

void LibraryModel::setLibraryNote(const QString& text) {
    publishIfChanged(this, note_, std::optional<QString>(text), &LibraryModel::noteChanged);
    if (noteTask_) {
        time().cancel(*noteTask_);
    }
    noteTask_ = time().schedule(noteSeconds, *this, [self = QPointer(this), text] {
        if (self && self->note_ == text) {
            self->noteTask_.reset();
            self->note_.reset();
            emit self->noteChanged();
        }
    });
}

// ---- QML forms -----------------------------------------------------------------------

QVariantList LibraryModel::selectionValue() const {
    QList<qint64> ids(selection_.cbegin(), selection_.cend());
    std::sort(ids.begin(), ids.end());
    QVariantList out;
    for (const qint64 id : ids) {
        out << QVariant::fromValue(id);
    }
    return out;
}

QVariant LibraryModel::pickerForValue() const {
    return optionalValue(pickerFor_);
}

QVariant LibraryModel::auditionLocalValue() const {
    return optionalValue(auditionLocal_);
}

QVariant LibraryModel::auditioningValue() const {
    return optionalValue(wire_.auditioning);
}

QVariant LibraryModel::removeAskValue() const {
    return optionalValue(removeAsk_);
}

QVariant LibraryModel::filterRootIdValue() const {
    return optionalValue(filter_.rootId);
}

QVariant LibraryModel::autoScoreSentValue() const {
    return optionalValue(autoScoreSent_);
}

QVariantMap LibraryModel::qualityLineValue() const {
    if (!wire_.quality) {
        return {};
    }
    return qualityLineView(*wire_.quality, qualityStopAsked_, scanning()).toVariantMap();
}

QVariantMap LibraryModel::qualityPrefsValue() const {
    return qualityPrefsView(wire_.quality, autoScoreSent_, qualityNote_, QDir::homePath())
        .toVariantMap();
}

} // namespace library
