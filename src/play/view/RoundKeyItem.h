#pragma once

#include "play/view/ButtonItem.h"
#include "play/view/ControlPaint.h"

#include <QColor>
#include <QString>

namespace play {

// A round key of the transport bar on a glass face: the five transport keys
// (a 40 pt circle, 50 pt for the play key, in a 52 × 50 or 56 × 50 frame)
// and the 50 pt loop key with its bar badge. A lit key shows its colour in a
// radial fill, a ring and a glow.
class RoundKeyItem : public play::ButtonItem {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(Style style READ style WRITE setStyle NOTIFY lookChanged)
    Q_PROPERTY(QString symbol READ symbol WRITE setSymbol NOTIFY lookChanged)
    Q_PROPERTY(bool lit READ lit WRITE setLit NOTIFY lookChanged)
    Q_PROPERTY(QColor litColor READ litColor WRITE setLitColor NOTIFY lookChanged)
    Q_PROPERTY(bool big READ big WRITE setBig NOTIFY lookChanged)
    // The loop key's badge (the bar count); empty for none.
    Q_PROPERTY(QString badge READ badge WRITE setBadge NOTIFY lookChanged)

public:
    enum class Style { TransportKey, LoopButton };
    Q_ENUM(Style)

    explicit RoundKeyItem(QQuickItem* parent = nullptr);

    void paint(QPainter* painter) override;

    Style style() const { return style_; }
    void setStyle(Style style);
    QString symbol() const { return symbol_; }
    void setSymbol(const QString& symbol);
    bool lit() const { return lit_; }
    void setLit(bool lit);
    QColor litColor() const { return litColor_; }
    void setLitColor(const QColor& color);
    bool big() const { return big_; }
    void setBig(bool big);
    QString badge() const { return badge_; }
    void setBadge(const QString& badge);

    // The circle's diameter: 50 for the play and loop keys, 40 otherwise.
    double diameter() const;

signals:
    void lookChanged();

protected:
    bool hits(const QPointF& point) const override;

private:
    QRectF circle() const;

    Style style_ = Style::TransportKey;
    QString symbol_;
    bool lit_ = false;
    QColor litColor_;
    bool big_ = false;
    QString badge_;
    paint::ShadowCache shadows_;
};

} // namespace play
