#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace engine {
class EngineClient;
}

namespace app {

// What the main window adds to the song's own state: whether the window can
// be seen, the surface's motion (the song wants it and the window is seen)
// and whether the export menu is open. One per shell; QML reaches it as
// AppShell.windowState and hands it to the surface's views.
class WindowState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the shell")

    Q_PROPERTY(bool motion READ motion NOTIFY motionChanged)
    Q_PROPERTY(bool windowVisible READ windowVisible NOTIFY windowVisibleChanged)
    Q_PROPERTY(bool exportMenuOpen READ exportMenuOpen WRITE setExportMenuOpen NOTIFY
                   exportMenuOpenChanged)

public:
    explicit WindowState(QObject* parent = nullptr);

    // The client whose song asks for motion. Without one the surface moves
    // whenever the window is seen.
    void follow(engine::EngineClient* client);

    bool motion() const { return motion_; }
    bool windowVisible() const { return windowVisible_; }
    // The main window was shown (on screen, not minimised) or hidden or
    // covered. Shown again, the surface moves for at least a second.
    void setWindowVisible(bool visible);

    bool exportMenuOpen() const { return exportMenuOpen_; }
    void setExportMenuOpen(bool open);
    Q_INVOKABLE void toggleExportMenu() { setExportMenuOpen(!exportMenuOpen_); }

signals:
    void motionChanged();
    void windowVisibleChanged();
    void exportMenuOpenChanged();

private:
    void refreshMotion();

    QPointer<engine::EngineClient> client_;
    QMetaObject::Connection wanted_;
    bool windowVisible_ = true;
    bool motion_ = true;
    bool exportMenuOpen_ = false;
};

} // namespace app
