#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace play {

// One of the play controls' symbols drawn in a colour (for small QML pieces
// such as the undo-pass button).
class SymbolItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString symbol READ symbol WRITE setSymbol NOTIFY lookChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY lookChanged)
    Q_PROPERTY(double weight READ weight WRITE setWeight NOTIFY lookChanged)

public:
    explicit SymbolItem(QQuickItem* parent = nullptr);

    void paint(QPainter* painter) override;

    QString symbol() const { return symbol_; }
    void setSymbol(const QString& symbol);
    QColor color() const { return color_; }
    void setColor(const QColor& color);
    double weight() const { return weight_; }
    void setWeight(double weight);

signals:
    void lookChanged();

private:
    QString symbol_;
    QColor color_ = Qt::white;
    double weight_ = 1;
};

} // namespace play
