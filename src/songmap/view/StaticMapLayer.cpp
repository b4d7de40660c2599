/*
 * Keeps a scrolling map drawn by a row of child slice items. The setters store an input and mark
 * the layer dirty, and the work waits for the next polish or an explicit sync, which loads fonts
 * if needed, asks the layout cache for a layout, works out the scroll and places the slices. A new
 * position with nothing else pending skips that path and just moves the slices. Painted slices
 * report back through a hook, which counts them.
 */
#include "songmap/view/StaticMapLayer.h"

#include "engine/model/TimingProbes.h"
#include "platform/Folders.h"
#include "platform/UserDefaults.h"
#include "songmap/model/MapTextMetrics.h"
#include "songmap/view/StaticMapSlice.h"
#include "ui/TypeSet.h"

#include <QSet>
#include <algorithm>
#include <cmath>

namespace songmap {

namespace {

// The test-hooks switch, read once per run.
bool testHooksOn() {
    static const bool on = platform::testHooksSwitch();
    return on;
}

} // namespace

StaticMapLayer::StaticMapLayer(QQuickItem* parent)
    : QQuickItem(parent)
    , textFamily_(ui::TypeSet::current().text.value_or(QString()))
    , textScale_(ui::TypeSet::current().textScale)
    , fontsFolder_(platform::resourcePath(QStringLiteral("Fonts")))
    , testHooks_(testHooksOn()) {
    setClip(true);
    // The layer draws nothing itself: the child slices do, and the clip cuts off the parts of them
    // that reach past the view.
    setFlag(ItemHasContents, false);
}

StaticMapLayer::~StaticMapLayer() = default;

void StaticMapLayer::setModel(const engine::SongMapModel& model) {
    if (model == model_) {
        return;
    }
    model_ = model;
    invalidate();
    emit modelChanged();
}

// A NaN or infinite position counts as 0, so it can't reach the scroll arithmetic, and NaN, which
// never equals itself, can't defeat the check for an unchanged value.
void StaticMapLayer::setPosition(double position) {
    const double value = std::isfinite(position) ? position : 0.0;
    if (value == position_) {
        return;
    }
    position_ = value;
    // The pending sync reads position_ itself, so placing slices here would pair the new scroll
    // with an outdated layout. In this case scrollChanged comes from sync, after positionChanged.
    if (dirty_) {
        polish();
    } else {
        // The scroll moves every frame while the song plays: only the slices
        // move (and, now and then, one comes into reach or leaves).
        const MapScroll scroll = mapScrollOffset(position_, width(), model_.songBars);
        if (!(scroll == scroll_)) {
            scroll_ = scroll;
            placeSlices();
            emit scrollChanged();
        }
    }
    emit positionChanged();
}

void StaticMapLayer::setTextFamily(const QString& family) {
    if (family == textFamily_) {
        return;
    }
    textFamily_ = family;
    invalidateType();
}

void StaticMapLayer::setTextScale(double scale) {
    if (scale == textScale_) {
        return;
    }
    textScale_ = scale;
    invalidateType();
}

void StaticMapLayer::setFontsFolder(const QString& folder) {
    if (folder == fontsFolder_) {
        return;
    }
    fontsFolder_ = folder;
    invalidateType();
}

void StaticMapLayer::setTestHooks(bool on) {
    if (on == testHooks_) {
        return;
    }
    testHooks_ = on;
    invalidateType();
}

void StaticMapLayer::setClient(engine::EngineClient* client) {
    if (client == client_) {
        return;
    }
    // No invalidation: the client is used just for counting redraws and has no part in what is
    // drawn.
    client_ = client;
    emit clientChanged();
}

// Keeps rising across type changes: if a cache that built 3 layouts is replaced and the new one
// has built 1, this gives 4.
int StaticMapLayer::layoutBuilds() const {
    return previousBuilds_ + (cache_ ? cache_->builds() : 0);
}

QList<MapSlice> StaticMapLayer::slices() const {
    QList<MapSlice> list;
    // The map is ordered by index, so the list runs from left to right.
    for (const auto& [index, slice] : slices_) {
        list.append(MapSlice{index, slice->inputs().x0, slice->inputs().sliceW});
    }
    return list;
}

// The pointer holds until placeSlices drops that slice, so look it up again after a scroll or
// sync.
const StaticMapSlice* StaticMapLayer::sliceItem(int index) const {
    const auto it = slices_.find(index);
    return it == slices_.end() ? nullptr : it->second;
}

double StaticMapLayer::barToViewX(double bar) const {
    return mapContentX(bar, scroll_.fullWidth, model_.songBars) - scroll_.offset;
}

double StaticMapLayer::viewXToBar(double viewX) const {
    return mapViewXToBar(viewX, scroll_.offset, scroll_.fullWidth, model_.songBars);
}

void StaticMapLayer::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // A pure move changes neither the layout nor the scroll, so it costs no rebuild.
    if (newGeometry.size() != oldGeometry.size()) {
        invalidate();
    }
}

