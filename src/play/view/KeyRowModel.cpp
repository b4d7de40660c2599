/*
 * Turns the state of the engine client and of listening back into the values the key row shows,
 * and passes the row's actions back to them. Replacing the client or the review runs rewire, which
 * moves the signal connections over and reads everything afresh. From then on their signals lead
 * to refresh or refreshHits, which rebuild the values and announce only real differences. The
 * actions change nothing here: the row follows once the objects they call signal a change. Each of
 * the three objects may be null, which yields empty keys or an action that does nothing.
 */
#include "play/view/KeyRowModel.h"

#include "play/model/KeyTexts.h"
#include "ui/LaneColors.h"

#include <QVariantMap>

namespace play {

KeyRowModel::KeyRowModel(QObject* parent)
    : QObject(parent) {
    // Fills the key list before any client is set, so the row has its full number of empty keys
    // from the start.
    refresh();
}

void KeyRowModel::setClient(engine::EngineClient* client) {
    if (client_ != client) {
        client_ = client;
        // Goes out before rewire, so a handler of clientChanged still sees the keys of the
        // previous client; keysChanged follows if they differ.
        emit clientChanged();
        rewire();
    }
}

// Needs no rewire: the link only carries actions out, and none of the shown values is read from
// it.
void KeyRowModel::setLink(engine::ClientLink* link) {
    if (link_ != link) {
        link_ = link;
        emit linkChanged();
    }
}

void KeyRowModel::setReview(songmap::ListeningBack* review) {
    if (review_ != review) {
        review_ = review;
        emit reviewChanged();
        rewire();
    }
}

void KeyRowModel::rewire() {
    // Drops exactly the connections made here. Without this, changing only the review would
    // connect the unchanged client a second time, and each of its signals would refresh twice.
    for (const QMetaObject::Connection& c : std::as_const(connections_)) {
        disconnect(c);
    }
    connections_.clear();
    const auto follow = [this] { refresh(); };
    if (client_) {
        using C = engine::EngineClient;
        // The loop works because these signals share one member-pointer type. A signal with other
        // parameters needs its own connect, as the model's signals below do.
        for (auto signal : {&C::armedChanged, &C::songCompleteChanged, &C::exportChanged,
                            &C::engineHasReviewChanged, &C::mapChanged}) {
            connections_ << connect(client_, signal, this, follow);
        }
        QAbstractItemModel* options = client_->options();
        connections_ << connect(options, &QAbstractItemModel::dataChanged, this, follow)
                     << connect(options, &QAbstractItemModel::rowsInserted, this, follow)
                     << connect(options, &QAbstractItemModel::rowsRemoved, this, follow)
                     << connect(options, &QAbstractItemModel::modelReset, this, follow)
                     << connect(client_->feedback(), &engine::PlayFeedback::keyHitsChanged, this,
                                &KeyRowModel::refreshHits);
    }
    if (review_) {
        using R = songmap::ListeningBack;
        for (auto signal : {&R::reviewChanged, &R::availableChanged, &R::reviewVisibleChanged,
                            &R::reviewConfirmChanged, &R::reviewReturningChanged}) {
            connections_ << connect(review_, signal, this, follow);
        }
    }
    // The new objects may already hold state whose signals have long passed, so both parts are
    // read once right away.
    refresh();
    refreshHits();
}

KeyRowState KeyRowModel::readState() const {
    KeyRowState s;
    // Without a client the whole state stays at its defaults, even when a review is set.
    if (!client_) {
        return s;
    }
    s.optionCount = static_cast<int>(client_->optionList().size());
    s.armed = client_->armed();
    s.songComplete = client_->songComplete();
    if (review_) {
        const songmap::ReviewUI& ui = review_->review();
        s.reviewActive = ui.active;
        s.returning = review_->reviewReturning().has_value();
        s.reviewVisible = review_->reviewVisible();
        s.reviewConfirm = review_->reviewConfirm();
        s.stepsAfter = ui.stepsAfter;
        // The count by bar is asked for only while a card is up and the review gives no count
        // itself.
        if (s.reviewConfirm && !s.stepsAfter) {
            s.stepsAfterBar = review_->stepsAfterBar(ui.bar);
        }
    }
    return s;
}

void KeyRowModel::refresh() {
    const KeyRowState state = readState();
    const bool offered =
        client_ && (client_->engineHasReview() || (review_ && review_->mockPresent()));
    const bool rendering =
        client_ && client_->exportState().state == engine::ExportUI::State::Rendering;

    QVariantList keys;
    keys.reserve(keyRowSize);
    for (int i = 0; i < keyRowSize; ++i) {
        const KeySlot slot = keyRowSlot(state, i);
        // The pointer stays null for an empty slot, and the text helpers below take that null.
        // Calling at(i) relies on keyRowSlot reporting an option only for indices below
        // optionCount. It borrows from the client's list, so it must not outlive this pass.
        const engine::KeyOption* option =
            slot.hasOption && client_ ? &client_->optionList().at(i) : nullptr;
        // An empty key still needs a hue to look its colour up by, and uses "hold".
        const QString hue = option ? option->hue : QStringLiteral("hold");
        QVariantMap key{
            {QStringLiteral("hasOption"), slot.hasOption},
            {QStringLiteral("caption"), keyCaption(option)},
            {QStringLiteral("label"), keyLabel(option)},
            {QStringLiteral("why"), keyReason(option)},
            {QStringLiteral("hue"), hue},
            {QStringLiteral("color"), ui::moveColor(hue)},
            {QStringLiteral("tooltip"), keyTooltip(i, option)},
            {QStringLiteral("stackAfter"), option ? option->stackAfter : QStringList()},
            {QStringLiteral("newLanes"), option ? option->newLanes : QStringList()},
            {QStringLiteral("goneLanes"), option ? option->goneLanes : QStringList()},
            {QStringLiteral("armed"), slot.armed},
            {QStringLiteral("dimmed"), slot.dimmed},
            {QStringLiteral("confirm"), slot.confirm ? *slot.confirm : qint64(-1)},
            {QStringLiteral("confirmText"), slot.confirm ? discardsText(*slot.confirm) : QString()},
        };
        keys.append(key);
    }

    // Compared before the members are overwritten. The two flags are checked beside the state
    // because the banner's texts depend on them and KeyRowState does not hold them.
    const bool rowDiffers =
        !(state == state_) || offered != listeningOffered_ || rendering != rendering_;
    state_ = state;
    listeningOffered_ = offered;
    rendering_ = rendering;
    if (keys != keys_) {
        // By now the state, both flags and the keys are all stored, so a handler of either signal
        // reads values that belong together.
        keys_ = keys;
        emit keysChanged();
    }
    if (rowDiffers) {
        emit rowChanged();
    }
}

void KeyRowModel::refreshHits() {
    QList<int> hits = client_ ? client_->feedback()->keyHits() : QList<int>();
    // Brings the list to one counter per key whatever its length: three counters become eight with
    // five zeros, and extra ones are cut. With no client, every counter is 0.
    hits.resize(keyRowSize, 0);
    if (hits != keyHits_) {
        keyHits_ = hits;
        emit keyHitsChanged();
    }
}

QString KeyRowModel::completeMessage() const {
    return songCompleteMessage(listeningOffered_);
}

QString KeyRowModel::exportTitle() const {
    return exportButtonTitle(rendering_);
}

// The index goes to the link unchecked; whether that key can be pressed is not decided here.
void KeyRowModel::press(int index) {
    if (link_) {
        link_->press(index);
    }
}

// Takes no index: the review itself holds which key its card belongs to, as confirmIndex shows.
void KeyRowModel::branch() {
    if (review_) {
        review_->confirmKeyBranch();
    }
}

void KeyRowModel::cancel() {
    if (review_) {
        review_->clearReviewConfirm();
    }
}

void KeyRowModel::listenFromTop() {
    if (review_) {
        review_->listenFromBar(0);
    }
}

void KeyRowModel::exportMix() {
    if (link_) {
        link_->startExport(false);
    }
}

void KeyRowModel::startAgain() {
    // Starting again is the client's "stop" action. The banner goes away only when the client
    // reports its new state.
    if (client_) {
        client_->act(QStringLiteral("stop"));
    }
}

} // namespace play
