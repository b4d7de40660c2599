#pragma once

// The song map's pointer: what the pointer is over (hover), the cursor, and
// the one drag gesture that carries every mouse interaction on the map. A
// plain press ends as a click (listen from a bar, ⌥ asks to branch, a ghost
// take asks to branch onto it); a press on the playhead scrubs; ⇧-drag draws
// a loop; Ctrl-drag (⌘) shapes the energy of a section. Alt or Meta count as ⌥.

#include "engine/model/EngineClient.h"
#include "songmap/model/MapDrafts.h"
#include "songmap/model/MapHitTest.h"
#include "songmap/model/Review.h"
#include "songmap/view/StaticMapLayer.h"
#include "summon/model/MapEnergyEditor.h"

#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <variant>

namespace songmap {

class MapGestureArea : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(engine::EngineClient* client READ client WRITE setClient NOTIFY inputsChanged)
    Q_PROPERTY(songmap::Review* review READ review WRITE setReview NOTIFY inputsChanged)
    Q_PROPERTY(songmap::MapDrafts* drafts READ drafts WRITE setDrafts NOTIFY inputsChanged)
    // SUMMON, for energy drags (a summon::MapEnergyEditor); may be missing.
    // A QObject carrying the interface: the interface is not a QObject, and
    // the map may not name SUMMON's model.
    Q_PROPERTY(QObject* summon READ summon WRITE setSummon NOTIFY inputsChanged)
    Q_PROPERTY(
        songmap::StaticMapLayer* mapLayer READ mapLayer WRITE setMapLayer NOTIFY inputsChanged)
    // The client's test input, the hover the test hooks force: ≥ 0 a node,
    // -2 the playhead, ≤ -1000 header -v - 1000, -999...-100 ghost -v - 100;
    // other negatives no hover; unset: the pointer.
    Q_PROPERTY(QVariant debugHover READ debugHover WRITE setDebugHover NOTIFY hoverChanged)
    Q_PROPERTY(bool dragging READ dragging NOTIFY dragChanged)
    // "node 3", "ghost 1", "header 0", "bar 12", "playhead" or "" (for tests).
    Q_PROPERTY(QString hoverText READ hoverText NOTIFY hoverChanged)
    Q_PROPERTY(int cursorShape READ cursorShape NOTIFY cursorChanged)

public:
    struct Click {
        std::optional<MapHover> hover;
        QPointF origin;
        bool option = false;
        bool operator==(const Click&) const = default;
    };
    struct Scrub {
        double bar = 0;
        bool operator==(const Scrub&) const = default;
    };
    struct Loop {
        double anchor = 0;
        double current = 0;
        bool operator==(const Loop&) const = default;
    };
    struct Energy {
        int section = 0;
        bool operator==(const Energy&) const = default;
    };
    using Drag = std::variant<Click, Scrub, Loop, Energy>;

    explicit MapGestureArea(QQuickItem* parent = nullptr);

    engine::EngineClient* client() const { return client_; }
    Review* review() const { return review_; }
    MapDrafts* drafts() const { return drafts_; }
    QObject* summon() const { return summon_; }
    StaticMapLayer* mapLayer() const { return layer_; }
    QVariant debugHover() const;
    void setClient(engine::EngineClient* client);
    void setReview(Review* review);
    void setDrafts(MapDrafts* drafts);
    void setSummon(QObject* summon);
    void setMapLayer(StaticMapLayer* layer);
    void setDebugHover(const QVariant& value);

    bool dragging() const { return drag_.has_value(); }
    const std::optional<Drag>& drag() const { return drag_; }
    const std::optional<MapHover>& hover() const { return hover_; }
    QString hoverText() const;
    int cursorShape() const { return cursorShape_; }

    // The hover the overlay draws this frame: the test input alone when set;
    // else, with no drag and the pointer inside, resolved afresh at the
    // pointer so captions follow the moving map; else none.
    std::optional<MapHover> overlayHover() const;
    // The bar under the pointer while the playhead is dragged.
    std::optional<double> scrubBar() const;
    // ⌥ held (Alt or Meta), as the keyboard says now.
    bool optionDown() const;
    // Engine capabilities the gestures and captions follow.
    bool canSeek() const;
    bool canReview() const;

    // Placement of the branch card and the hint pill (view coordinates).
    Q_INVOKABLE double cardCentreX(qint64 bar, double scroll) const;
    Q_INVOKABLE double hintCentreX(double bar, double textWidth, double scroll) const;
    // The branch card's texts.
    Q_INVOKABLE QString cardTitle(qint64 bar) const;
    Q_INVOKABLE QString cardDetail(qint64 discards) const;
    Q_INVOKABLE QString cardTakes(const QString& full) const;
    // Asks to branch onto ghost label `label` of the layout (shows the card).
    Q_INVOKABLE void branchOnGhost(qint64 label);

    // The pills the overlay shows for the options of the hovered step, where
    // it draws them (map coordinates): those options answer the pointer
    // there, and a hidden one nowhere else.
    void setShownPills(const QList<ShownPill>& pills);

signals:
    void inputsChanged();
    void hoverChanged();
    void dragChanged();
    void cursorChanged();

protected:
    void hoverEnterEvent(QHoverEvent* event) override;
    void hoverMoveEvent(QHoverEvent* event) override;
    void hoverLeaveEvent(QHoverEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseUngrabEvent() override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    double currentScroll() const;
    double barAt(double viewX) const;
    std::optional<MapHover> hoverAt(const QPointF& point) const;
    void setHover(const std::optional<MapHover>& hover);
    void setCursorFor(const std::optional<MapHover>& hover);
    void setCursorShape(Qt::CursorShape shape);
    void setDrag(const std::optional<Drag>& drag);
    void dragChange(const QPointF& start, const QPointF& location, Qt::KeyboardModifiers mods);
    void dragEnd(const QPointF& location);
    void writeLiveDraft(double a, double b);
    void pointerMoved(const QPointF& point);
    // SUMMON's energy edits, while SUMMON is there.
    summon::MapEnergyEditor* energyEditor() const { return summon_ ? energy_ : nullptr; }

    QPointer<engine::EngineClient> client_;
    QPointer<Review> review_;
    QPointer<MapDrafts> drafts_;
    QPointer<QObject> summon_;
    summon::MapEnergyEditor* energy_ = nullptr; // summon_'s, while it lives
    QPointer<StaticMapLayer> layer_;
    QPointer<QQuickWindow> keysOf_;       // the window whose modifier keys the captions follow
    QMetaObject::Connection followHover_; // the client's forced hover
    std::optional<QList<ShownPill>> shownPills_; // none: no overlay tells

    std::optional<MapHover> hover_;
    std::optional<QPointF> pointer_;
    std::optional<Drag> drag_;
    std::optional<QPointF> dragOrigin_;
    QPointF pressAt_;
    QPointF lastChangeAt_; // where the drag's last change was
    int cursorShape_ = Qt::ArrowCursor;
};

} // namespace songmap
