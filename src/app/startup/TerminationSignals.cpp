#include "app/startup/TerminationSignals.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace quillet {

namespace {

volatile sig_atomic_t writeEnd = -1;
// The signal whose quit the event loop has not taken yet; 0 when none is waiting.
volatile sig_atomic_t waiting = 0;

// Ends the process the way the signal would have without a handler.
void endBy(int signalNumber) {
    ::signal(signalNumber, SIG_DFL);
    ::raise(signalNumber);
}

extern "C" void onUnheard(int) {
    endBy(waiting);
}

extern "C" void onTerminationSignal(int signalNumber) {
    const int savedErrno = errno;
    if (waiting != 0) {
        // Asked twice before the first was heard: the start is stuck, or the user means it.
        endBy(signalNumber);
        return;
    }
    waiting = signalNumber;
    struct sigaction watchdog = {};
    watchdog.sa_handler = onUnheard;
    sigemptyset(&watchdog.sa_mask);
    ::sigaction(SIGALRM, &watchdog, nullptr);
    ::alarm(TerminationSignals::graceSeconds);
    const auto byte = static_cast<unsigned char>(signalNumber);
    // Nothing to do when the pipe is full: a quit is already on its way.
    [[maybe_unused]] const auto written = ::write(writeEnd, &byte, 1);
    errno = savedErrno;
}

} // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {
    if (::pipe2(pipe_.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
        pipe_ = {-1, -1};
        return;
    }
    writeEnd = pipe_[1];
    notifier_ = std::make_unique<QSocketNotifier>(pipe_[0], QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &TerminationSignals::readPipe);

    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < handled.size(); ++i) {
        sigaction(handled[i], &action, &previous_[i]);
    }
}

TerminationSignals::~TerminationSignals() {
    if (pipe_[0] < 0) {
        return;
    }
    for (std::size_t i = 0; i < handled.size(); ++i) {
        sigaction(handled[i], &previous_[i], nullptr);
    }
    ::alarm(0);
    writeEnd = -1;
    waiting = 0;
    notifier_.reset();
    ::close(pipe_[0]);
    ::close(pipe_[1]);
}

void TerminationSignals::readPipe() {
    ::alarm(0);
    waiting = 0;
    unsigned char byte = 0;
    while (::read(pipe_[0], &byte, 1) == 1) {
        emit received(byte);
    }
}

} // namespace quillet
