#pragma once

#include "engine/wire/LibraryRecords.h"
#include "ui/GlowPictures.h"
#include "ui/ShownPaintedItem.h"

#include <QHash>
#include <QImage>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace library {

class LibraryModel;

// The heat grid of the HEALTH card: ready loops per key role (rows) and tempo
// band (columns), shaded on a logarithmic scale, with the band header, the
// role names and totals and the legend, all drawn in one item. The cell under
// the pointer is outlined and shows its count; `tooltip` and `hoverRect` tell
// the view where and what to show; a click browses exactly that cell's files.
class HeatGrid : public ui::ShownPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(library::LibraryModel* library READ library WRITE setLibrary NOTIFY libraryChanged)
    Q_PROPERTY(QString hoverKey READ hoverKey NOTIFY hoverChanged)
    Q_PROPERTY(QString tooltip READ tooltip NOTIFY hoverChanged)
    Q_PROPERTY(QRectF hoverRect READ hoverRect NOTIFY hoverChanged)

public:
    static constexpr double labelWidth = 46;
    static constexpr double totalWidth = 34;
    static constexpr double spacing = 2;
    static constexpr double headerHeight = 11;
    static constexpr double cellHeight = 13;
    static constexpr double legendHeight = 14;

    explicit HeatGrid(QQuickItem* parent = nullptr);

    LibraryModel* library() const { return library_; }
    void setLibrary(LibraryModel* library);
    // Draws this report instead of the library's (benchmarks, tests).
    void setHealth(const engine::LibHealth& health);

    const QString& hoverKey() const { return hoverKey_; }
    QString tooltip() const;
    QRectF hoverRect() const;

    // The cell at a point of the item, as (row, band index); -1s when none.
    std::pair<int, int> cellAt(QPointF point) const;
    QRectF cellRect(int row, int band) const;
    // The whole grid's height.
    static double gridHeight();

    void paint(QPainter* painter) override;

signals:
    void libraryChanged();
    void hoverChanged();

protected:
    void hoverEnterEvent(QHoverEvent* event) override;
    void hoverMoveEvent(QHoverEvent* event) override;
    void hoverLeaveEvent(QHoverEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseUngrabEvent() override;

private:
    // A cell as drawn at a brightness level (0 … tileLevels; 0 is empty),
    // glow margin included; made once per cell size and kept.
    const QImage& cellTile(int level, QSizeF size, double dpr);

    const engine::LibHealth& report() const;
    void setHover(const QString& key);
    void reload();

    QPointer<LibraryModel> library_;
    std::optional<engine::LibHealth> own_;
    QStringList bands_;
    QString hoverKey_;
    std::pair<int, int> pressed_{-1, -1};
    QHash<int, QImage> tiles_;
    ui::GlowPictures cellGlow_; // the bright cells' glow, for the looks above
    QSizeF tileSize_;
    double tileDpr_ = 0;
};

} // namespace library
