// The browser's gestures on the library model: every filter control, the
// column titles, a heat-grid cell, the ticks, the role picker, the start of
// a key or tempo edit and the batch relabel. Each goes through the one filter
// change rule or the model's own operations.

#include "library/model/BrowseRules.h"
#include "library/model/HealthRules.h"
#include "library/model/LibraryModel.h"
#include "library/model/LibraryRules.h"

#include <cmath>

namespace library {

namespace {

// A text from QML; null, undefined and the empty text are none.
std::optional<QString> textFrom(const QVariant& value) {
    if (!value.isValid() || value.isNull()) {
        return std::nullopt;
    }
    const QString text = value.toString();
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

template <class T> QVariant optionalValue(const std::optional<T>& value) {
    return value ? QVariant::fromValue(*value) : QVariant();
}

} // namespace

bool LibraryModel::changeFilter(const LibFilter& next) {
    const std::optional<LibFilter> stored = filterChange(filter_, next);
    if (!stored) {
        return false;
    }
    setFilter(*stored);
    browseLibrary();
    return true;
}

void LibraryModel::setSearchText(const QString& q) {
    LibFilter next = filter_;
    next.q = q;
    changeFilter(next);
}

void LibraryModel::setRoleFilter(const QVariant& role) {
    LibFilter next = filter_;
    next.role = textFrom(role);
    changeFilter(next);
}

void LibraryModel::setKeyFilter(const QVariant& key) {
    LibFilter next = filter_;
    next.key = textFrom(key);
    changeFilter(next);
}

void LibraryModel::setUsableFilter(const QVariant& usable) {
    LibFilter next = filter_;
    next.usable = usable.isValid() && !usable.isNull() && usable.typeId() == QMetaType::Bool
                      ? std::optional<bool>(usable.toBool())
                      : std::nullopt;
    changeFilter(next);
}

void LibraryModel::setRootFilter(const QVariant& rootId) {
    LibFilter next = filter_;
    next.rootId = wholeFromQml(rootId);
    changeFilter(next);
}

void LibraryModel::setTempoBound(bool upper, const QString& text) {
    LibFilter next = filter_;
    (upper ? next.bpmHi : next.bpmLo) = parseTempoBound(text);
    changeFilter(next);
}

void LibraryModel::clearFilters() {
    LibFilter next;
    next.sort = filter_.sort;
    next.page = 0;
    changeFilter(next);
}

void LibraryModel::toggleSort(const QString& key) {
    LibFilter next = filter_;
    next.sort = toggledSort(filter_.sort, key);
    next.page = 0;
    if (next != filter_) {
        setFilter(next);
        browseLibrary();
    }
}

void LibraryModel::browseCell(const QString& role, const QString& band) {
    const LibFilter next = cellFilter(filter_, role, band);
    if (next != filter_) {
        setFilter(next);
        browseLibrary();
    }
}

void LibraryModel::toggleSelected(qint64 fileId) {
    QSet<qint64> next = selection_;
    if (next.contains(fileId)) {
        next.remove(fileId);
    } else {
        next.insert(fileId);
    }
    setSelection(next);
}

void LibraryModel::togglePicker(qint64 fileId) {
    setPickerFor(pickerFor_ == fileId ? std::nullopt : std::optional<qint64>(fileId));
    setEdit(std::nullopt);
}

void LibraryModel::beginCellEdit(qint64 fileId, const QString& field) {
    const std::optional<LibEditField> which = libEditFieldFromText(field);
    if (!which) {
        return;
    }
    QString text;
    for (const engine::LibRow& row : rows()) {
        if (row.id == fileId) {
            text = editStartText(row, *which);
            break;
        }
    }
    if (pickerFor_) {
        setPickerFor(std::nullopt);
    }
    setEdit(LibEdit{fileId, *which, text});
}

void LibraryModel::relabelSelection(const QString& role) {
    const QList<qint64> ids(selection_.cbegin(), selection_.cend());
    relabelFiles(ids, QVariantMap{{QStringLiteral("role"), role}});
    setSelection({});
}

QVariantMap LibraryModel::filterValue() const {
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

double LibraryModel::auditionLevel() const {
    return std::isfinite(wire_.auditionLevel) ? wire_.auditionLevel : 0.0;
}

QVariantMap LibraryModel::editValue() const {
    if (!edit_) {
        return {};
    }
    return {{QStringLiteral("id"), QVariant::fromValue(edit_->id)},
            {QStringLiteral("field"), libEditFieldText(edit_->field)},
            {QStringLiteral("text"), edit_->text}};
}

} // namespace library
