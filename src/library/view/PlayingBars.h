#pragma once

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace ui {
class FrameTicker;
}

namespace library {

// The level bars of the file that plays once: three aqua capsules, bottom-
// aligned, each swinging at its own speed with the engine's level. Redraws at
// most 20 times a second while visible; a browse row holds one only while its
// file plays, so it rests otherwise.
class PlayingBars : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double level READ level WRITE setLevel NOTIFY levelChanged)
    // Frames drawn (for a test that it moves).
    Q_PROPERTY(int frames READ frames NOTIFY framesChanged)

public:
    explicit PlayingBars(QQuickItem* parent = nullptr);
    ~PlayingBars() override;

    double level() const { return level_; }
    void setLevel(double level);
    int frames() const { return frames_; }

    void paint(QPainter* painter) override;

signals:
    void levelChanged();
    void framesChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& data) override;

private:
    void follow();

    double level_ = 0;
    int frames_ = 0;
    ui::FrameTicker* ticker_;
};

} // namespace library
