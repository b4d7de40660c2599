#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace lanes {

// A rounded rectangle stroked inside its edge with a dash pattern: the empty
// lane slots and the record row header before it lights up.
class DashedOutline : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double radius MEMBER radius_ NOTIFY lookChanged)
    Q_PROPERTY(double lineWidth MEMBER lineWidth_ NOTIFY lookChanged)
    Q_PROPERTY(double dashOn MEMBER dashOn_ NOTIFY lookChanged)
    Q_PROPERTY(double dashOff MEMBER dashOff_ NOTIFY lookChanged)
    Q_PROPERTY(QColor color MEMBER color_ NOTIFY lookChanged)
    Q_PROPERTY(QColor fill MEMBER fill_ NOTIFY lookChanged)

public:
    explicit DashedOutline(QQuickItem* parent = nullptr);
    void paint(QPainter* painter) override;

signals:
    void lookChanged();

private:
    double radius_ = 9;
    double lineWidth_ = 1;
    double dashOn_ = 3;
    double dashOff_ = 4;
    QColor color_ = Qt::white;
    QColor fill_ = Qt::transparent;
};

} // namespace lanes
