#pragma once

// The static layer of the song map: the map cut into 1024-pt slices, each a
// texture redrawn only when what it shows changes, and only the slices within
// 512 pt of the view alive. It owns the map's one layout cache and publishes
// what the live overlay above it draws from: the layout, the scroll and the
// full width, all for the same playhead position.

#include "engine/model/EngineClient.h"
#include "engine/model/SongMapModel.h"
#include "songmap/model/MapGeometry.h"
#include "songmap/model/MapLayout.h"
#include "songmap/model/MapLayoutCache.h"
#include "songmap/model/StaticMapGeometry.h"
#include "songmap/view/MapFonts.h"

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>
#include <map>
#include <memory>

namespace songmap {

class StaticMapSlice;

class StaticMapLayer : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT

    // Inputs.
    Q_PROPERTY(engine::SongMapModel model READ model WRITE setModel NOTIFY modelChanged)
    // The playhead in bars: the map scrolls to keep it at 38 % of the width.
    Q_PROPERTY(double position READ position WRITE setPosition NOTIFY positionChanged)
    // The type preset's text family (empty: the system font) and its scale,
    // and the folder their files are in; this run's preset by default.
    Q_PROPERTY(QString textFamily READ textFamily WRITE setTextFamily NOTIFY typeChanged)
    Q_PROPERTY(double textScale READ textScale WRITE setTextScale NOTIFY typeChanged)
    Q_PROPERTY(QString fontsFolder READ fontsFolder WRITE setFontsFolder NOTIFY typeChanged)
    // Rebuilt layouts go to the labels log.
    Q_PROPERTY(bool testHooks READ testHooks WRITE setTestHooks NOTIFY typeChanged)
    // The client whose test-hook probes count the slice redraws (none while
    // the hooks are off).
    Q_PROPERTY(engine::EngineClient* client READ client WRITE setClient NOTIFY clientChanged)

    // What the overlay reads.
    Q_PROPERTY(double scroll READ scroll NOTIFY scrollChanged)
    Q_PROPERTY(double maxScroll READ maxScroll NOTIFY scrollChanged)
    Q_PROPERTY(double fullWidth READ fullWidth NOTIFY scrollChanged)
    Q_PROPERTY(double pixelsPerBar READ pixelsPerBar NOTIFY scrollChanged)
    Q_PROPERTY(int layoutBuilds READ layoutBuilds NOTIFY layoutChanged)
    Q_PROPERTY(int sliceCount READ sliceCount NOTIFY slicesChanged)
    Q_PROPERTY(int firstSlice READ firstSlice NOTIFY slicesChanged)
    // Slice pictures painted since creation (each picture of each slice
    // counts once), and how many slices are painting one now.
    Q_PROPERTY(int repaints READ repaints NOTIFY repaintsChanged)
    Q_PROPERTY(int painting READ painting NOTIFY repaintsChanged)

public:
    explicit StaticMapLayer(QQuickItem* parent = nullptr);
    ~StaticMapLayer() override;

    const engine::SongMapModel& model() const { return model_; }
    double position() const { return position_; }
    QString textFamily() const { return textFamily_; }
    double textScale() const { return textScale_; }
    QString fontsFolder() const { return fontsFolder_; }
    bool testHooks() const { return testHooks_; }
    engine::EngineClient* client() const { return client_; }

    void setModel(const engine::SongMapModel& model);
    void setPosition(double position);
    void setTextFamily(const QString& family);
    void setTextScale(double scale);
    void setFontsFolder(const QString& folder);
    void setTestHooks(bool on);
    void setClient(engine::EngineClient* client);

    // The layout of the current model at (fullWidth, height), from the cache.
    const MapLayout& layout() const { return layout_; }
    const MapScroll& mapScroll() const { return scroll_; }
    double scroll() const { return scroll_.offset; }
    double maxScroll() const { return scroll_.maxOffset; }
    double fullWidth() const { return scroll_.fullWidth; }
    double pixelsPerBar() const { return scroll_.pixelsPerBar; }
    int layoutBuilds() const;
    int sliceCount() const { return static_cast<int>(slices_.size()); }
    int firstSlice() const { return slices_.empty() ? 0 : slices_.begin()->first; }
    int repaints() const { return repaints_; }
    int painting() const;

    // The live slices, by index.
    QList<MapSlice> slices() const;
    const StaticMapSlice* sliceItem(int index) const;

    // Content x of a bar and the bar under a view x, for the current scroll.
    Q_INVOKABLE double barToViewX(double bar) const;
    Q_INVOKABLE double viewXToBar(double viewX) const;

    // Brings layout, scroll and slices up to date now instead of at the next
    // polish (the overlay calls it before drawing a frame).
    Q_INVOKABLE void sync();

signals:
    void modelChanged();
    void positionChanged();
    void typeChanged();
    void scrollChanged();
    void layoutChanged();
    void slicesChanged();
    void repaintsChanged();
    void clientChanged();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void updatePolish() override;

private:
    void invalidate();
    void invalidateType();
    void placeSlices();
    void slicePainted(const StaticMapSlice& slice);

    engine::SongMapModel model_;
    engine::SongMapModel drawnModel_;
    double position_ = 0;
    QString textFamily_;
    double textScale_ = 1.0;
    QString fontsFolder_;
    bool testHooks_ = false;
    QPointer<engine::EngineClient> client_;

    std::shared_ptr<const MapFonts> fonts_;
    std::unique_ptr<MapLayoutCache> cache_;
    int previousBuilds_ = 0; // builds of caches replaced by a type change
    MapLayout layout_;
    MapScroll scroll_;
    std::map<int, StaticMapSlice*> slices_;
    bool dirty_ = true;
    int repaints_ = 0;
};

} // namespace songmap
