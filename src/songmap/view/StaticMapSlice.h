#pragma once

// One 1024-pt slice of the static song map: a texture painted in C++ on the
// application's thread pool and kept on screen until the slice's inputs
// change. Moving the slice (the map scrolling under the playhead) paints
// nothing; while a new picture is being painted the old one stays. A hidden
// slice paints nothing until it is shown.

#include "songmap/view/StaticMapPainter.h"

#include <QFutureWatcher>
#include <QImage>
#include <QQuickItem>
#include <functional>
#include <memory>

namespace songmap {

class MapFonts;

class StaticMapSlice : public QQuickItem {
    Q_OBJECT

public:
    explicit StaticMapSlice(std::shared_ptr<const MapFonts> fonts, QQuickItem* parent = nullptr);
    ~StaticMapSlice() override;

    // What the slice draws. Starts a new picture, and answers true, only when
    // the inputs differ from the ones it holds (model and layout compared
    // field by field).
    bool setInputs(const StaticMapInputs& inputs);
    const StaticMapInputs& inputs() const { return inputs_; }

    // A new text face; paints again.
    void setFonts(std::shared_ptr<const MapFonts> fonts);

    // How many pictures this slice has painted (and shown).
    int paints() const { return paints_; }
    // Whether a picture is being painted.
    bool painting() const { return job_ != nullptr; }

    // Called on the GUI thread after every picture.
    void setPaintedHook(std::function<void(const StaticMapSlice&)> hook) {
        paintedHook_ = std::move(hook);
    }

protected:
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    void paintLater();
    void start();
    void finished();

    std::shared_ptr<const MapFonts> fonts_;
    StaticMapInputs inputs_;
    bool stale_ = true; // the inputs changed since the running (or last) picture began
    QFutureWatcher<QImage>* job_ = nullptr;
    QImage picture_; // kept until it is on the GPU
    bool hasPicture_ = false;
    int paints_ = 0;
    std::function<void(const StaticMapSlice&)> paintedHook_;
};

} // namespace songmap
