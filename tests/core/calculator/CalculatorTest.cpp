/*
 * Exercises the behaviour the Calculator base class supplies to its subclasses, and the small
 * types it works with. Two subclasses override its hooks and record the calls, so the tests can
 * compare what goes in through the public methods with what arrives at the hooks, and in which
 * order. Display changes travel on through a ChangeNotifier, whose Subscription objects decide by
 * their lifetime how long a callback is reached. The remaining tests fix the equality and the
 * default values of LCDContent and ProgramContent.
 */
#include "core/calculator/Calculator.h"

#include <array>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace quillet {
namespace {

// A calculator that records what the base class asks of it.
class RecordingCalculator : public Calculator {
public:
    RecordingCalculator() : Calculator(CalculatorModel::hp11c()) {}

    // Lets a test change the display from outside, as a subclass would from within.
    void show(const LCDContent& content) { setDisplay(content); }
    // Counts calls of the hook, not changes of the value, so setting the same state again adds to
    // it.
    int activeChanges = 0;

protected:
    void activeDidChange() override { ++activeChanges; }
};

TEST(CalculatorTest, StartsBlankInactiveAndAvailableWithoutTransfer) {
    RecordingCalculator calculator;
    EXPECT_EQ(calculator.display(), LCDContent::blank);
    EXPECT_FALSE(calculator.isActive());
    EXPECT_TRUE(calculator.isAvailable());
    EXPECT_FALSE(calculator.canTransferPrograms());
    // Without overridden handlers a read gives an empty optional and a load reports false, which
    // agrees with canTransferPrograms.
    EXPECT_FALSE(calculator.readProgram());
    EXPECT_FALSE(calculator.loadProgram(ProgramContent{}));
    EXPECT_EQ(calculator.model(), CalculatorModel::hp11c());
}

TEST(CalculatorTest, RunsAtTheRealSpeedUntilToldAFactorAbove0) {
    RecordingCalculator calculator;
    EXPECT_EQ(calculator.speedFactor(), 1);
    struct Case {
        double factor;
        double taken;
    };
    // The rows share one calculator, so their order matters: 0 comes after 0.5 and must give 1,
    // which shows that a refused factor resets the speed and does not keep the previous one. NaN
    // compares false with every number, so a check written as "factor <= 0" would let it through.
    const std::array<Case, 6> cases{{
        {100, 100},
        {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()},
        {0.5, 0.5},
        {0, 1},
        {-10, 1},
        {std::numeric_limits<double>::quiet_NaN(), 1},
    }};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.factor);
        calculator.setSpeedFactor(c.factor);
        EXPECT_EQ(calculator.speedFactor(), c.taken);
    }
}

TEST(CalculatorTest, EverySetOfActiveReachesTheCalculator) {
    RecordingCalculator calculator;
    // The calculator is already inactive, yet the hook must run; the two equal calls below bring
    // the count to 3 for the same reason.
    calculator.setActive(false);
    EXPECT_EQ(calculator.activeChanges, 1);
    calculator.setActive(true);
    calculator.setActive(true);
    EXPECT_EQ(calculator.activeChanges, 3);
    EXPECT_TRUE(calculator.isActive());
}

// Writes down the wakes and the handlers the public events reach, in order.
class WakingCalculator : public Calculator {
public:
    WakingCalculator() : Calculator(CalculatorModel::hp11c()) {}

    // One list for wakes and handlers together, since separate counters could not show which came
    // first.
    std::vector<std::string> calls;

protected:
    void wake() override { calls.emplace_back("wake"); }
    void handleKeyDown(KeyCode /*keyCode*/) override { calls.emplace_back("down"); }
    void handleKeyUp() override { calls.emplace_back("up"); }
    void handlePressWithON(KeyCode /*keyCode*/) override { calls.emplace_back("ON"); }
    // Returns nothing after logging, because the test looks at the order of calls and not at a
    // program.
    std::optional<ProgramContent> handleReadProgram() override {
        calls.emplace_back("read");
        return std::nullopt;
    }
    bool handleLoadProgram(const ProgramContent& /*content*/) override {
        calls.emplace_back("load");
        return false;
    }
};

