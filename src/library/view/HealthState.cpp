#include "HealthState.h"

#include "library/model/HealthRules.h"

namespace library {

HealthState::HealthState(QObject* parent)
    : QObject(parent) {}

void HealthState::setLibrary(LibraryModel* library) {
    if (library_ == library) {
        return;
    }
    if (library_) {
        disconnect(library_, nullptr, this, nullptr);
    }
    library_ = library;
    if (library_) {
        for (auto signal : {&LibraryModel::healthChanged, &LibraryModel::scanDeltaChanged,
                            &LibraryModel::derivedChanged, &LibraryModel::wireChanged,
                            &LibraryModel::rootsChanged}) {
            connect(library_, signal, this, &HealthState::refresh);
        }
    }
    emit libraryChanged();
    refresh();
}

void HealthState::refresh() {
    Shown next;
    if (library_) {
        const std::optional<engine::LibHealth>& health = library_->health();
        next.hasContent = healthHasContent(health);
        next.accessory =
            healthAccessory(health, library_->playableCount(), library_->presentFileCount());
        next.emptyHint = healthEmptyHint(library_->scanning());
        next.sentences = healthSentences(health);
        next.deltaText =
            deltaSentence(health ? health->coverageDelta : std::nullopt, library_->scanDelta());
    } else {
        next.emptyHint = healthEmptyHint(false);
    }
    if (!(next == shown_)) {
        shown_ = next;
        emit changed();
    }
}

} // namespace library
