#pragma once

#include "play/view/KeyPainters.h"

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace play {

// The listening-back banner's return ring: the part of the return to the end
// already elapsed, with the return arrow in the middle.
class ReturnRingItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double fraction READ fraction WRITE setFraction NOTIFY fractionChanged)

public:
    explicit ReturnRingItem(QQuickItem* parent = nullptr);

    double fraction() const { return fraction_; }
    void setFraction(double fraction);

    void paint(QPainter* painter) override;

signals:
    void fractionChanged();

private:
    double fraction_ = 0;
    SymbolCache symbols_;
};

} // namespace play
