#pragma once

#include <QColor>
#include <QList>
#include <QQuickPaintedItem>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <memory>

class QSvgRenderer;

namespace ui {

// A progress ring: a faint full circle, and over it an arc in `color` from
// twelve o'clock clockwise over `fraction` of the circle, lit by wider,
// fainter strokes under it (`glowWidths` beyond the line, each at its
// `glowOpacities`); optionally one of our icons in the middle. The circle
// keeps `margin` inside the item for the light.
class RingItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double fraction READ fraction WRITE setFraction NOTIFY fractionChanged)
    Q_PROPERTY(QColor color MEMBER color_ NOTIFY lookChanged)
    Q_PROPERTY(double lineWidth MEMBER lineWidth_ NOTIFY lookChanged)
    Q_PROPERTY(double trackOpacity MEMBER trackOpacity_ NOTIFY lookChanged)
    Q_PROPERTY(double margin MEMBER margin_ NOTIFY lookChanged)
    Q_PROPERTY(QList<double> glowWidths MEMBER glowWidths_ NOTIFY lookChanged)
    Q_PROPERTY(QList<double> glowOpacities MEMBER glowOpacities_ NOTIFY lookChanged)
    // An icon of the shared look by its symbol name ("arrow.uturn.forward"),
    // `symbolSize` across, at `symbolOpacity`; none when empty.
    Q_PROPERTY(QString symbol MEMBER symbol_ NOTIFY lookChanged)
    Q_PROPERTY(double symbolSize MEMBER symbolSize_ NOTIFY lookChanged)
    Q_PROPERTY(double symbolOpacity MEMBER symbolOpacity_ NOTIFY lookChanged)

public:
    explicit RingItem(QQuickItem* parent = nullptr);
    ~RingItem() override;

    double fraction() const { return fraction_; }
    // Kept within 0…1; anything not a number counts as 0.
    void setFraction(double fraction);

    void paint(QPainter* painter) override;

signals:
    void fractionChanged();
    void lookChanged();

private:
    double fraction_ = 0;
    QColor color_ = Qt::white;
    double lineWidth_ = 2;
    double trackOpacity_ = 0.15;
    double margin_ = 0;
    QList<double> glowWidths_;
    QList<double> glowOpacities_;
    QString symbol_;
    double symbolSize_ = 10;
    double symbolOpacity_ = 1;
    QString shownSymbol_; // the one the renderer holds
    std::unique_ptr<QSvgRenderer> renderer_;
};

} // namespace ui
