/*
 * Hands a signal from its handler to the event loop through a non-blocking pipe. The constructor
 * makes the pipe, claims signalPipe, attaches the notifier and only then installs the handlers;
 * the destructor first restores the dispositions, then withdraws the descriptor and closes the
 * pipe. Both orders matter, because a signal can arrive between any two steps.
 */
#include "platform/TerminationSignals.h"

#include <QSocketNotifier>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

// The pipe's writing end, for the signal handler: the one piece of state a
// handler can reach. -1 while no instance is installed.
std::atomic<int> signalPipe{-1};
// A handler may interrupt code that holds a lock, so a locking atomic could deadlock there.
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void writeSignalNumber(int signal) {
    // write may change errno under the interrupted code, which could be about to read it.
    const int saved = errno;
    const int fd = signalPipe.load(std::memory_order_relaxed);
    if (fd >= 0) {
        const auto byte = static_cast<unsigned char>(signal);
        // A full pipe already holds a wake-up; nothing else can be done here.
        [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
    }
    errno = saved;
}

bool makePipe(std::array<int, 2>& fds) {
    int raw[2] = {-1, -1};
    if (::pipe(raw) != 0) {
        return false;
    }
    for (const int fd : raw) {
        ::fcntl(fd, F_SETFD, ::fcntl(fd, F_GETFD) | FD_CLOEXEC);
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    }
    fds = {raw[0], raw[1]};
    return true;
}

} // namespace

TerminationSignals::TerminationSignals(Handler handler, QObject* parent)
    : QObject(parent)
    , handler_(std::move(handler)) {
    if (!makePipe(pipe_)) {
        return;
    }
    int none = -1;
    // Claims the slot only if it still holds -1, so of two instances racing here just one wins.
    if (!signalPipe.compare_exchange_strong(none, pipe_[1])) {
        // Another instance owns the signals.
        ::close(pipe_[0]);
        ::close(pipe_[1]);
        pipe_ = {-1, -1};
        return;
    }
    notifier_ = new QSocketNotifier(pipe_[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignals::drain);

    for (std::size_t i = 0; i < handled.size(); ++i) {
        struct sigaction current {};
        // With a null new action, sigaction only reports the current disposition.
        if (::sigaction(handled[i], nullptr, &current) != 0 || current.sa_handler == SIG_IGN) {
            continue;
        }
        struct sigaction action {};
        action.sa_handler = &writeSignalNumber;
        sigemptyset(&action.sa_mask);
        // SA_RESTART resumes interrupted system calls; SA_RESETHAND restores the default action
        // once the handler is entered.
        action.sa_flags = SA_RESTART | SA_RESETHAND;
        caught_[i] = ::sigaction(handled[i], &action, &previous_[i]) == 0;
    }
    installed_ = true;
}

TerminationSignals::~TerminationSignals() {
    if (!installed_) {
        return;
    }
    for (std::size_t i = 0; i < handled.size(); ++i) {
        // Skipped signals have no saved disposition in previous_, so leave them alone.
        if (caught_[i]) {
            ::sigaction(handled[i], &previous_[i], nullptr);
        }
    }
    signalPipe.store(-1);
    delete notifier_;
    ::close(pipe_[0]);
    ::close(pipe_[1]);
}

void TerminationSignals::drain() {
    unsigned char buffer[16];
    for (;;) {
        const ssize_t count = ::read(pipe_[0], buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        // Zero is end of file; a negative count is normally EAGAIN, meaning the pipe is empty.
        if (count <= 0) {
            return;
        }
        for (ssize_t i = 0; i < count; ++i) {
            if (handler_) {
                handler_(buffer[i]);
            }
        }
    }
}

} // namespace platform
