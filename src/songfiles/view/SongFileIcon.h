#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The small glyphs of the song files' views, drawn in one colour:
// "arrow.counterclockwise.circle.fill" (the recover card), "folder", "power",
// "mic", "sparkles", "ellipsis", "arrow.uturn.backward" and "xmark". An
// unknown name draws nothing.
namespace songfiles {

class SongFileIcon : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)

public:
    explicit SongFileIcon(QQuickItem* parent = nullptr);

    const QString& name() const { return name_; }
    void setName(const QString& name);
    const QColor& color() const { return color_; }
    void setColor(const QColor& color);

    // Whether a name has a glyph.
    static bool known(const QString& name);

    void paint(QPainter* painter) override;

signals:
    void nameChanged();
    void colorChanged();

private:
    QString name_;
    QColor color_ = Qt::white;
};

} // namespace songfiles
