#pragma once

#include "engine/model/EngineClient.h"

#include <QQuickPaintedItem>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

namespace summon {

// The border of a card after a reading lands: a pink swell that falls over
// 1.6 s where the reading guessed, an aqua flash that fades over 2.6 s where
// it read a value; both then rest as a thin border. Laid over the card with
// `margin` points of room around it for the light. Redraws at most 30 times
// a second, only while `glowing`.
class FeedbackGlow : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(engine::EngineClient* client READ client WRITE setClient NOTIFY lookChanged)
    Q_PROPERTY(bool unsure READ unsure WRITE setUnsure NOTIFY lookChanged)
    Q_PROPERTY(bool glowing READ glowing WRITE setGlowing NOTIFY lookChanged)
    // When the reading landed (the client's clock), or undefined.
    Q_PROPERTY(QVariant feedbackAt READ feedbackAt WRITE setFeedbackAt NOTIFY lookChanged)
    Q_PROPERTY(double margin READ margin WRITE setMargin NOTIFY lookChanged)
    // The strength now: 0 at rest.
    Q_PROPERTY(double strength READ strength NOTIFY strengthChanged)

public:
    explicit FeedbackGlow(QQuickItem* parent = nullptr);

    engine::EngineClient* client() const;
    void setClient(engine::EngineClient* client);
    bool unsure() const { return unsure_; }
    void setUnsure(bool unsure);
    bool glowing() const { return glowing_; }
    void setGlowing(bool glowing);
    QVariant feedbackAt() const { return feedbackAt_; }
    void setFeedbackAt(const QVariant& at);
    double margin() const { return margin_; }
    void setMargin(double margin);
    double strength() const { return strength_; }

    // The strength at `t` seconds after the reading (t = 99 at rest).
    static double strengthAt(bool unsure, double t);

    void paint(QPainter* painter) override;

signals:
    void lookChanged();
    void strengthChanged();

private:
    void tick();
    void follow();

    engine::EngineClient* client_ = nullptr;
    bool unsure_ = false;
    bool glowing_ = false;
    QVariant feedbackAt_;
    double margin_ = 30;
    double strength_ = 0;
    QTimer timer_;
};

} // namespace summon
