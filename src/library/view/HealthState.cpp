/*
 * Keeps a snapshot of the library's health texts, rebuilt through the health rules when a relevant
 * request signal arrives. Setting a library moves the connections over and then refreshes, and a
 * null library gives the default snapshot with a resting hint.
 */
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
        disconnect(&library_->requests(), nullptr, this, nullptr);
    }
    library_ = library;
    if (library_) {
        for (auto signal : {&LibraryRequests::healthChanged, &LibraryRequests::scanDeltaChanged,
                            &LibraryRequests::derivedChanged, &LibraryRequests::wireChanged,
                            &LibraryRequests::rootsChanged}) {
            connect(&library_->requests(), signal, this, &HealthState::refresh);
        }
    }
    // Sent before the refresh, so listeners to it still see the old texts.
    emit libraryChanged();
    refresh();
}

void HealthState::refresh() {
    Shown next;
    if (library_) {
        const std::optional<engine::LibHealth>& health = library_->requests().health();
        next.hasContent = healthHasContent(health);
        next.accessory = healthAccessory(health, library_->requests().playableCount(),
                                         library_->requests().presentFileCount());
        next.emptyHint = healthEmptyHint(library_->requests().scanning());
        next.sentences = healthSentences(health);
        // Without a health report the coverage delta is passed as absent, but the scan delta is
        // still handed over.
        next.deltaText = deltaSentence(health ? health->coverageDelta : std::nullopt,
                                       library_->requests().scanDelta());
    } else {
        next.emptyHint = healthEmptyHint(false);
    }
    // Signals that leave the texts as they were cause no notification.
    if (!(next == shown_)) {
        shown_ = next;
        emit changed();
    }
}

} // namespace library