// Every event wakes the host once, before its handler; typed keys and a pasted number reach
// the key handlers where the host takes them at once.
TEST(CalculatorTest, EveryEventWakesTheHostOnceBeforeItsHandler) {
    struct Case {
        const char* name;
        std::function<void(Calculator&)> event;
        std::vector<std::string> calls;
    };
    const std::vector<Case> cases{
        {"key down", [](Calculator& c) { c.keyDown(KeyCode::sto); }, {"wake", "down"}},
        {"key up", [](Calculator& c) { c.keyUp(); }, {"wake", "up"}},
        {"typed key down", [](Calculator& c) { c.queueKeyDown(KeyCode::sto); }, {"wake", "down"}},
        {"typed key up", [](Calculator& c) { c.queueKeyUp(); }, {"wake", "up"}},
        {"pasted number",
         [](Calculator& c) {
             // Two keys make four handler calls but just one wake, ahead of the first key.
             c.enterNumber({KeyCode::sto, KeyCode::rcl});
         },
         {"wake", "down", "up", "down", "up"}},
        {"ON combination", [](Calculator& c) { c.pressWithON(KeyCode::sto); }, {"wake", "ON"}},
        {"program read", [](Calculator& c) { c.readProgram(); }, {"wake", "read"}},
        {"program load", [](Calculator& c) { c.loadProgram(ProgramContent{}); }, {"wake", "load"}},
        {"saving the memory wakes nothing", [](Calculator& c) { c.saveContinuousMemory(); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new calculator for each row starts with an empty log, so no calls carry over.
        WakingCalculator calculator;
        c.event(calculator);
        EXPECT_EQ(calculator.calls, c.calls);
    }
}

TEST(CalculatorTest, ObserversSeeTheNewDisplayWhileTheirSubscriptionLives) {
    RecordingCalculator calculator;
    std::vector<LCDContent> seen;
    LCDContent minus;
    minus.segments[0] = 0x40;
    {
        // The subscription must be kept in a variable: it ends with this block, and the blank
        // display shown afterwards must not be recorded. The callback reads display() itself, so
        // it sees the new content only if that is stored before observers are told.
        const auto subscription =
            calculator.changes().subscribe([&] { seen.push_back(calculator.display()); });
        calculator.show(minus);
    }
    calculator.show(LCDContent::blank);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], minus);
}

TEST(ChangeNotifierTest, CallbacksMayUnsubscribeDuringARound) {
    ChangeNotifier notifier;
    int first = 0;
    int second = 0;
    Subscription secondSubscription;
    auto firstSubscription = notifier.subscribe([&] {
        ++first;
        // The first callback drops the second while the round is still running. As the first was
        // subscribed earlier, it runs earlier, and the second must be skipped even in this round,
        // so its count stays 0. In the next round the same reset meets an empty subscription and
        // must do nothing.
        secondSubscription.reset();
    });
    secondSubscription = notifier.subscribe([&] { ++second; });
    notifier.notify();
    notifier.notify();
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 0);
    firstSubscription.reset();
    notifier.notify();
    EXPECT_EQ(first, 2);
}

TEST(ChangeNotifierTest, ASubscriptionMayOutliveItsNotifier) {
    int calls = 0;
    Subscription subscription;
    {
        ChangeNotifier notifier;
        subscription = notifier.subscribe([&] { ++calls; });
        notifier.notify();
    }
    // isActive tells whether the subscription still holds a callback, not whether the notifier
    // exists. The reset that follows must therefore work without touching the destroyed notifier.
    EXPECT_TRUE(subscription.isActive());
    subscription.reset();
    EXPECT_FALSE(subscription.isActive());
    EXPECT_EQ(calls, 1);
}

TEST(ChangeNotifierTest, AMovedSubscriptionKeepsTheCallbackOnce) {
    ChangeNotifier notifier;
    int calls = 0;
    auto original = notifier.subscribe([&] { ++calls; });
    // The callback moves along with the subscription: a count of 2 after the next round would mean
    // it was registered twice, 0 that the move had lost it.
    Subscription moved = std::move(original);
    notifier.notify();
    EXPECT_EQ(calls, 1);
    // Assigning an empty subscription has to release the callback held before, just as reset()
    // does.
    moved = Subscription();
    notifier.notify();
    EXPECT_EQ(calls, 1);
}

TEST(LCDContentTest, EqualityIsByMasks) {
    LCDContent zeros;
    EXPECT_EQ(zeros, LCDContent::blank);
    LCDContent lit;
    lit.segments[10] = 0x200;
    EXPECT_NE(lit, LCDContent::blank);
}

TEST(ProgramContentTest, AbsentRegistersReadAsZeros) {
    ProgramContent content;
    // Reading a register that was not stored gives all zeros, so callers need no check for its
    // presence.
    EXPECT_EQ(content.digits(42), ProgramContent::Digits{});
    ProgramContent::Digits digits{};
    // 15 is more than a decimal digit can be, so the value must come back without being limited to
    // 9.
    digits[13] = 15;
    content.registers[42] = digits;
    EXPECT_EQ(content.digits(42), digits);
    EXPECT_NE(content, ProgramContent{});
}

} // namespace
} // namespace quillet
