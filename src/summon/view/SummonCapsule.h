#pragma once

#include "engine/model/EngineClient.h"
#include "ui/FrameClock.h"

#include <QImage>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace summon {

// The SUMMON button's capsule: its base, tint, shade and rim painted once per
// size and hover, and the white sheen that sweeps across it every 6 s added
// on top while `running` (the button runs it all the time it is shown, whether
// or not the song moves): with every frame the window draws while
// `everyFrame`, else up to 30 times a second. While a summon waits for its bar it also gives the
// pending face: how much of the wait has passed and the beats left, from the client's clock.
class SummonCapsule : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(engine::EngineClient* client READ client WRITE setClient NOTIFY clientChanged)
    Q_PROPERTY(bool hovered READ hovered WRITE setHovered NOTIFY hoveredChanged)
    Q_PROPERTY(bool running READ running WRITE setRunning NOTIFY runningChanged)
    Q_PROPERTY(bool everyFrame READ everyFrame WRITE setEveryFrame NOTIFY everyFrameChanged)
    Q_PROPERTY(QVariant pendingSince READ pendingSince WRITE setPendingSince NOTIFY pendingChanged)
    Q_PROPERTY(QVariant pendingDue READ pendingDue WRITE setPendingDue NOTIFY pendingChanged)
    Q_PROPERTY(double sheen READ sheen NOTIFY frameChanged)
    Q_PROPERTY(double fraction READ fraction NOTIFY frameChanged)
    Q_PROPERTY(int beats READ beats NOTIFY frameChanged)
    // Frames drawn so far.
    Q_PROPERTY(int frames READ frames NOTIFY frameChanged)

public:
    explicit SummonCapsule(QQuickItem* parent = nullptr);

    engine::EngineClient* client() const;
    void setClient(engine::EngineClient* client);
    bool hovered() const { return hovered_; }
    void setHovered(bool hovered);
    bool running() const { return running_; }
    void setRunning(bool running);
    bool everyFrame() const { return everyFrame_; }
    void setEveryFrame(bool everyFrame);
    QVariant pendingSince() const { return pendingSince_; }
    void setPendingSince(const QVariant& at);
    QVariant pendingDue() const { return pendingDue_; }
    void setPendingDue(const QVariant& at);
    double sheen() const { return sheen_; }
    double fraction() const { return fraction_; }
    int beats() const { return beats_; }
    int frames() const { return frames_; }

    void paint(QPainter* painter) override;

    // The still layers of a capsule of `size` (device-independent points).
    static QImage paintLayers(const QSize& size, double scale, bool hovered);
    // The sheen's band at `x` (a fraction of the width) over the capsule.
    static void paintSheen(QPainter& painter, const QRectF& rect, double x);

signals:
    void clientChanged();
    void hoveredChanged();
    void runningChanged();
    void everyFrameChanged();
    void pendingChanged();
    void frameChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    void tick();
    void follow();

    engine::EngineClient* client_ = nullptr;
    bool hovered_ = false;
    bool running_ = false;
    bool everyFrame_ = false;
    QVariant pendingSince_;
    QVariant pendingDue_;
    double sheen_ = -0.3;
    double fraction_ = 0;
    int beats_ = 4;
    int frames_ = 0;
    ui::FrameTicker ticker_;
    QImage layers_;
    bool layersHovered_ = false;
};

} // namespace summon
