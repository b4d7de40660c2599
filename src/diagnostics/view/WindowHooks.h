#pragma once

#include "diagnostics/model/HookTargets.h"

#include <QImage>
#include <QPointer>
#include <QQuickWindow>
#include <functional>

namespace diagnostics {

// The hooks' hands on the main window: keys and mouse gestures go through
// the window's own event queue, so they meet every rule a player's input
// meets (the keyboard monitor, focus, the items under the pointer).
class WindowHooks final : public HookWindow {
public:
    // Draws the window's content anew at a size, off screen; the application
    // gives it, since it builds the content.
    using ContentRender = std::function<QImage(QSize size)>;

    WindowHooks(QQuickWindow* window, MapAccess map, ContentRender render);

    bool visible() const override;
    void postKey(const HookKey& key) override;
    std::optional<QRectF> faderPillFrame(const QString& role) const override;
    QString hitItem(const QPointF& at) const override;
    bool isActive() const override;
    void activate() override;
    int postGesture(const HookMouseGesture& gesture) override;
    int mapStepCount() const override;
    std::optional<qint64> mapStepNumber(int index) const override;
    std::optional<qint64> mapStepBar(int index) const override;
    bool clickGhost(int n) override;
    void resizeCentred(int width, int height) override;
    void resizeKeepingTop(int width, int height) override;
    QRectF frame() const override;
    QSizeF contentSize() const override;
    bool renderTo(const QString& path) override;

private:
    int menuBarHeight() const;

    QPointer<QQuickWindow> window_;
    MapAccess map_;
    ContentRender render_;
};

} // namespace diagnostics
