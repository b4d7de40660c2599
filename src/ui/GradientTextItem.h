#pragma once

#include "ui/ShownPaintedItem.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace ui {

// One line of text filled with a vertical gradient from `topColor` at the
// top of its line to `bottomColor` at the bottom, at its natural size
// (its implicit size is the line's). Painted again only when it changes.
class GradientTextItem : public ui::ShownPaintedItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(GradientText)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY lookChanged)
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY lookChanged)
    Q_PROPERTY(QColor topColor READ topColor WRITE setTopColor NOTIFY lookChanged)
    Q_PROPERTY(QColor bottomColor READ bottomColor WRITE setBottomColor NOTIFY lookChanged)

public:
    explicit GradientTextItem(QQuickItem* parent = nullptr);

    QString text() const { return text_; }
    void setText(const QString& text);
    QFont font() const { return font_; }
    void setFont(const QFont& font);
    QColor topColor() const { return top_; }
    void setTopColor(const QColor& color);
    QColor bottomColor() const { return bottom_; }
    void setBottomColor(const QColor& color);

    void paint(QPainter* painter) override;

signals:
    void lookChanged();

private:
    void changed();

    QString text_;
    QFont font_;
    QColor top_ = Qt::white;
    QColor bottom_ = Qt::white;
};

} // namespace ui
