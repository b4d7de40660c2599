/*
 * Derives display values from the library's panel and requests, and holds the filter bar's
 * editable texts. On the display side, model signals lead to one refresh, which rebuilds a whole
 * snapshot and announces it if it differs from the last. On the editing side, typed text flows
 * towards the model through a delayed or explicit commit, and tempo bounds flow back when they
 * change. Both classes hold the library weakly and accept null, and both drop their old
 * connections before switching to another library.
 */
#include "BrowserState.h"

#include "engine/model/EngineClient.h"
#include "library/model/BrowseRules.h"
#include "library/model/SearchDebounce.h"

namespace library {

namespace {

// An absent bound gives an empty field, whereas a bound of 0 gives the text 0.
QString boundText(std::optional<qint64> bound) {
    return bound ? QString::number(*bound) : QString();
}

} // namespace

BrowserState::BrowserState(QObject* parent)
    : QObject(parent) {
    // Fills in the texts for an empty filter, so the properties are meaningful before a library is
    // set.
    refresh();
}

void BrowserState::setLibrary(LibraryModel* library) {
    if (library_ == library) {
        return;
    }
    // The pointer is null here if the old library was destroyed, and Qt has then already dropped
    // the connections of its destroyed objects.
    if (library_) {
        disconnect(&library_->panel(), nullptr, this, nullptr);
        disconnect(&library_->requests(), nullptr, this, nullptr);
    }
    library_ = library;
    if (library_) {
        for (auto signal : {&PanelState::filterChanged, &PanelState::selectionChanged}) {
            connect(&library_->panel(), signal, this, &BrowserState::refresh);
        }
        for (auto signal :
             {&LibraryRequests::totalChanged, &LibraryRequests::loadingChanged,
              &LibraryRequests::rowsChanged, &LibraryRequests::rootsChanged,
              &LibraryRequests::wireChanged, &LibraryRequests::changedSinceApplyChanged}) {
            connect(&library_->requests(), signal, this, &BrowserState::refresh);
        }
    }
    // Listeners to this signal still read the previous library's snapshot, because the refresh
    // comes after it.
    emit libraryChanged();
    refresh();
}

bool BrowserState::sortActive(const QString& key) const {
    return library::sortActive(shown_.sort, key);
}

bool BrowserState::sortDescending() const {
    return library::sortDescending(shown_.sort);
}

QStringList BrowserState::roles() {
    return libraryRoles();
}

QStringList BrowserState::minorKeys() {
    return keyMenuMinors();
}

QStringList BrowserState::majorKeys() {
    return keyMenuMajors();
}

// Works from a default filter and a total of 0 when there is no library, so the same rules yield
// the texts in both cases.
void BrowserState::refresh() {
    Shown next;
    const LibFilter filter = library_ ? library_->panel().filter() : LibFilter();
    const qint64 total = library_ ? library_->requests().total() : 0;
    next.rangeText = library::rangeText(total, filter.page);
    next.canBack = canPageBack(filter);
    next.canForward = canPageForward(filter, total);
    next.filtersClear = library::filtersClear(filter);
    next.roleTitle = roleMenuTitle(filter.role);
    next.roleFilter = filter.role.value_or(QString());
    next.keyTitle = keyMenuTitle(filter.key);
    next.keyActive = filter.key.has_value();
    next.readinessTitle = library::readinessTitle(filter.usable);
    next.readinessActive = filter.usable.has_value();
    // An unset optional does not equal false, so pink needs an explicit usable == false; an unset
    // filter stays plain.
    next.readinessPink = filter.usable == false;
    next.tempoActive = filter.bpmLo.has_value() || filter.bpmHi.has_value();
    next.sort = filter.sort;
    next.folderActive = filter.rootId.has_value();
    if (library_) {
        next.hasRoots = !library_->requests().roots().isEmpty();
        // The count in the wire status is enough to report folders while the list of roots is
        // still empty.
        next.hasFolders = next.hasRoots || library_->requests().wire().nRoots > 0;
        next.folderTitle = library::folderTitle(library_->requests().roots(), filter.rootId);
        QVariantList folders;
        folders.reserve(library_->requests().roots().size());
        for (const engine::LibRoot& root : library_->requests().roots()) {
            folders << QVariantMap{{QStringLiteral("text"), root.displayName()},
                                   {QStringLiteral("value"), QVariant::fromValue(root.id)}};
        }
        // Compared apart from the snapshot so that unchanged entries send no signal. This signal
        // goes out before shown_ is replaced, so its listeners still read the old texts.
        if (folders != folders_) {
            folders_ = std::move(folders);
            emit foldersChanged();
        }
        next.emptyText =
            browseEmptyText(library_->requests().rows().isEmpty(), library_->requests().loading(),
                            next.hasFolders, next.filtersClear);
        const auto selected = static_cast<qint64>(library_->panel().selection().size());
        const qint64 changes = library_->requests().changedSinceApply();
        next.selecting = selected > 0;
        // With nothing selected and 3 saved changes the batch bar shows, but selecting stays
        // false.
        next.batchShown = selected > 0 || changes > 0;
        next.selectionLine = library::selectionLine(selected);
        next.savedSentence = savedChangesSentence(changes);
        next.applyShown = changes >= 1;
    } else {
        next.folderTitle = library::folderTitle({}, filter.rootId);
        if (!folders_.isEmpty()) {
            folders_.clear();
            emit foldersChanged();
        }
    }
    // The defaulted comparison covers every field of Shown, so a field added there takes part
    // without a change here.
    if (!(next == shown_)) {
        shown_ = next;
        emit changed();
    }
}

// ---- The filter bar's texts -------------------------------------------------------------

FilterBarState::FilterBarState(QObject* parent)
    : QObject(parent) {}

FilterBarState::~FilterBarState() = default;

void FilterBarState::setLibrary(LibraryModel* library) {
    if (library_ == library) {
        return;
    }
    if (library_) {
        disconnect(&library_->panel(), nullptr, this, nullptr);
    }
    // Deleting the debounce ends its pending waits, so text typed for the old library is not
    // committed to the new one by a late wait.
    delete debounce_;
    debounce_ = nullptr;
    library_ = library;
    if (library_) {
        connect(&library_->panel(), &PanelState::filterChanged, this,
                &FilterBarState::followBounds);
        debounce_ = new SearchDebounce(
            library_->client().timeBase(), [this] { return q_; },
            [this](const QString& text) {
                // The debounce belongs to this object, not to the library, so the library pointer
                // is tested again when the wait ends.
                if (library_) {
                    library_->setSearchText(text);
                }
            },
            this);
        // Records the bounds without touching the texts; load() is what copies them into the
        // fields.
        lastLo_ = library_->panel().filter().bpmLo;
        lastHi_ = library_->panel().filter().bpmHi;
    }
    emit libraryChanged();
}

void FilterBarState::setQ(const QString& q) {
    // Setting the same text again neither signals nor starts another wait.
    if (q_ == q) {
        return;
    }
    q_ = q;
    emit qChanged();
    if (debounce_) {
        debounce_->changed(q_);
    }
}

void FilterBarState::setLo(const QString& lo) {
    if (lo_ != lo) {
        lo_ = lo;
        emit loChanged();
    }
}

void FilterBarState::setHi(const QString& hi) {
    if (hi_ != hi) {
        hi_ = hi;
        emit hiChanged();
    }
}

void FilterBarState::load() {
    if (!library_) {
        return;
    }
    const LibFilter& filter = library_->panel().filter();
    // The remembered bounds are updated along with the texts, so followBounds later reacts just to
    // changes made after this load.
    lastLo_ = filter.bpmLo;
    lastHi_ = filter.bpmHi;
    if (q_ != filter.q) {
        // Loading is not typing: no delayed commit.
        q_ = filter.q;
        emit qChanged();
    }
    setLo(boundText(filter.bpmLo));
    setHi(boundText(filter.bpmHi));
}

void FilterBarState::followBounds() {
    if (!library_) {
        return;
    }
    const LibFilter& filter = library_->panel().filter();
    // Compares with the last bound seen, not with the text. If 12 is half typed and another filter
    // changes, the bound is the same as before and the 12 survives.
    if (filter.bpmLo != lastLo_) {
        lastLo_ = filter.bpmLo;
        setLo(boundText(filter.bpmLo));
    }
    if (filter.bpmHi != lastHi_) {
        lastHi_ = filter.bpmHi;
        setHi(boundText(filter.bpmHi));
    }
}

// Commits at once but leaves a pending wait running, so the same text may be committed again when
// that wait ends.
void FilterBarState::commitSearch() {
    if (library_) {
        library_->setSearchText(q_);
    }
}

void FilterBarState::commitLo() {
    // The flag picks the bound: false for the low one, true for the high one.
    if (library_) {
        library_->setTempoBound(false, lo_);
    }
}

void FilterBarState::commitHi() {
    if (library_) {
        library_->setTempoBound(true, hi_);
    }
}

void FilterBarState::clearAll() {
    if (!library_) {
        return;
    }
    setQ(QString());
    // The bounds are emptied here because followBounds would leave typed but uncommitted text
    // alone when the filter's bound did not change.
    setLo(QString());
    setHi(QString());
    library_->clearFilters();
}

} // namespace library