void StaticMapLayer::updatePolish() {
    sync();
}

void StaticMapLayer::invalidate() {
    dirty_ = true;
    polish();
}

void StaticMapLayer::invalidateType() {
    // The old cache's count must be saved before the reset. The empty cache_ is then what tells
    // sync to load fonts and text metrics again.
    if (cache_) {
        previousBuilds_ += cache_->builds();
    }
    cache_.reset();
    emit typeChanged();
    invalidate();
}

void StaticMapLayer::sync() {
    if (!dirty_) {
        return;
    }
    // Cleared before the work, so that a handler of the signals emitted below can change an input
    // and have its invalidation kept for the next polish.
    dirty_ = false;
    const std::optional<QString> family =
        textFamily_.isEmpty() ? std::nullopt : std::optional<QString>(textFamily_);
    if (!cache_) {
        fonts_ = std::make_shared<const MapFonts>(MapFonts::load(family, textScale_, fontsFolder_));
        // Slices already alive take the new fonts here; those made later in placeSlices get them
        // on construction.
        for (auto& [index, slice] : slices_) {
            slice->setFonts(fonts_);
        }
        cache_ = std::make_unique<MapLayoutCache>(
            testHooks_, MapTextMetrics::load(family, textScale_, fontsFolder_));
    }
    const MapScroll scroll = mapScrollOffset(position_, width(), model_.songBars);
    // The count is taken before the lookup because comparing it afterwards is how a rebuild is
    // noticed; layout_ is copied just in that case.
    const int builds = cache_->builds();
    const MapLayout& layout = cache_->layoutFor(model_, scroll.fullWidth, height());
    const bool layoutChangedNow = cache_->builds() != builds;
    if (layoutChangedNow) {
        layout_ = layout;
    }
    drawnModel_ = staticMapModel(model_);
    const bool scrollChangedNow = !(scroll == scroll_);
    scroll_ = scroll;
    // Runs before layoutChanged and scrollChanged go out, so their handlers see layout, scroll and
    // slices that belong together.
    placeSlices();
    if (layoutChangedNow) {
        emit layoutChanged();
    }
    if (scrollChangedNow) {
        emit scrollChanged();
    }
}

void StaticMapLayer::placeSlices() {
    const QList<MapSlice> wanted = mapSlices(scroll_.offset, width(), scroll_.fullWidth);
    QSet<int> keep;
    for (const MapSlice& slice : wanted) {
        keep.insert(slice.index);
    }
    bool changed = false;
    for (auto it = slices_.begin(); it != slices_.end();) {
        if (keep.contains(it->first)) {
            ++it;
            continue;
        }
        // Unparenting takes the slice off the scene at once, while its deletion waits for the
        // event loop.
        it->second->setParentItem(nullptr);
        it->second->deleteLater();
        it = slices_.erase(it);
        changed = true;
    }
    for (const MapSlice& slice : wanted) {
        // Indexing the map adds a null entry for a missing slice, so null here means the slice has
        // yet to be made.
        StaticMapSlice*& item = slices_[slice.index];
        if (item == nullptr) {
            item = new StaticMapSlice(fonts_, this);
            item->setPaintedHook([this](const StaticMapSlice& painted) { slicePainted(painted); });
            changed = true;
        }
        // Slices lie in content coordinates: one starting at 1024 sits at view x 124 when the
        // scroll offset is 900.
        item->setPosition(QPointF(slice.x0 - scroll_.offset, 0));
        item->setSize(QSizeF(slice.width, height()));
        // The inputs carry the slice's content position but not the scroll offset, so scrolling
        // alone hands a live slice the same values again.
        item->setInputs(StaticMapInputs{drawnModel_, layout_, scroll_.fullWidth, slice.x0,
                                        slice.width, height()});
    }
    // Tells of slices added or removed, not of slices that merely moved.
    if (changed) {
        emit slicesChanged();
    }
}

int StaticMapLayer::painting() const {
    return static_cast<int>(std::count_if(slices_.cbegin(), slices_.cend(), [](const auto& entry) {
        return entry.second->painting();
    }));
}

void StaticMapLayer::slicePainted(const StaticMapSlice& slice) {
    ++repaints_;
    emit repaintsChanged();
    // With the test hooks on, every redraw is counted with its drawn size,
    // "<width>x<height>" in whole points.
    if (engine::TimingProbes* probes = client_ != nullptr ? client_->probes() : nullptr) {
        // The drawn width is the smaller of the map and the slice, and fractions are cut off: a
        // full width of 700.8 with a slice width of 1024 and a height of 300 counts under
        // "700x300".
        const StaticMapInputs& in = slice.inputs();
        probes->bumpFrameCounter(QStringLiteral("static map redraws"),
                                 QStringLiteral("%1x%2")
                                     .arg(static_cast<qint64>(std::min(in.fullWidth, in.sliceW)))
                                     .arg(static_cast<qint64>(in.height)));
    }
}

} // namespace songmap
