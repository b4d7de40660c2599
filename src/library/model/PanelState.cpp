/*
 * Holds the Library panel's passing state and tells QML when a part of it changes. Most setters
 * hand the old and new value to publishIfChanged together with the signal to send; the Value
 * methods give QML the same state as variants. The audition, the removal arming and the note also
 * schedule their own clearing on the client's time base. Two guards protect a newer value from an
 * older clear: the pending task is cancelled when a new one is made, and a task that does run
 * first checks that its value is still the current one.
 */
#include "library/model/PanelState.h"

#include "engine/model/ChangeOnly.h"
#include "engine/model/EngineClient.h"
#include "library/model/LibraryRules.h"

#include <QPointer>
#include <algorithm>

namespace library {

using engine::publishIfChanged;

namespace {

constexpr double noteSeconds = 5;
constexpr double removeArmSeconds = 3;

// An unset value becomes an invalid QVariant instead of 0 or an empty text, so QML can tell "none"
// from a real value.
template <class T> QVariant optionalValue(const std::optional<T>& value) {
    return value ? QVariant::fromValue(*value) : QVariant();
}

} // namespace

PanelState::PanelState(engine::EngineClient& client, QObject* parent)
    : QObject(parent)
    , client_(client) {}

// Pending tasks are not cancelled here: the client's time base may already be
// gone; each task holds the panel weakly and does nothing without it.
PanelState::~PanelState() = default;

engine::TimeBase& PanelState::time() const {
    return client_.timeBase();
}

void PanelState::setOpen(bool open) {
    publishIfChanged(this, open_, open, &PanelState::openChanged);
}

void PanelState::setFilter(const LibFilter& filter) {
    publishIfChanged(this, filter_, filter, &PanelState::filterChanged);
}

void PanelState::setSelection(const QSet<qint64>& selection) {
    publishIfChanged(this, selection_, selection, &PanelState::selectionChanged);
}

// Replaces the ticks instead of adding to them. Entries that wholeFromQml cannot read are skipped,
// and repeated ids count once.
void PanelState::setSelectedIds(const QVariantList& ids) {
    QSet<qint64> selection;
    for (const QVariant& id : ids) {
        if (const std::optional<qint64> whole = wholeFromQml(id)) {
            selection.insert(*whole);
        }
    }
    setSelection(selection);
}

void PanelState::toggleSelected(qint64 fileId) {
    // Changes a copy, because setSelection has to see the old set next to the new one; after an
    // edit in place the two would be equal and no signal would go out.
    QSet<qint64> next = selection_;
    if (next.contains(fileId)) {
        next.remove(fileId);
    } else {
        next.insert(fileId);
    }
    setSelection(next);
}

void PanelState::setPickerFor(std::optional<qint64> id) {
    publishIfChanged(this, pickerFor_, id, &PanelState::pickerForChanged);
}

// A value that is not a whole number closes the picker.
void PanelState::setPickerForValue(const QVariant& id) {
    setPickerFor(wholeFromQml(id));
}

// The same row again closes the picker, another row moves it there. An open edit is dropped in
// either case, whichever row it belongs to.
void PanelState::togglePicker(qint64 fileId) {
    setPickerFor(pickerFor_ == fileId ? std::nullopt : std::optional<qint64>(fileId));
    setEdit(std::nullopt);
}

void PanelState::setEdit(const std::optional<LibEdit>& edit) {
    publishIfChanged(this, edit_, edit, &PanelState::editChanged);
}

// Replaces an edit that is already open, without storing its text. An unknown field name leaves
// the current edit alone.
void PanelState::beginEdit(qint64 fileId, const QString& field, const QString& text) {
    if (const std::optional<LibEditField> which = libEditFieldFromText(field)) {
        setEdit(LibEdit{fileId, *which, text});
    }
}

// Text that arrives after the edit was closed is ignored. The text is changed in place, so the
// comparison and the signal are done by hand here.
void PanelState::setEditText(const QString& text) {
    if (edit_ && edit_->text != text) {
        edit_->text = text;
        emit editChanged();
    }
}

// Undoes one layer per call: with an edit, a picker and ticks all present, three calls return true
// and the fourth returns false.
bool PanelState::stepBack() {
    if (edit_) {
        setEdit(std::nullopt);
    } else if (pickerFor_) {
        setPickerFor(std::nullopt);
    } else if (!selection_.isEmpty()) {
        setSelection({});
    } else {
        return false;
    }
    return true;
}

void PanelState::setAuditionLocal(std::optional<qint64> id) {
    publishIfChanged(this, auditionLocal_, id, &PanelState::auditionLocalChanged);
}

void PanelState::showAudition(qint64 id, double seconds) {
    setAuditionLocal(id);
    // The id check in the task cannot tell two showings of the same file apart, so the older task
    // must go. Showing file 7 for 4 s and again 3 s later ends at 7 s; without the cancel it would
    // end at 4 s.
    if (auditionTask_) {
        time().cancel(*auditionTask_);
    }
    // The weak pointer covers a panel destroyed before the task runs, since the destructor cancels
    // nothing. If setAuditionLocal has put another id in place meanwhile, the task leaves it
    // alone.
    auditionTask_ = time().schedule(seconds, *this, [self = QPointer(this), id] {
        if (self && self->auditionLocal_ == id) {
            self->auditionTask_.reset();
            self->setAuditionLocal(std::nullopt);
        }
    });
}

void PanelState::setRemoveAsk(std::optional<qint64> id) {
    publishIfChanged(this, removeAsk_, id, &PanelState::removeAskChanged);
}

// Arming the same folder again starts the 3 s anew, as the earlier clear is cancelled first.
void PanelState::armRemoval(qint64 id) {
    if (removeTask_) {
        time().cancel(*removeTask_);
    }
    setRemoveAsk(id);
    removeTask_ = time().schedule(removeArmSeconds, *this, [self = QPointer(this), id] {
        if (self && self->removeAsk_ == id) {
            self->removeTask_.reset();
            self->setRemoveAsk(std::nullopt);
        }
    });
}

void PanelState::disarmRemoval() {
    if (removeTask_) {
        time().cancel(*removeTask_);
        removeTask_.reset();
    }
    setRemoveAsk(std::nullopt);
}

// Repeating the current text sends no signal but still restarts the 5 s.
void PanelState::setLibraryNote(const QString& text) {
    publishIfChanged(this, note_, std::optional<QString>(text), &PanelState::noteChanged);
    if (noteTask_) {
        time().cancel(*noteTask_);
    }
    noteTask_ = time().schedule(noteSeconds, *this, [self = QPointer(this), text] {
        if (self && self->note_ == text) {
            self->noteTask_.reset();
            // Cleared directly, because setLibraryNote can only set a text and would schedule yet
            // another clear.
            self->note_.reset();
            emit self->noteChanged();
        }
    });
}

// A QSet has no fixed order; sorting gives QML the same list for the same ticks.
QVariantList PanelState::selectionValue() const {
    QList<qint64> ids(selection_.cbegin(), selection_.cend());
    std::sort(ids.begin(), ids.end());
    QVariantList out;
    for (const qint64 id : ids) {
        out << QVariant::fromValue(id);
    }
    return out;
}

QVariant PanelState::pickerForValue() const {
    return optionalValue(pickerFor_);
}

QString PanelState::editField() const {
    return edit_ ? libEditFieldText(edit_->field) : QString();
}

QVariant PanelState::auditionLocalValue() const {
    return optionalValue(auditionLocal_);
}

QVariant PanelState::removeAskValue() const {
    return optionalValue(removeAsk_);
}

QVariant PanelState::filterRootIdValue() const {
    return optionalValue(filter_.rootId);
}

// Unset fields keep their entry, with an invalid value. The names are camelCase for QML and differ
// from the bpm_lo and bpm_hi that a browse request uses.
QVariantMap PanelState::filterValue() const {
    return {{QStringLiteral("q"), filter_.q},
            {QStringLiteral("role"), optionalValue(filter_.role)},
            {QStringLiteral("bpmLo"), optionalValue(filter_.bpmLo)},
            {QStringLiteral("bpmHi"), optionalValue(filter_.bpmHi)},
            {QStringLiteral("key"), optionalValue(filter_.key)},
            {QStringLiteral("usable"), optionalValue(filter_.usable)},
            {QStringLiteral("rootId"), optionalValue(filter_.rootId)},
            {QStringLiteral("sort"), filter_.sort},
            {QStringLiteral("page"), QVariant::fromValue(filter_.page)}};
}

} // namespace library
