#pragma once

#include "engine/model/EngineClient.h"
#include "play/model/ReviewBannerFace.h"
#include "songmap/model/ListeningBack.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

namespace play {

// The listening-back banner's content, re-read at most 30 times a second
// while the banner is `active` (on screen), whether or not the rest of the
// surface moves: its pulse keeps going while the song is paused. At once on
// every change of listening back; still otherwise. Once the player neither
// listens back nor returns to the end, the content stays as it was, so the
// banner fades out with the face it had.
class ReviewBannerModel : public QObject {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(engine::EngineClient* client READ client WRITE setClient NOTIFY clientChanged)
    Q_PROPERTY(songmap::ListeningBack* review READ review WRITE setReview NOTIFY reviewChanged)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)

    Q_PROPERTY(bool returning READ returning NOTIFY faceChanged)
    Q_PROPERTY(QString label READ label NOTIFY faceChanged)
    Q_PROPERTY(QString status READ status NOTIFY faceChanged)
    Q_PROPERTY(QString barCounter READ barCounter NOTIFY faceChanged)
    Q_PROPERTY(double pulse READ pulse NOTIFY faceChanged)
    Q_PROPERTY(double returnFraction READ returnFraction NOTIFY faceChanged)
    Q_PROPERTY(QString returningText READ returningText NOTIFY faceChanged)
    Q_PROPERTY(bool liveTag READ liveTag NOTIFY faceChanged)
    Q_PROPERTY(QString buttonTitle READ buttonTitle NOTIFY faceChanged)
    Q_PROPERTY(QString buttonHelp READ buttonHelp CONSTANT)
    Q_PROPERTY(bool ticking READ ticking NOTIFY tickingChanged)

public:
    explicit ReviewBannerModel(QObject* parent = nullptr);

    engine::EngineClient* client() const { return client_; }
    void setClient(engine::EngineClient* client);
    songmap::ListeningBack* review() const { return review_; }
    void setReview(songmap::ListeningBack* review);
    bool active() const { return active_; }
    void setActive(bool active);

    const ReviewBannerFace& face() const { return face_; }
    bool returning() const { return face_.returning; }
    QString label() const { return face_.label; }
    QString status() const { return face_.status; }
    QString barCounter() const { return face_.barCounter; }
    double pulse() const { return face_.pulse; }
    double returnFraction() const { return face_.returnFraction; }
    QString returningText() const { return face_.returningText; }
    bool liveTag() const { return face_.liveTag; }
    QString buttonTitle() const { return face_.buttonTitle; }
    QString buttonHelp() const { return reviewBannerButtonHelp(); }
    bool ticking() const { return timer_.isActive(); }

    // The banner's button.
    Q_INVOKABLE void exitReview();

signals:
    void clientChanged();
    void reviewChanged();
    void activeChanged();
    void faceChanged();
    void tickingChanged();

private:
    void rewire();
    void refresh();
    void updateTimeline();

    QPointer<engine::EngineClient> client_;
    QPointer<songmap::ListeningBack> review_;
    QList<QMetaObject::Connection> connections_;
    bool active_ = false;
    ReviewBannerFace face_;
    QTimer timer_;
};

} // namespace play
