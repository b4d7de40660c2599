#pragma once

#include <QColor>
#include <QPointF>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace ui {

// The soft glow or shadow of a rounded rectangle: the item's own rectangle
// with corners of `cornerRadius`, blurred by a Gaussian of `deviation`
// points, moved by (`offsetX`, `offsetY`) and drawn in `color`, reaching
// about three deviations beyond the item. Laid under the shape it belongs to
// (anchors.fill: shape). The picture is blurred once per size, corner, blur
// and colour; a long shape keeps a small picture with its middle stretched,
// and the colour's alpha is the node's opacity, so a glow that pulses or
// fades costs nothing more. A `hollow` glow lies only around the shape, its
// inside left clear: the glow of a shape whose fill lets light through.
class SoftGlowItem : public QQuickItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(SoftGlow)

    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY lookChanged)
    Q_PROPERTY(double deviation READ deviation WRITE setDeviation NOTIFY lookChanged)
    Q_PROPERTY(double cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY lookChanged)
    Q_PROPERTY(double spread READ spread WRITE setSpread NOTIFY lookChanged)
    Q_PROPERTY(double offsetX READ offsetX WRITE setOffsetX NOTIFY lookChanged)
    Q_PROPERTY(double offsetY READ offsetY WRITE setOffsetY NOTIFY lookChanged)
    Q_PROPERTY(bool hollow READ hollow WRITE setHollow NOTIFY lookChanged)
    // How many pictures the glow has blurred so far.
    Q_PROPERTY(int pictures READ pictures NOTIFY picturesChanged)

public:
    explicit SoftGlowItem(QQuickItem* parent = nullptr);

    QColor color() const { return color_; }
    double deviation() const { return deviation_; }
    double cornerRadius() const { return cornerRadius_; }
    double spread() const { return spread_; }
    double offsetX() const { return offsetX_; }
    double offsetY() const { return offsetY_; }
    bool hollow() const { return hollow_; }
    int pictures() const { return pictures_; }

    void setColor(const QColor& value);
    void setDeviation(double value);
    void setCornerRadius(double value);
    void setSpread(double value);
    void setOffsetX(double value);
    void setOffsetY(double value);
    void setHollow(bool value);

signals:
    void lookChanged();
    void picturesChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    // What the picture was made from.
    struct PictureKey {
        QSize shape;
        double corner = 0;
        double sigma = 0;
        double spread = 0;
        QRgb rgb = 0;
        bool hollow = false;
        QPointF offset; // of a hollow glow, in pixels
        bool operator==(const PictureKey&) const = default;
    };

    QColor color_ = Qt::black;
    double deviation_ = 4;
    double cornerRadius_ = 0;
    double spread_ = 0;
    double offsetX_ = 0;
    double offsetY_ = 0;
    bool hollow_ = false;
    int pictures_ = 0;
    PictureKey madeFrom_;
};

} // namespace ui
