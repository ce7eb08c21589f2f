#include "app/TerminationSignals.h"

#include <QEventLoop>
#include <QTimer>
#include <csignal>
#include <gtest/gtest.h>
#include <optional>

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
