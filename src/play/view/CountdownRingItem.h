#pragma once

#include "engine/model/EngineClient.h"
#include "play/model/CountdownRingFace.h"
#include "play/view/KeyPainters.h"
#include "ui/FrameClock.h"

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace play {

// The countdown ring in the corner of an armed key: how much of the bar is
// left before the armed move lands. It redraws at most 60 times a second
// while the transport plays, `motion` is on and it is visible; otherwise it
// shows one still picture (a full ring with the play or pause glyph while
// the clock is stopped). The item is 40 pt square; the ring, 28 pt across,
// sits in its middle so its glow has room.
class CountdownRingItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(engine::EngineClient* client READ client WRITE setClient NOTIFY clientChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(bool motion READ motion WRITE setMotion NOTIFY motionChanged)
    Q_PROPERTY(QString tooltip READ tooltip NOTIFY faceChanged)
    Q_PROPERTY(QString numeral READ numeral NOTIFY faceChanged)
    Q_PROPERTY(QString glyph READ glyph NOTIFY faceChanged)
    Q_PROPERTY(double fraction READ fraction NOTIFY faceChanged)
    Q_PROPERTY(bool animating READ animating NOTIFY animatingChanged)

public:
    explicit CountdownRingItem(QQuickItem* parent = nullptr);

    engine::EngineClient* client() const { return client_; }
    void setClient(engine::EngineClient* client);
    QColor color() const { return color_; }
    void setColor(const QColor& color);
    bool motion() const { return motion_; }
    void setMotion(bool motion);

    QString tooltip() const { return tooltip_; }
    QString numeral() const { return face_.numeral; }
    QString glyph() const { return face_.glyph; }
    double fraction() const { return face_.fraction; }
    bool animating() const { return ticker_.isActive(); }

    void paint(QPainter* painter) override;

signals:
    void clientChanged();
    void colorChanged();
    void motionChanged();
    void faceChanged();
    void animatingChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    void refresh();
    void updateTimeline();

    QPointer<engine::EngineClient> client_;
    QColor color_ = Qt::cyan;
    bool motion_ = true;
    RingFace face_;
    QString tooltip_;
    QFont numeralFont_;
    SymbolCache symbols_;
    ui::FrameTicker ticker_;
    QList<QMetaObject::Connection> clientConnections_;
};

} // namespace play
