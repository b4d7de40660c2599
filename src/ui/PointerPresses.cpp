/*
 * Keeps one flag that tells whether the pointer is pressed, by filtering the events of the whole
 * application. The constructor hooks the filter in and the destructor takes it out again; in
 * between, mouse and touch events that reach a window end in setDown, which signals only real
 * changes. The events themselves travel on untouched.
 */
#include "ui/PointerPresses.h"

#include <QCoreApplication>
#include <QMouseEvent>

namespace ui {

PointerPresses::PointerPresses(QObject* parent)
    : QObject(parent) {
    if (QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->installEventFilter(this);
    }
}

PointerPresses::~PointerPresses() {
    if (QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->removeEventFilter(this);
    }
}

bool PointerPresses::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        // Seen once per event, by the window it goes to.
        if (watched->isWindowType()) {
            // buttons() holds what is still pressed after the event, so letting go of the left
            // button while the right is held stays down.
            setDown(static_cast<const QMouseEvent*>(event)->buttons() != Qt::NoButton);
        }
        break;
    case QEvent::TouchBegin:
        if (watched->isWindowType()) {
            setDown(true);
        }
        break;
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        if (watched->isWindowType()) {
            setDown(false);
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void PointerPresses::setDown(bool down) {
    if (down_ == down) {
        return;
    }
    down_ = down;
    emit downChanged();
}

} // namespace ui
