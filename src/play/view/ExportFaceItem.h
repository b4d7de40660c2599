#pragma once

#include "play/view/ButtonItem.h"
#include "play/view/ControlPaint.h"

namespace play {

// The EXPORT capsule, 30 pt tall and at least 150 wide: the export face
// (share symbol or the warning, "EXPORT", the menu chevron) or, while
// rendering, a turning spinner, the elapsed time and a light band sweeping
// across. It follows the client's export state and `menuOpen`; a click
// (ignored while rendering) emits `clicked`. Redraws 30 times a second only
// while rendering.
class ExportFaceItem : public play::ButtonItem {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString tooltip READ tooltip NOTIFY lookChanged)
    Q_PROPERTY(double faceWidth READ faceWidth NOTIFY lookChanged)
    // The export menu is open (the window's state): the capsule glows.
    Q_PROPERTY(bool menuOpen READ menuOpen WRITE setMenuOpen NOTIFY lookChanged)

public:
    explicit ExportFaceItem(QQuickItem* parent = nullptr);

    bool menuOpen() const { return menuOpen_; }
    void setMenuOpen(bool open);

    void paint(QPainter* painter) override;
    QString tooltip() const;
    // The capsule's width for the current face.
    double faceWidth() const;

signals:
    void lookChanged();

protected:
    bool animating(double t) const override;
    bool hits(const QPointF& point) const override;
    void clientAttached() override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool rendering() const;
    // The width of the content row (symbol, text, chevron and their gaps).
    double contentWidth() const;
    void changed();
    QRectF capsule() const;

    paint::ShadowCache shadows_;
    bool menuOpen_ = false;
};

} // namespace play
