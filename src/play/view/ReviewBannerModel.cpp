/*
 * Gathers what the client and the listening-back object report into one face, which the QML
 * properties read. Their signals, the timer and the setters all end in refresh, which builds the
 * face anew and signals only when it differs from the last one. The timer is there for what moves
 * with time and no signal announces, and runs only while the banner is active and there is a
 * client.
 */
#include "play/view/ReviewBannerModel.h"

namespace play {

ReviewBannerModel::ReviewBannerModel(QObject* parent)
    : QObject(parent) {
    // About 30 ticks a second. The timer is only set up here; updateTimeline starts and stops it.
    timer_.setInterval(33);
    connect(&timer_, &QTimer::timeout, this, &ReviewBannerModel::refresh);
    refresh();
}

void ReviewBannerModel::setClient(engine::EngineClient* client) {
    if (client_ != client) {
        client_ = client;
        emit clientChanged();
        rewire();
    }
}

void ReviewBannerModel::setReview(songmap::ListeningBack* review) {
    if (review_ != review) {
        review_ = review;
        emit reviewChanged();
        rewire();
    }
}

void ReviewBannerModel::setActive(bool active) {
    if (active_ != active) {
        active_ = active;
        emit activeChanged();
        // Refreshed before the timer starts, so a banner coming on screen need not wait 33 ms for
        // its first current face.
        refresh();
        updateTimeline();
    }
}

void ReviewBannerModel::rewire() {
    // The old links go first, or a replaced source would still cause refreshes. A link whose
    // source has been destroyed simply fails to disconnect.
    for (const QMetaObject::Connection& c : std::as_const(connections_)) {
        disconnect(c);
    }
    connections_.clear();
    const auto follow = [this] { refresh(); };
    if (client_) {
        using C = engine::EngineClient;
        // The list needs one common pointer type, so a signal with other parameters cannot join it
        // and needs a connect of its own.
        for (auto signal : {&C::songCompleteChanged, &C::transportChanged, &C::mapChanged}) {
            connections_ << connect(client_, signal, this, follow);
        }
    }
    if (review_) {
        using R = songmap::ListeningBack;
        for (auto signal :
             {&R::reviewChanged, &R::reviewReturningChanged, &R::reviewReturnDueChanged,
              &R::reviewReturnLabelChanged, &R::liveNoteAtChanged}) {
            connections_ << connect(review_, signal, this, follow);
        }
    }
    refresh();
    updateTimeline();
}

void ReviewBannerModel::refresh() {
    ReviewBannerInputs in;
    if (client_) {
        in.t = client_->now();
        in.songComplete = client_->songComplete();
        in.songBars = client_->map().songBars;
        in.transport = client_->transport();
        in.barPosition = client_->clock().barPosition(in.t);
    }
    if (review_) {
        const songmap::ReviewUI& ui = review_->review();
        if (!ui.active && !review_->reviewReturning()) {
            // Neither listening nor returning: the banner is leaving (or
            // gone) and fades out with the face it had.
            return;
        }
        in.frontier = ui.frontier;
        in.atFrontier = ui.atFrontier;
        in.returning = review_->reviewReturning();
        in.returnDue = review_->reviewReturnDue();
        in.returnLabel = review_->reviewReturnLabel();
        in.liveNoteAt = review_->liveNoteAt();
    }
    const ReviewBannerFace face = reviewBannerFace(in);
    // Most ticks may change nothing visible; comparing whole faces keeps QML from reading all the
    // properties again for them.
    if (!(face == face_)) {
        face_ = face;
        emit faceChanged();
    }
}

void ReviewBannerModel::updateTimeline() {
    const bool run = active_ && client_;
    // `ticking` reads the timer itself, so the signal comes after the switch and only when the
    // timer really starts or stops.
    if (run != timer_.isActive()) {
        if (run) {
            timer_.start();
        } else {
            timer_.stop();
        }
        emit tickingChanged();
    }
}

void ReviewBannerModel::exitReview() {
    if (review_) {
        review_->exitReview();
    }
}

} // namespace play
