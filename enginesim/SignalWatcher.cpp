/*
 * Carries a signal number from the handler to the Qt event loop through a pair of connected
 * sockets. The handler writes one byte, the notifier wakes on the other end, and draining emits
 * one Qt signal per byte read. If the pair cannot be made, no handler is installed.
 */
#include "SignalWatcher.h"

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace enginesim {

namespace {

// The write end of the self-pipe: set once before the handlers are installed.
int& writeFd() {
    static int fd = -1;
    return fd;
}

extern "C" void onSignal(int signalNumber) {
    // The handler may interrupt code that is about to read errno, and write can change it.
    const int saved = errno;
    const auto byte = static_cast<unsigned char>(signalNumber);
    [[maybe_unused]] const auto written = ::write(writeFd(), &byte, 1);
    errno = saved;
}

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

} // namespace

SignalWatcher::SignalWatcher(QObject* parent)
    : QObject(parent) {
    int fds[2] = {-1, -1};
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, fds) != 0) {
        return;
    }
    writeFd() = fds[0];
    readFd_ = fds[1];
    notifier_ = new QSocketNotifier(readFd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &SignalWatcher::drain);

    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int number : kSignals) {
        ::sigaction(number, &action, nullptr);
    }
}

SignalWatcher::~SignalWatcher() {
    struct sigaction action {};
    // The default action comes back first, so that a late signal does not write to a closed
    // descriptor.
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (const int number : kSignals) {
        ::sigaction(number, &action, nullptr);
    }
    if (readFd_ >= 0) {
        ::close(readFd_);
        ::close(writeFd());
        writeFd() = -1;
    }
}

void SignalWatcher::drain() {
    unsigned char byte = 0;
    // The socket is non-blocking, so an empty queue ends the loop.
    while (::read(readFd_, &byte, 1) == 1) {
        emit received(byte);
    }
}

} // namespace enginesim
