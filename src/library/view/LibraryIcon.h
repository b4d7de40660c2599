#pragma once

#include <QColor>
#include <QPainterPath>
#include <QQuickPaintedItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace library {

// The small glyphs of the Library's views, filled in one colour and centred
// in the item's square: "books.vertical.fill", "folder", "folder.fill",
// "folder.badge.plus", "externaldrive.badge.exclamationmark", "plus",
// "minus", "xmark", "arrow.clockwise", "line.3.horizontal.decrease",
// "stop.fill", "play.fill", "checkmark", "exclamationmark", "sparkles",
// "list.bullet", and for the health and browse cards "waveform.path.ecg",
// "square.grid.3x3", "clock.arrow.circlepath", "list.bullet.rectangle",
// "chevron.down", "chevron.up", "magnifyingglass", "xmark.circle.fill",
// "circle", "pencil", "arrow.uturn.backward", "info.circle" and
// "arrow.triangle.2.circlepath". An unknown name draws nothing.
class LibraryIcon : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    // Stroke weight relative to the regular weight (light 0.75, semibold 1.3).
    Q_PROPERTY(double weight READ weight WRITE setWeight NOTIFY weightChanged)

public:
    explicit LibraryIcon(QQuickItem* parent = nullptr);

    const QString& name() const { return name_; }
    void setName(const QString& name);
    const QColor& color() const { return color_; }
    void setColor(const QColor& color);
    double weight() const { return weight_; }
    void setWeight(double weight);

    void paint(QPainter* painter) override;

    // The glyph's outline in a 24 × 24 box; empty for an unknown name.
    static QPainterPath glyph(const QString& name, double weight = 1.0);

signals:
    void nameChanged();
    void colorChanged();
    void weightChanged();

private:
    QString name_;
    QColor color_ = Qt::white;
    double weight_ = 1.0;
};

} // namespace library
