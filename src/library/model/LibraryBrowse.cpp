// The browser's gestures on the library model: every filter control, the
// column titles, a heat-grid cell, the start of a key or tempo edit and the
// batch relabel. Each goes through the one filter change rule or the model's
// own operations.

#include "library/model/BrowseRules.h"
#include "library/model/HealthRules.h"
#include "library/model/LibraryModel.h"
#include "library/model/LibraryRules.h"

namespace library {

namespace {

// A text from QML; null, undefined and the empty text are none.
std::optional<QString> textFrom(const QVariant& value) {
    // Nothing is trimmed here: a text of one space is still a value and becomes a filter.
    if (!value.isValid() || value.isNull()) {
        return std::nullopt;
    }
    const QString text = value.toString();
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

} // namespace

// filterChange weighs the stored filter against the wanted one and gives back what to store, or
// nothing when there is no change. Its result is stored rather than `next`, because the page may
// have been put back to 0 in it. browseLibrary takes no filter, so the panel has to hold the new
// one before it is called.
bool LibraryModel::changeFilter(const LibFilter& next) {
    const std::optional<LibFilter> stored = filterChange(panel_->filter(), next);
    if (!stored) {
        return false;
    }
    panel_->setFilter(*stored);
    browseLibrary();
    return true;
}

void LibraryModel::setSearchText(const QString& q) {
    // Each setter starts from a copy of the stored filter, so the fields it does not touch keep
    // their values.
    LibFilter next = panel_->filter();
    next.q = q;
    changeFilter(next);
}

void LibraryModel::setRoleFilter(const QVariant& role) {
    LibFilter next = panel_->filter();
    next.role = textFrom(role);
    changeFilter(next);
}

void LibraryModel::setKeyFilter(const QVariant& key) {
    LibFilter next = panel_->filter();
    next.key = textFrom(key);
    changeFilter(next);
}

void LibraryModel::setUsableFilter(const QVariant& usable) {
    LibFilter next = panel_->filter();
    // Only a real boolean counts: the number 1 or the text "true" removes the filter instead of
    // being converted. False is a filter of its own, different from none.
    next.usable = usable.isValid() && !usable.isNull() && usable.typeId() == QMetaType::Bool
                      ? std::optional<bool>(usable.toBool())
                      : std::nullopt;
    changeFilter(next);
}

void LibraryModel::setRootFilter(const QVariant& rootId) {
    LibFilter next = panel_->filter();
    next.rootId = wholeFromQml(rootId);
    changeFilter(next);
}

// The conditional picks one bound as the target of the assignment; the other keeps its value.
void LibraryModel::setTempoBound(bool upper, const QString& text) {
    LibFilter next = panel_->filter();
    (upper ? next.bpmHi : next.bpmLo) = parseTempoBound(text);
    changeFilter(next);
}

// Starting from a default LibFilter drops every field at once; the sort has to be copied over by
// hand to survive.
void LibraryModel::clearFilters() {
    LibFilter next;
    next.sort = panel_->filter().sort;
    next.page = 0;
    changeFilter(next);
}

// Does not go through changeFilter, so it sets page 0 and compares with the stored filter itself.
// A changed sort on page 3 therefore starts again from page 0.
void LibraryModel::toggleSort(const QString& key) {
    LibFilter next = panel_->filter();
    next.sort = toggledSort(panel_->filter().sort, key);
    next.page = 0;
    if (next != panel_->filter()) {
        panel_->setFilter(next);
        browseLibrary();
    }
}

// cellFilter builds the complete filter from the stored one; when that equals what is stored, no
// request goes out.
void LibraryModel::browseCell(const QString& role, const QString& band) {
    const LibFilter next = cellFilter(panel_->filter(), role, band);
    if (next != panel_->filter()) {
        panel_->setFilter(next);
        browseLibrary();
    }
}

void LibraryModel::beginCellEdit(qint64 fileId, const QString& field) {
    // An unknown field name returns before anything is touched, so an open picker or edit stays as
    // it is.
    const std::optional<LibEditField> which = libEditFieldFromText(field);
    if (!which) {
        return;
    }
    QString text;
    // Only the rows of the shown page are searched; for a file that is not among them the edit
    // opens with an empty text.
    for (const engine::LibRow& row : requests_->rows()) {
        if (row.id == fileId) {
            text = editStartText(row, *which);
            break;
        }
    }
    if (panel_->pickerFor()) {
        panel_->setPickerFor(std::nullopt);
    }
    panel_->setEdit(LibEdit{fileId, *which, text});
}

void LibraryModel::relabelSelection(const QString& role) {
    const QSet<qint64>& selection = panel_->selection();
    // `selection` refers to the panel's own set, which is emptied below, so the ids are copied out
    // first. Their order is that of a hash set, not the order of ticking.
    const QList<qint64> ids(selection.cbegin(), selection.cend());
    relabelFiles(ids, QVariantMap{{QStringLiteral("role"), role}});
    panel_->setSelection({});
}

} // namespace library
