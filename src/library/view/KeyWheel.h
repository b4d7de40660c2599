#pragma once

#include "ui/ShownPaintedItem.h"

#include <QImage>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace library {

class LibraryModel;

// The key wheel of the HEALTH card: ready pitched loops per key as two rings
// of twelve sectors in circle-of-fifths order, majors outside in cyan and
// their relative minors inside in aqua, with "KEYS" in the middle. Fits the
// shorter side, centred.
class KeyWheel : public ui::ShownPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(library::LibraryModel* library READ library WRITE setLibrary NOTIFY libraryChanged)

public:
    explicit KeyWheel(QQuickItem* parent = nullptr);

    LibraryModel* library() const { return library_; }
    void setLibrary(LibraryModel* library);
    // Draws these counts instead of the library's (benchmarks, tests).
    void setKeys(const QMap<QString, qint64>& keys);

    void paint(QPainter* painter) override;

signals:
    void libraryChanged();

private:
    // One sector's shape, filled in its ring's colour and in white, where it
    // sits; the 24 of them and the outlines are made once per size and kept.
    struct SectorTile {
        QImage colour;
        QImage white;
        QPointF at;
    };
    void makeTiles(double dpr);
    QMap<QString, qint64> keys() const;

    QPointer<LibraryModel> library_;
    std::optional<QMap<QString, qint64>> own_;
    QList<SectorTile> tiles_; // outer ring 0 … 11, then inner ring
    QImage outlines_;
    QSizeF tileSize_;
    double tileDpr_ = 0;
};

} // namespace library
