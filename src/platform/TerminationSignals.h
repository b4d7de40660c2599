#pragma once

#include <QObject>
#include <array>
#include <csignal>
#include <functional>

class QSocketNotifier;

namespace platform {

// Turns the requests to end the process (SIGTERM from `kill` or a logout,
// SIGINT from Ctrl+C in a terminal, SIGHUP when the terminal or session goes
// away) into a call on the event loop of the thread that made this object,
// so the application can quit the ordinary way and run its will-terminate
// step. The signal handler only writes the signal's number into a pipe; a
// socket notifier reads it on the event loop and calls `handler`.
//
// Each signal is caught once: after it has been delivered, a second one of
// the same kind does what it did before (ends the process), so a quit that
// hangs can still be cut short. A signal the process was started to ignore
// (nohup) stays ignored.
//
// One instance at a time per process; the destructor puts back the previous
// dispositions. A second instance made while one exists installs nothing.
class TerminationSignals : public QObject {
    Q_OBJECT

public:
    using Handler = std::function<void(int signal)>;

    static constexpr std::array<int, 3> handled = {SIGTERM, SIGINT, SIGHUP};

    explicit TerminationSignals(Handler handler, QObject* parent = nullptr);
    ~TerminationSignals() override;

    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // True when the pipe, the notifier and the handlers are in place.
    bool installed() const { return installed_; }

private:
    void drain();

    Handler handler_;
    std::array<int, 2> pipe_{-1, -1};
    QSocketNotifier* notifier_ = nullptr;
    std::array<struct sigaction, handled.size()> previous_{};
    std::array<bool, handled.size()> caught_{};
    bool installed_ = false;
};

} // namespace platform
