#include "app/startup/TerminationSignals.h"

#include <QEventLoop>
#include <QTimer>
#include <array>
#include <chrono>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>
#include <optional>
#include <string>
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

// The wait status of a child that runs body and exits with what it returns; -1 when there was
// no child.
int statusOfChild(const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(body());
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) {
        return -1;
    }
    return status;
}

// How a child that never reaches its event loop, as a start stuck on a read would, ended after
// these signals: the signal that ended it, 0 when it ended otherwise or lived on for 30 s.
int signalEndingAStuckChild(std::initializer_list<int> signalNumbers) {
    const int status = statusOfChild([signalNumbers] {
        const TerminationSignals terminationSignals;
        for (const int signalNumber : signalNumbers) {
            std::raise(signalNumber);
        }
        ::sleep(30);
        return 0;
    });
    return status != -1 && WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

TEST(TerminationSignalsTest, AStartStuckBeforeItsEventLoopEndsAtTheSecondSignal) {
    struct Case {
        int first;
        int second;
    };
    // The second signal ends it by its own number; waiting for the first one's time to run out
    // would end it by the first.
    static constexpr std::array cases = {
        Case{SIGTERM, SIGTERM}, Case{SIGINT, SIGINT}, Case{SIGHUP, SIGHUP},
        Case{SIGTERM, SIGINT},  Case{SIGINT, SIGHUP}, Case{SIGHUP, SIGTERM},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + " then " + std::to_string(c.second));
        EXPECT_EQ(signalEndingAStuckChild({c.first, c.second}), c.second);
    }
}

TEST(TerminationSignalsTest, AStartStuckBeforeItsEventLoopEndsSoonAfterOneSignal) {
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(signalEndingAStuckChild({SIGTERM}), SIGTERM);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
}

// A quit the event loop took is done with: a later signal is a new request for the loop, not
// a second one that ends the process. In a child, which such a second one would end.
TEST(TerminationSignalsTest, ASignalTheEventLoopTookLeavesTheNextOneToTheLoop) {
    const int status = statusOfChild([] {
        TerminationSignals terminationSignals;
        std::raise(SIGTERM);
        if (nextReceived(terminationSignals) != SIGTERM) {
            return 1;
        }
        std::raise(SIGINT);
        return nextReceived(terminationSignals) == SIGINT ? 0 : 2;
    });
    ASSERT_NE(status, -1);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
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
