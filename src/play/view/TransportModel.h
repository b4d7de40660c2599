#pragma once

#include "engine/link/ClientLink.h"
#include "engine/model/EngineClient.h"
#include "play/model/TransportFaces.h"
#include "songmap/model/ListeningBack.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace play {

// The transport bar's view model: the five keys' faces (symbol, lit colour,
// tooltip, dimming) from the client and listening back, the loop length
// shown, and the keys' actions through the link's play actions and the
// listening-back operations. Rebuilt whenever an observed value changes, and
// while a key's help is read (`watching`) also as the playhead moves, so the
// help of the section keys names where a click goes now.
class TransportModel : public QObject {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(engine::EngineClient* client READ client WRITE setClient NOTIFY clientChanged)
    Q_PROPERTY(engine::ClientLink* link READ link WRITE setLink NOTIFY linkChanged)
    Q_PROPERTY(songmap::ListeningBack* review READ review WRITE setReview NOTIFY reviewChanged)
    // Five maps in bar order (back, undo, play, jump, forward): symbol, lit,
    // litColor, big, help, dimmed.
    Q_PROPERTY(QVariantList keys READ keys NOTIFY facesChanged)
    Q_PROPERTY(QVariant shownLoopBars READ shownLoopBars NOTIFY facesChanged)
    Q_PROPERTY(QString loopText READ loopText NOTIFY facesChanged)
    Q_PROPERTY(QString loopHelp READ loopHelp CONSTANT)
    Q_PROPERTY(bool watching READ watching WRITE setWatching NOTIFY watchingChanged)

public:
    explicit TransportModel(QObject* parent = nullptr);

    engine::EngineClient* client() const { return client_; }
    void setClient(engine::EngineClient* client);
    engine::ClientLink* link() const { return link_; }
    void setLink(engine::ClientLink* link);
    songmap::ListeningBack* review() const { return review_; }
    void setReview(songmap::ListeningBack* review);
    bool watching() const { return watch_.isActive(); }
    void setWatching(bool watching);

    QVariantList keys() const { return keys_; }
    QVariant shownLoopBars() const;
    QString loopText() const;
    QString loopHelp() const { return play::loopHelp(); }

    // The state the faces are drawn from, now.
    TransportState state() const;

    // A click on key i (0 back … 4 forward).
    Q_INVOKABLE void activate(int index);
    Q_INVOKABLE void cycleLoop();
    Q_INVOKABLE void clearSong();

signals:
    void clientChanged();
    void linkChanged();
    void reviewChanged();
    void facesChanged();
    void watchingChanged();

private:
    void rebuild();
    std::optional<qint64> loopBars() const;

    QPointer<engine::EngineClient> client_;
    QPointer<engine::ClientLink> link_;
    QPointer<songmap::ListeningBack> review_;
    QVariantList keys_;
    PlayKeyAction playAction_ = PlayKeyAction::PlayPause;
    QTimer watch_;
    bool watchTick_ = false;
};

} // namespace play
