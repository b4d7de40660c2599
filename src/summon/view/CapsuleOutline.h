#pragma once

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace summon {

// A capsule's outline one point wide inside its edge, white fading from
// `topOpacity` at the top to `bottomOpacity` at the bottom: a rim lit from
// above.
class CapsuleOutline : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double topOpacity READ topOpacity WRITE setTopOpacity NOTIFY lookChanged)
    Q_PROPERTY(double bottomOpacity READ bottomOpacity WRITE setBottomOpacity NOTIFY lookChanged)

public:
    explicit CapsuleOutline(QQuickItem* parent = nullptr);

    double topOpacity() const { return topOpacity_; }
    void setTopOpacity(double opacity);
    double bottomOpacity() const { return bottomOpacity_; }
    void setBottomOpacity(double opacity);

    void paint(QPainter* painter) override;

signals:
    void lookChanged();

private:
    double topOpacity_ = 0.22;
    double bottomOpacity_ = 0.05;
};

} // namespace summon
