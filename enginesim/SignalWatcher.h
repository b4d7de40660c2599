#pragma once

#include <QObject>

class QSocketNotifier;

namespace enginesim {

// Turns SIGTERM, SIGINT and SIGHUP into a Qt signal on the main thread (self-pipe). Only one
// watcher may exist in a process.
class SignalWatcher : public QObject {
    Q_OBJECT
public:
    explicit SignalWatcher(QObject* parent = nullptr);
    ~SignalWatcher() override;

    bool isValid() const { return notifier_ != nullptr; }

signals:
    void received(int signalNumber);

private:
    void drain();

    QSocketNotifier* notifier_ = nullptr;
    int readFd_ = -1;
};

} // namespace enginesim
