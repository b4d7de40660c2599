#pragma once

#include <QColor>
#include <QPainterPath>
#include <QQuickPaintedItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace ui {

// The small glyphs of the surface chrome, drawn in one colour:
// "checkmark.circle.fill", "exclamationmark.triangle.fill",
// "info.circle.fill", "xmark", "chevron.left", "chevron.right", "plus" and
// "externaldrive.badge.exclamationmark". An unknown name draws nothing.
class ChromeIcon : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    // Stroke weight relative to the regular weight (light 0.75, semibold 1.3).
    Q_PROPERTY(double weight READ weight WRITE setWeight NOTIFY weightChanged)

public:
    explicit ChromeIcon(QQuickItem* parent = nullptr);

    const QString& name() const { return m_name; }
    void setName(const QString& name);
    const QColor& color() const { return m_color; }
    void setColor(const QColor& color);
    double weight() const { return m_weight; }
    void setWeight(double weight);

    void paint(QPainter* painter) override;

    // The glyph's outline in a 24 × 24 box; empty for an unknown name.
    static QPainterPath glyph(const QString& name, double weight = 1.0);

signals:
    void nameChanged();
    void colorChanged();
    void weightChanged();

private:
    QString m_name;
    QColor m_color = Qt::white;
    double m_weight = 1.0;
};

} // namespace ui
