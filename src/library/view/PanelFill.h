#pragma once

#include "ui/ShownPaintedItem.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

namespace library {

// The painted backgrounds of the Library's two large shapes, redrawn only
// when their size changes. "panel": the overlay's panel (corner 24): its deep
// blue gradient, the nebula art faintly added in, a cyan glow from the top
// centre, an aqua glow low on the left and the gradient rim. "welcome": the
// first-run card (corner 18): its gradient, a cyan glow at the top left and
// its cyan rim. "card": the frame of a Library card (corner 14): its
// gradient, a faint cyan rim and the light along its top edge.
class PanelFill : public ui::ShownPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString kind READ kind WRITE setKind NOTIFY kindChanged)
    // Whether the nebula art was found and drawn.
    Q_PROPERTY(bool artShown READ artShown NOTIFY kindChanged)

public:
    explicit PanelFill(QQuickItem* parent = nullptr);

    const QString& kind() const { return kind_; }
    void setKind(const QString& kind);
    bool artShown() const;

    void paint(QPainter* painter) override;

signals:
    void kindChanged();

private:
    void paintPanel(QPainter& p) const;
    void paintWelcome(QPainter& p) const;
    void paintCard(QPainter& p) const;

    QString kind_ = QStringLiteral("panel");
};

} // namespace library
