/*
 * Turns the state of the client, the listening back and the link into five key faces and a loop
 * length, and turns clicks into actions on them. Signals from the client and the listening back,
 * the setters and the watch timer all lead to rebuild(), which takes a snapshot with state(),
 * stores the faces and remembers what the play key means. activate() later acts on that remembered
 * meaning. The three sources are held by QPointer, so a destroyed one reads as null and is checked
 * before use.
 */
#include "play/view/TransportModel.h"

#include "ui/Colors.h"

namespace play {

namespace {

constexpr int watchMs = 100; // the help's refresh while a key's help is read

// The maps compare by value, which is how rebuild() tells whether a face changed; a field added
// here also takes part in that comparison.
QVariantMap faceMap(const TransportKeyFace& face) {
    return {{QStringLiteral("symbol"), face.symbol},
            {QStringLiteral("lit"), face.lit},
            {QStringLiteral("litColor"), ui::color24(face.litColor)},
            {QStringLiteral("big"), face.big},
            {QStringLiteral("help"), face.help},
            {QStringLiteral("dimmed"), face.dimmed}};
}

} // namespace

TransportModel::TransportModel(QObject* parent)
    : QObject(parent) {
    watch_.setInterval(watchMs);
    // A tick of the watch tells only of faces that changed.
    connect(&watch_, &QTimer::timeout, this, [this] {
        // The flag holds only during this direct call, so a rebuild from another cause still
        // signals in every case.
        watchTick_ = true;
        rebuild();
        watchTick_ = false;
    });
    rebuild();
}

void TransportModel::setWatching(bool watching) {
    if (watching == watch_.isActive()) {
        return;
    }
    if (watching) {
        // Refreshes at once, so the help is current before the first tick 100 ms later.
        rebuild();
        watch_.start();
    } else {
        watch_.stop();
    }
    emit watchingChanged();
}

void TransportModel::setClient(engine::EngineClient* client) {
    if (client_ == client) {
        return;
    }
    if (client_) {
        // Without this the former client's signals would go on triggering rebuilds.
        disconnect(client_, nullptr, this, nullptr);
    }
    client_ = client;
    if (client_) {
        using C = engine::EngineClient;
        // The braced list works because these signals share one pointer type; a signal with other
        // parameters needs its own connect().
        for (auto signal : {&C::mapChanged, &C::transportChanged, &C::songCompleteChanged,
                            &C::engineHasTransportChanged, &C::engineHasReviewChanged,
                            &C::loopBarsChanged, &C::loopRequestChanged}) {
            connect(client_, signal, this, &TransportModel::rebuild);
        }
    }
    emit clientChanged();
    rebuild();
}

void TransportModel::setLink(engine::ClientLink* link) {
    if (link_ == link) {
        return;
    }
    // No signal of the link is connected, so a change inside it shows only when something else
    // causes a rebuild or a getter is read again.
    link_ = link;
    emit linkChanged();
    rebuild();
}

void TransportModel::setReview(songmap::ListeningBack* review) {
    if (review_ == review) {
        return;
    }
    if (review_) {
        disconnect(review_, nullptr, this, nullptr);
    }
    review_ = review;
    if (review_) {
        connect(review_, &songmap::ListeningBack::reviewChanged, this, &TransportModel::rebuild);
        connect(review_, &songmap::ListeningBack::availableChanged, this, &TransportModel::rebuild);
    }
    emit reviewChanged();
    rebuild();
}

// Fields whose source is missing keep the defaults of TransportState.
TransportState TransportModel::state() const {
    TransportState s;
    if (client_) {
        s.transport = client_->transport();
        s.songComplete = client_->songComplete();
        s.engineHasTransport = client_->engineHasTransport();
        s.bar = client_->map().bar;
        s.plan = client_->map().plan;
    }
    if (review_) {
        s.reviewAvailable = review_->available();
        s.reviewActive = review_->review().active;
        s.atFrontier = review_->review().atFrontier;
        s.nextSectionStart = review_->nextSectionStart();
        s.backHelp = review_->backSectionHelp();
        s.forwardHelp = review_->forwardSectionHelp();
    } else {
        // Without listening back, navigation explains itself as the
        // section operations do when it is not available.
        s.backHelp = QStringLiteral("Listening back needs a newer sound engine");
        s.forwardHelp = s.backHelp;
    }
    return s;
}

void TransportModel::rebuild() {
    const TransportState s = state();
    const PlayKeyFace play = playKeyFace(s);
    // Stored before facesChanged, so a handler that calls activate() gets the action belonging to
    // the new face.
    playAction_ = play.action;
    // The order is the index that activate() takes; change both together.
    const QVariantList keys{faceMap(backKeyFace(s)), faceMap(undoKeyFace(s)), faceMap(play.face),
                            faceMap(jumpKeyFace(s)), faceMap(forwardKeyFace(s))};
    const bool same = keys == keys_;
    keys_ = keys;
    // Equal faces are passed over in silence only on a watch tick. Elsewhere the signal goes out
    // regardless, because shownLoopBars and loopText also notify through it and are not part of
    // keys_.
    if (!same || !watchTick_) {
        emit facesChanged();
    }
}

// The link's shown length wins over the client's own; with neither there is no value.
std::optional<qint64> TransportModel::loopBars() const {
    if (!link_) {
        return client_ ? client_->loopBars() : std::nullopt;
    }
    return link_->play().shownLoopBars();
}

QVariant TransportModel::shownLoopBars() const {
    const std::optional<qint64> bars = loopBars();
    return bars ? QVariant(*bars) : QVariant();
}

QString TransportModel::loopText() const {
    return loopValueText(loopBars());
}

void TransportModel::activate(int index) {
    // Without a link no key acts, not even back and forward, which only use the listening back.
    if (!link_) {
        return;
    }
    engine::PlayActions& play = link_->play();
    switch (index) {
    case 0:
        if (review_) {
            review_->backSection();
        }
        break;
    case 1:
        play.undo();
        break;
    case 2:
        switch (playAction_) {
        case PlayKeyAction::PlayPause:
            play.playPause();
            break;
        case PlayKeyAction::Stop:
            if (client_) {
                client_->act(QStringLiteral("stop"));
            }
            break;
        case PlayKeyAction::ExitReview:
            if (review_) {
                review_->exitReview();
            }
            break;
        }
        break;
    case 3:
        // Worked out from a fresh state() and not from the last rebuild, so the jump goes to the
        // section that is next at the click. With no next section nothing happens.
        if (const auto next = nextSection(state())) {
            play.seek(next->start);
        }
        break;
    case 4:
        if (review_) {
            review_->forwardSection();
        }
        break;
    default:
        break;
    }
}

void TransportModel::cycleLoop() {
    if (link_) {
        link_->play().cycleLoop();
    }
}

void TransportModel::clearSong() {
    if (link_) {
        link_->play().clearSong();
    }
}

} // namespace play
