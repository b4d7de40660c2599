#pragma once

#include "ui/GlyphTable.h"

#include <QColor>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace ui {

// One glyph of a module's table (the shared table when none is set), drawn in
// one colour centred in the item's square. An unknown name draws nothing.
class Glyph : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ui::GlyphTable* table READ table WRITE setTable NOTIFY lookChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY lookChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY lookChanged)
    // Stroke weight relative to the regular weight (light 0.75, semibold 1.3).
    Q_PROPERTY(double weight READ weight WRITE setWeight NOTIFY lookChanged)

public:
    explicit Glyph(QQuickItem* parent = nullptr);

    GlyphTable* table() const { return table_; }
    void setTable(GlyphTable* table);
    const QString& name() const { return name_; }
    void setName(const QString& name);
    const QColor& color() const { return color_; }
    void setColor(const QColor& color);
    double weight() const { return weight_; }
    void setWeight(double weight);

    void paint(QPainter* painter) override;

signals:
    void lookChanged();

private:
    QPointer<GlyphTable> table_;
    QString name_;
    QColor color_ = Qt::white;
    double weight_ = 1.0;
};

} // namespace ui
