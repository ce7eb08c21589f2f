// Turns SIGTERM, SIGINT and SIGHUP into a Qt signal on the event loop, so that logging out or
// kill ends the application the same way quitting does. A start that is stuck before its event
// loop runs can always be ended all the same: when the loop has not taken a signal within
// graceSeconds, or a second one comes first, the process ends at once by that signal. One
// instance per process.
#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <array>
#include <csignal>
#include <memory>

namespace quillet {

class TerminationSignals : public QObject {
    Q_OBJECT

public:
    static constexpr std::array<int, 3> handled{SIGTERM, SIGINT, SIGHUP};
    // How long the event loop has to take a signal (SIGALRM measures it).
    static constexpr unsigned graceSeconds = 3;

    // Installs the handlers; the destructor puts the previous ones back.
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

signals:
    void received(int signalNumber);

private:
    void readPipe();

    // The handler only writes the signal's number into this pipe, the one thing it may do.
    std::array<int, 2> pipe_{-1, -1};
    std::unique_ptr<QSocketNotifier> notifier_;
    std::array<struct sigaction, handled.size()> previous_{};
};

} // namespace quillet
