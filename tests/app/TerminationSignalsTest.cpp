#include "app/TerminationSignals.h"

#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>

namespace quillet {
namespace {

volatile sig_atomic_t ownHandlerCalls = 0;

extern "C" void ownHandler(int) {
    ownHandlerCalls = ownHandlerCalls + 1;
}

// Runs the event loop until the first termination signal arrives there; nothing when none did
// before the deadline, which only keeps a broken handler from hanging the test.
std::optional<int> nextReceived(TerminationSignals& terminationSignals) {
    std::optional<int> received;
    QEventLoop loop;
    QObject::connect(&terminationSignals, &TerminationSignals::received, &loop,
                     [&](int signalNumber) {
                         received = signalNumber;
                         loop.quit();
                     });
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    loop.exec();
    return received;
}

TEST(TerminationSignalsTest, EachSignalToEndArrivesOnTheEventLoop) {
    for (const int signalNumber : TerminationSignals::handled) {
        SCOPED_TRACE(signalNumber);
        TerminationSignals terminationSignals;
        std::raise(signalNumber);
        EXPECT_EQ(nextReceived(terminationSignals), signalNumber);
    }
}

// How a child that never reaches its event loop, as a start stuck on a read would, ended: the
// signal that ended it, 0 when it ended otherwise or lived on for 30 s.
int signalEndingAStuckChild(int signalNumber, int times) {
    const pid_t child = ::fork();
    if (child == 0) {
        const TerminationSignals terminationSignals;
        for (int i = 0; i < times; ++i) {
            std::raise(signalNumber);
        }
        ::sleep(30);
        ::_exit(0);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) {
        return 0;
    }
    return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

TEST(TerminationSignalsTest, AStartStuckBeforeItsEventLoopEndsAtTheSecondSignal) {
    for (const int signalNumber : TerminationSignals::handled) {
        SCOPED_TRACE(signalNumber);
        EXPECT_EQ(signalEndingAStuckChild(signalNumber, 2), signalNumber);
    }
}

TEST(TerminationSignalsTest, AStartStuckBeforeItsEventLoopEndsSoonAfterOneSignal) {
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(signalEndingAStuckChild(SIGTERM, 1), SIGTERM);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
}

TEST(TerminationSignalsTest, PutsThePreviousHandlersBack) {
    for (const int signalNumber : TerminationSignals::handled) {
        SCOPED_TRACE(signalNumber);
        struct sigaction own = {};
        own.sa_handler = ownHandler;
        sigemptyset(&own.sa_mask);
        struct sigaction before = {};
        ASSERT_EQ(sigaction(signalNumber, &own, &before), 0);
        { const TerminationSignals terminationSignals; }
        ownHandlerCalls = 0;
        std::raise(signalNumber);
        EXPECT_EQ(ownHandlerCalls, 1);
        sigaction(signalNumber, &before, nullptr);
    }
}

} // namespace
} // namespace quillet
