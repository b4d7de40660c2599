#include "songmap/view/StaticMapSlice.h"

#include "songmap/view/MapFonts.h"

#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGTexture>
#include <QtConcurrent/QtConcurrentRun>

namespace songmap {

StaticMapSlice::StaticMapSlice(std::shared_ptr<const MapFonts> fonts, QQuickItem* parent)
    : QQuickItem(parent)
    , fonts_(std::move(fonts)) {
    setFlag(ItemHasContents, true);
}

StaticMapSlice::~StaticMapSlice() {
    // A picture still being painted is waited for and dropped: nothing may
    // paint once the application starts to close.
    if (job_ != nullptr) {
        job_->disconnect(this);
        job_->waitForFinished();
    }
}

bool StaticMapSlice::setInputs(const StaticMapInputs& inputs) {
    if (inputs == inputs_) {
        return false;
    }
    inputs_ = inputs;
    paintLater();
    return true;
}

void StaticMapSlice::setFonts(std::shared_ptr<const MapFonts> fonts) {
    fonts_ = std::move(fonts);
    paintLater();
}

void StaticMapSlice::paintLater() {
    stale_ = true;
    if (job_ == nullptr) {
        start();
    }
}

void StaticMapSlice::start() {
    if (window() == nullptr || !isVisible() || fonts_ == nullptr) {
        return; // painted once the slice is shown in a window
    }
    stale_ = false;
    const double scale = window()->effectiveDevicePixelRatio();
    job_ = new QFutureWatcher<QImage>(this);
    connect(job_, &QFutureWatcher<QImage>::finished, this, &StaticMapSlice::finished);
    job_->setFuture(QtConcurrent::run([inputs = inputs_, fonts = fonts_, scale] {
        return renderStaticMapSlice(inputs, *fonts, scale);
    }));
}

void StaticMapSlice::finished() {
    QFutureWatcher<QImage>* job = job_;
    job_ = nullptr;
    job->deleteLater();
    if (stale_) {
        // The inputs moved on while this picture was painted: paint the
        // newest instead of showing one that is out of date.
        start();
        return;
    }
    picture_ = job->result();
    hasPicture_ = !picture_.isNull();
    ++paints_;
    update();
    if (paintedHook_) {
        paintedHook_(*this);
    }
}

void StaticMapSlice::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickItem::itemChange(change, value);
    if ((change == ItemSceneChange && value.window != nullptr) ||
        change == ItemDevicePixelRatioHasChanged) {
        paintLater();
    } else if (change == ItemVisibleHasChanged && value.boolValue && stale_ && job_ == nullptr) {
        start();
    }
}

QSGNode* StaticMapSlice::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*) {
    auto* node = static_cast<QSGImageNode*>(oldNode);
    if (!hasPicture_) {
        delete node;
        return nullptr;
    }
    if (picture_.isNull() && node == nullptr) {
        // The scene graph let go of the texture (the window was hidden):
        // paint the picture again.
        QMetaObject::invokeMethod(this, &StaticMapSlice::paintLater, Qt::QueuedConnection);
        return nullptr;
    }
    if (!picture_.isNull()) {
        if (node == nullptr) {
            node = window()->createImageNode();
            node->setOwnsTexture(true);
            node->setFiltering(QSGTexture::Linear);
        }
        node->setTexture(window()->createTextureFromImage(picture_));
        // The picture covers the slice it was painted for.
        node->setRect(QRectF(QPointF(0, 0), picture_.deviceIndependentSize()));
        picture_ = QImage();
    }
    return node;
}

} // namespace songmap
