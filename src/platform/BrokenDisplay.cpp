#include "platform/BrokenDisplay.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {

// The instance the message handler serves; null while none is installed.
std::atomic<BrokenDisplay*> watching{nullptr};

// The handler runs once, on the main thread, whichever thread sees the
// warning first; `handlerDone` tells the others it has.
std::atomic<bool> handlerStarted{false};
std::atomic<bool> handlerDone{false};

} // namespace

BrokenDisplay::BrokenDisplay(Handler handler, Exit exit)
    : handler_(std::move(handler))
    , exit_(exit) {
    BrokenDisplay* none = nullptr;
    if (!watching.compare_exchange_strong(none, this)) {
        return;
    }
    handlerStarted = false;
    handlerDone = false;
    previous_ = qInstallMessageHandler(&BrokenDisplay::onMessage);
    installed_ = true;
}

BrokenDisplay::~BrokenDisplay() {
    if (!installed_) {
        return;
    }
    qInstallMessageHandler(previous_);
    watching = nullptr;
}

bool BrokenDisplay::announcesExit(QtMsgType type, const QString& message) {
    // "The X11 connection broke (error N). Did the X11 server die?" from the
    // event loop, "The X11 connection broke: <reason> (code N)" from Xlib.
    return type == QtWarningMsg && message.startsWith(QLatin1String("The X11 connection broke"));
}

void BrokenDisplay::defaultExit(int status) {
    std::fflush(nullptr);
    std::_Exit(status);
}

void BrokenDisplay::onMessage(QtMsgType type, const QMessageLogContext& context,
                              const QString& message) {
    BrokenDisplay* self = watching.load();
    if (self == nullptr) {
        return;
    }
    if (self->previous_ != nullptr) {
        self->previous_(type, context, message); // the log keeps why the process ended
    }
    if (announcesExit(type, message)) {
        self->ending();
    }
}

void BrokenDisplay::runHandlerOnce() {
    if (!handlerStarted.exchange(true) && handler_) {
        handler_();
    }
    handlerDone = true;
}

void BrokenDisplay::ending() {
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr || QThread::currentThread() == app->thread()) {
        runHandlerOnce();
    } else {
        // The main thread may be waiting on this one, or see the warning
        // itself soon: wait a while only.
        QMetaObject::invokeMethod(
            app, [this] { runHandlerOnce(); }, Qt::QueuedConnection);
        const QDeadlineTimer deadline(mainThreadWaitMs);
        while (!handlerDone && !deadline.hasExpired()) {
            QThread::msleep(5);
        }
    }
    exit_(1);
}

} // namespace platform
