#pragma once

// Whether a mouse button (or a finger) is down anywhere in the application.
// Tooltips read it: none shows while its control is pressed or dragged, so a
// tooltip never covers the value being dragged.

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace ui {

class PointerPresses : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool down READ down NOTIFY downChanged)

public:
    explicit PointerPresses(QObject* parent = nullptr);
    ~PointerPresses() override;

    bool down() const { return down_; }

signals:
    void downChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setDown(bool down);

    bool down_ = false;
};

} // namespace ui
