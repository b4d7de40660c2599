#pragma once

#include "play/view/ButtonItem.h"
#include "play/view/ControlPaint.h"

namespace play {

// The REC button, 74 pt across: a glass base, a ring, and either the record
// dot (idle, armed, counting) or, while recording or finishing, the bar arc,
// the glowing core and the stop mark. Armed pulses at 0.75 Hz, counting
// flashes on each beat of the count-in bar from the client's clock.
class RecButtonItem : public play::ButtonItem {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString recState READ recState WRITE setRecState NOTIFY lookChanged)

public:
    explicit RecButtonItem(QQuickItem* parent = nullptr);

    void paint(QPainter* painter) override;

    QString recState() const { return recState_; }
    void setRecState(const QString& state);

signals:
    void lookChanged();

protected:
    bool animating(double t) const override;
    bool hits(const QPointF& point) const override;

private:
    QString recState_ = QStringLiteral("idle");
    paint::ShadowCache shadows_;
};

} // namespace play
