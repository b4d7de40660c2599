#pragma once

// The overview strip above the song map: its still picture (ruler, section
// marks, loop, energy bar code), redrawn only when the song changes, and the
// marker over it (the part of the song the map shows, the playhead, the
// frontier and the "Current" chip), redrawn only when it moves.

#include "engine/model/EngineClient.h"
#include "engine/model/SongMapModel.h"
#include "songmap/model/OverviewStripGeometry.h"
#include "ui/FrameClock.h"

#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>
#include <atomic>
#include <optional>

namespace songmap {

class MapFonts;

// The fields of the model the strip's picture is drawn from.
struct OverviewStripInputs {
    qint64 songBars = 0;
    QList<qint64> sectionStarts;
    std::optional<engine::LoopSpan> loop;
    QList<double> energy;
    double playedLimit = 0;
    QSizeF size;
    bool operator==(const OverviewStripInputs&) const = default;
};
OverviewStripInputs overviewStripInputs(const engine::SongMapModel& model, const QSizeF& size);

void drawOverviewStrip(QPainter& painter, const engine::SongMapModel& model, const QSizeF& size);

// The marker for the playhead at `pos` bars, with its chip set in `fonts`.
void drawOverviewMarker(QPainter& painter, const OverviewMarkerGeometry& marker,
                        const MapFonts& fonts);

class OverviewStripCanvas : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(engine::SongMapModel model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(int paints READ paints NOTIFY painted)

public:
    explicit OverviewStripCanvas(QQuickItem* parent = nullptr);

    const engine::SongMapModel& model() const { return model_; }
    void setModel(const engine::SongMapModel& model);
    int paints() const { return paints_.load(); }

    void paint(QPainter* painter) override;

signals:
    void modelChanged();
    void painted();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    void refresh();

    engine::SongMapModel model_;
    OverviewStripInputs drawn_;
    std::atomic<int> paints_{0}; // painting may run on the render thread
};

class OverviewMarker : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(engine::SongMapModel model READ model WRITE setModel NOTIFY modelChanged)
    // The playhead in bars.
    Q_PROPERTY(double position READ position WRITE setPosition NOTIFY positionChanged)
    // The client whose playhead the marker follows, at most 30 times a second
    // on the window's frame tick while `motion` is on and the marker is shown.
    Q_PROPERTY(engine::EngineClient* client READ client WRITE setClient NOTIFY followChanged)
    Q_PROPERTY(bool motion READ motion WRITE setMotion NOTIFY followChanged)
    Q_PROPERTY(bool ticking READ ticking NOTIFY followChanged)
    // Where the visible window starts, in bars.
    Q_PROPERTY(double firstBar READ firstBar NOTIFY geometryUpdated)
    Q_PROPERTY(QRectF window READ window NOTIFY geometryUpdated)
    Q_PROPERTY(double playheadX READ playheadX NOTIFY geometryUpdated)
    Q_PROPERTY(int paints READ paints NOTIFY painted)

public:
    explicit OverviewMarker(QQuickItem* parent = nullptr);

    const engine::SongMapModel& model() const { return model_; }
    double position() const { return position_; }
    void setModel(const engine::SongMapModel& model);
    void setPosition(double position);
    engine::EngineClient* client() const { return client_; }
    void setClient(engine::EngineClient* client);
    bool motion() const { return motion_; }
    void setMotion(bool motion);
    bool ticking() const { return ticker_.isActive(); }
    // Moves the playhead to the client's clock now.
    Q_INVOKABLE void follow();
    double firstBar() const { return geometry_.first; }
    QRectF window() const { return geometry_.window; }
    double playheadX() const { return geometry_.playheadX; }
    int paints() const { return paints_.load(); }

    void paint(QPainter* painter) override;

signals:
    void modelChanged();
    void positionChanged();
    void geometryUpdated();
    void painted();
    void followChanged();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    void refresh();
    void updateTicking();

    engine::SongMapModel model_;
    double position_ = 0;
    QPointer<engine::EngineClient> client_;
    bool motion_ = true;
    ui::FrameTicker ticker_;
    OverviewMarkerGeometry geometry_;
    const MapFonts* fonts_; // loaded on the main thread, read while painting
    bool hasGeometry_ = false;
    std::atomic<int> paints_{0}; // painting may run on the render thread
};

} // namespace songmap
