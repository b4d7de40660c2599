#pragma once

#include "ui/TickingItem.h"

#include <QColor>
#include <QtQml/qqmlregistration.h>

namespace library {

// The moving part of a progress bar whose end is not known yet: a capsule
// 80 pt wide and as high as the item that slides from beyond the leading
// edge to past the trailing edge once every 1.6 s, clipped to a capsule of
// the item's bounds. Its place follows the client's clock alone; it redraws
// at most 30 times a second, and only while `running` and visible: otherwise
// it rests where it is.
class SweepBar : public ui::TickingItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool running READ running WRITE setRunning NOTIFY runningChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)

public:
    explicit SweepBar(QQuickItem* parent = nullptr);

    bool running() const { return running_; }
    void setRunning(bool running);
    const QColor& color() const { return color_; }
    void setColor(const QColor& color);

    // The capsule's offset from the leading edge at a time (seconds since
    // 1 January 2001) in a bar `width` wide.
    static double sweepOffset(double seconds, double width);

    void paint(QPainter* painter) override;

signals:
    void runningChanged();
    void colorChanged();

private:
    bool running_ = false;
    QColor color_ = Qt::white;
};

} // namespace library
