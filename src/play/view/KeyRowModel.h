#pragma once

#include "engine/link/ClientLink.h"
#include "engine/model/EngineClient.h"
#include "play/model/KeyRowRules.h"
#include "songmap/model/ListeningBack.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace play {

// What the key row shows and what its keys and banners do, over the one
// engine client, its link and listening back (absent with an engine or a
// build without it). The row keeps no state of its own: every property
// follows the client, and changes only when its value does.
//
// `keys` holds eight maps, one per key: hasOption, caption, label, why, hue,
// color, tooltip, stackAfter, newLanes, goneLanes, armed, dimmed, confirm
// (the steps a branch would discard, -1 without a card) and confirmText.
class KeyRowModel : public QObject {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(engine::EngineClient* client READ client WRITE setClient NOTIFY clientChanged)
    Q_PROPERTY(engine::ClientLink* link READ link WRITE setLink NOTIFY linkChanged)
    Q_PROPERTY(songmap::ListeningBack* review READ review WRITE setReview NOTIFY reviewChanged)

    Q_PROPERTY(QVariantList keys READ keys NOTIFY keysChanged)
    Q_PROPERTY(QList<int> keyHits READ keyHits NOTIFY keyHitsChanged)
    Q_PROPERTY(bool listening READ listening NOTIFY rowChanged)
    Q_PROPERTY(bool songComplete READ songComplete NOTIFY rowChanged)
    Q_PROPERTY(bool showsCompleteBanner READ showsCompleteBanner NOTIFY rowChanged)
    Q_PROPERTY(int confirmIndex READ confirmIndex NOTIFY rowChanged)
    Q_PROPERTY(bool listeningOffered READ listeningOffered NOTIFY rowChanged)
    Q_PROPERTY(QString completeMessage READ completeMessage NOTIFY rowChanged)
    Q_PROPERTY(QString exportTitle READ exportTitle NOTIFY rowChanged)

public:
    explicit KeyRowModel(QObject* parent = nullptr);

    engine::EngineClient* client() const { return client_; }
    void setClient(engine::EngineClient* client);
    engine::ClientLink* link() const { return link_; }
    void setLink(engine::ClientLink* link);
    songmap::ListeningBack* review() const { return review_; }
    void setReview(songmap::ListeningBack* review);

    const QVariantList& keys() const { return keys_; }
    const QList<int>& keyHits() const { return keyHits_; }
    bool listening() const { return keyRowListening(state_); }
    bool songComplete() const { return state_.songComplete; }
    bool showsCompleteBanner() const { return keyRowShowsCompleteBanner(state_); }
    int confirmIndex() const { return state_.reviewConfirm.value_or(-1); }
    bool listeningOffered() const { return listeningOffered_; }
    QString completeMessage() const;
    QString exportTitle() const;

    // ---- What the keys and the banner do ----------------------------------

    // A key's press: the same operation as its digit on the keyboard.
    Q_INVOKABLE void press(int index);
    // The key card's Branch and Cancel.
    Q_INVOKABLE void branch();
    Q_INVOKABLE void cancel();
    // The song-complete banner's buttons.
    Q_INVOKABLE void listenFromTop();
    Q_INVOKABLE void exportMix();
    Q_INVOKABLE void startAgain();

signals:
    void clientChanged();
    void linkChanged();
    void reviewChanged();
    void keysChanged();
    void keyHitsChanged();
    void rowChanged();

private:
    void rewire();
    void refresh();
    void refreshHits();
    KeyRowState readState() const;

    QPointer<engine::EngineClient> client_;
    QPointer<engine::ClientLink> link_;
    QPointer<songmap::ListeningBack> review_;
    QList<QMetaObject::Connection> connections_;

    KeyRowState state_;
    bool listeningOffered_ = false;
    bool rendering_ = false;
    QVariantList keys_;
    QList<int> keyHits_ = QList<int>(keyRowSize, 0);
};

} // namespace play
