#pragma once

#include "engine/wire/SongCoreRecords.h"
#include "summon/model/SummonModel.h"
#include "ui/GlowPictures.h"
#include "ui/Overhang.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace summon {

// The energy arc card's editor: the draft's arc as a smooth line over the
// song's sections with a handle per section, the engine's curve dashed
// under it while PREVIEW is on. A press takes the handle nearest to it and
// drags it up and down (hundredths of energy) for the whole drag, writing
// the arc through the model so the song map follows. The line's glow goes
// past the editor's rectangle.
class ArcEditor : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(
        summon::SummonModel* summon READ summonObject WRITE setSummonObject NOTIFY summonChanged)

public:
    explicit ArcEditor(QQuickItem* parent = nullptr);

    SummonModel* summonObject() const;
    void setSummonObject(SummonModel* model);

    // What the editor draws: the arc (the draft's, or the genre's over the
    // song's sections while the draft has none), its sections and the x of
    // each handle.
    struct Inputs {
        QList<double> arc;
        QList<engine::PlanSection> sections;
        QList<double> xs;
    };
    Inputs inputs() const;

    void paint(QPainter* painter) override;

signals:
    void summonChanged();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseUngrabEvent() override;
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;

private:
    void dragTo(QPointF point);
    void endDrag();

    // The engine's curve, which no drag changes, painted once per curve and
    // size.
    const QImage& engineLayer(double dpr);

    // Repaints when the draft's arc or genre changed since the last paint.
    void draftChanged();

    QPointer<SummonModel> model_;
    QList<double> paintedArc_;
    QString paintedGenre_;
    QImage engineLayer_;
    QList<double> engineLayerCurve_;
    QList<QMetaObject::Connection> follow_;
    std::optional<double> pressX_;
    // The editor's picture, with room for the line's glow.
    QPointer<ui::Overhang> overhang_;
    ui::GlowPictures glows_;
};

} // namespace summon
