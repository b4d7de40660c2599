#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>

namespace platform {

// Qt's X11 platform ends the process with exit(1) when its connection to the
// X server breaks (the server ended or crashed, a forwarded display dropped),
// after a warning that says so. Nothing of the application's own quit runs
// then, and exit() destroys the static objects while other threads still use
// them. This watches the messages for that warning: it runs `handler` on the
// main thread, then ends the process at once with status 1, destroying
// nothing.
//
// A warning raised on another thread (Xlib's, under a render thread) hands
// the handler to the main thread and waits for it a short while, then ends
// the process all the same.
//
// One instance at a time per process; every message still reaches the
// message handler installed before, which the destructor puts back. A second
// instance made while one exists installs nothing.
class BrokenDisplay final {
public:
    using Handler = std::function<void()>;
    using Exit = void (*)(int status);

    explicit BrokenDisplay(Handler handler, Exit exit = &defaultExit);
    ~BrokenDisplay();

    BrokenDisplay(const BrokenDisplay&) = delete;
    BrokenDisplay& operator=(const BrokenDisplay&) = delete;

    bool installed() const { return installed_; }

    // A warning Qt gives just before it ends the process for a broken display.
    static bool announcesExit(QtMsgType type, const QString& message);

    // How long a warning on another thread waits for the handler.
    static constexpr int mainThreadWaitMs = 2000;

private:
    static void defaultExit(int status);
    static void onMessage(QtMsgType type, const QMessageLogContext& context,
                          const QString& message);
    void ending();
    void runHandlerOnce();

    Handler handler_;
    Exit exit_;
    QtMessageHandler previous_ = nullptr;
    bool installed_ = false;
};

} // namespace platform
