#pragma once

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QQuickItem>
#include <QSharedPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class QQuickItemGrabResult;

namespace ui {

// The soft glow or shadow of another item's shape (a line of text, an
// icon, a canvas): a picture of `source` taken once (a painted source draws
// it at once, any other is grabbed from the scene once its window shows), its
// coverage blurred by a
// Gaussian of `deviation` points, strengthened by `spread`, moved by
// (`offsetX`, `offsetY`) and drawn in `color`. Laid under the source, over
// its rectangle (anchors.fill: source). A fresh picture is taken when the
// source changes size or `revision` changes (bind it to what changes the
// source's look, e.g. its text); colour and blur changes reuse the last one,
// and the colour's alpha is the node's opacity. One picture is taken at a
// time: changes while it is taken ask for one more once it is ready, and each
// taken picture's grab is let go as soon as its image is read.
class SourceGlowItem : public QQuickItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(SourceGlow)

    Q_PROPERTY(QQuickItem* source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(QVariant revision READ revision WRITE setRevision NOTIFY sourceChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY lookChanged)
    Q_PROPERTY(double deviation READ deviation WRITE setDeviation NOTIFY lookChanged)
    Q_PROPERTY(double spread READ spread WRITE setSpread NOTIFY lookChanged)
    Q_PROPERTY(double offsetX READ offsetX WRITE setOffsetX NOTIFY lookChanged)
    Q_PROPERTY(double offsetY READ offsetY WRITE setOffsetY NOTIFY lookChanged)
    // How many pictures of the source it has taken so far.
    Q_PROPERTY(int grabs READ grabs NOTIFY grabsChanged)

public:
    explicit SourceGlowItem(QQuickItem* parent = nullptr);
    ~SourceGlowItem() override;

    QQuickItem* source() const { return source_; }
    QVariant revision() const { return revision_; }
    QColor color() const { return color_; }
    double deviation() const { return deviation_; }
    double spread() const { return spread_; }
    double offsetX() const { return offsetX_; }
    double offsetY() const { return offsetY_; }
    int grabs() const { return grabs_; }

    void setSource(QQuickItem* value);
    void setRevision(const QVariant& value);
    void setColor(const QColor& value);
    void setDeviation(double value);
    void setSpread(double value);
    void setOffsetX(double value);
    void setOffsetY(double value);

signals:
    void sourceChanged();
    void lookChanged();
    void grabsChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void componentComplete() override;

private:
    // Asks for a fresh picture of the source, once however often it is called
    // before the event loop comes round.
    void scheduleGrab();
    void grab();
    // The grab in flight is ready: its image becomes the coverage.
    void takePicture();
    // The source's picture, `scale` pixels a point, becomes the coverage.
    void takeCoverage(const QImage& picture, double scale);
    // Follows the window the source is shown in: a source grabbed from the
    // scene is taken once that window shows.
    void followWindow();

    QPointer<QQuickItem> source_;
    QVariant revision_;
    QColor color_ = Qt::black;
    double deviation_ = 3;
    double spread_ = 0;
    double offsetX_ = 0;
    double offsetY_ = 0;
    int grabs_ = 0;
    bool grabPending_ = false;
    QSharedPointer<QQuickItemGrabResult> grabbing_; // the grab in flight
    double grabbingScale_ = 1;                      // its pixels a point
    bool grabAgain_ = false;                        // the source changed while a grab was in flight
    bool waitingToShow_ = false;                    // a grab waits for the window to show
    QImage coverage_;                               // the source's coverage, one byte a pixel
    double coverageScale_ = 1;                      // its pixels a point
    bool pictureStale_ = true;
    QList<QMetaObject::Connection> sourceConnections_;
    QMetaObject::Connection windowShown_;
};

} // namespace ui
