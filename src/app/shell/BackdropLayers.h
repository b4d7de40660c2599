#pragma once

#include "app/shell/BackdropPicture.h"

#include <QImage>
#include <QQuickItem>
#include <QTimer>
#include <QtQml/qqmlregistration.h>
#include <array>
#include <functional>
#include <optional>

namespace app {

// The backdrop drawn as one opaque texture. Its still layers are prepared
// once per size; the nebula's drift is looked at every 100 ms while `motion`
// is on and the item is shown, and the picture is composed and uploaded again
// only when the drift has moved by a whole pixel. Between those moments the
// window draws the same texture, so the backdrop costs one opaque copy per
// frame.
class BackdropLayers : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool motion READ motion WRITE setMotion NOTIFY motionChanged)
    // How many times the picture has been composed (for tests).
    Q_PROPERTY(int composeCount READ composeCount NOTIFY composed)
    // Whether the drift's timer runs.
    Q_PROPERTY(bool drifting READ drifting NOTIFY driftingChanged)

public:
    explicit BackdropLayers(QQuickItem* parent = nullptr);

    bool motion() const { return motion_; }
    void setMotion(bool motion);
    int composeCount() const { return composeCount_; }
    bool drifting() const { return timer_.isActive(); }

    // The clock the drift follows, in seconds; the wall clock by default.
    void setClock(std::function<double()> clock);
    // Reads the drift now (what the timer does every 100 ms); true when it
    // has moved by a pixel and a new picture is due.
    bool tick();

signals:
    void motionChanged();
    void composed();
    void driftingChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override;
    void updatePolish() override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    void updateTimer();
    QPoint currentDrift() const;

    BackdropPicture picture_;
    std::function<double()> clock_;
    QTimer timer_;
    bool motion_ = true;
    std::optional<QPoint> shownDrift_; // the drift of the picture last composed
    QPoint drift_;                     // the drift to show
    std::array<QImage, 3> canvases_;   // composed pictures' pixels, reused
    std::size_t nextCanvas_ = 0;
    QImage pending_; // composed, not yet uploaded
    int composeCount_ = 0;
};

} // namespace app
