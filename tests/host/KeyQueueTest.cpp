// Typed keys wait in the key queue until the firmware can take them: the queue's own rules,
// then a firmware calculator that is busy after each key, typed at keyboard speed.
#include "host/KeyQueue.h"

#include "TestPlatform.h"
#include "core/keys/KeyCode.h"
#include "core/keys/Keyboard.h"
#include "host/MicrocodeCalculator.h"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace quillet {

// Failures name the event rather than dump its bytes.
void PrintTo(const KeyQueue::Event& event, std::ostream* out) {
    *out << (event.pressed ? "press " + std::to_string(keyNumber(*event.pressed))
                           : std::string("release"));
}

namespace test {
namespace {

using Event = KeyQueue::Event;

// Takes every event due now.
std::vector<Event> takeAll(KeyQueue& queue, bool firmwareWaiting) {
    std::vector<Event> taken;
    while (const auto event = queue.takeDue(firmwareWaiting)) {
        taken.push_back(*event);
    }
    return taken;
}

TEST(KeyQueueTest, APressIsDueAtOnceAndItsReleaseAfterTheMinimumHold) {
    KeyQueue queue;
    queue.press(KeyCode::enter);
    queue.release();
    EXPECT_EQ(takeAll(queue, true), std::vector<Event>{Event{KeyCode::enter}});
    EXPECT_TRUE(queue.isHolding());
    EXPECT_EQ(queue.instructionsUntilDue(true), KeyQueue::minimumHold);
    queue.advance(KeyQueue::minimumHold - 1);
    EXPECT_TRUE(takeAll(queue, true).empty());
    queue.advance(1);
    EXPECT_EQ(takeAll(queue, false), std::vector<Event>{Event{}}) << "a release needs no sleep";
    EXPECT_FALSE(queue.isHolding());
    EXPECT_TRUE(queue.isEmpty());
}

// The next press after a release waits for the gap and for the firmware to wait for a key,
// or for the longest wait when the firmware never does.
TEST(KeyQueueTest, TheNextPressWaitsForTheGapAndTheFirmware) {
    struct Case {
        const char* what;
        int sinceRelease;
        bool firmwareWaiting;
        bool due;
    };
    static constexpr std::array cases = {
        Case{"within the gap, asleep", KeyQueue::minimumGap - 1, true, false},
        Case{"after the gap, asleep", KeyQueue::minimumGap, true, true},
        Case{"after the gap, awake", KeyQueue::minimumGap, false, false},
        Case{"awake short of the longest wait", KeyQueue::maximumWait - 1, false, false},
        Case{"awake for the longest wait", KeyQueue::maximumWait, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        KeyQueue queue;
        queue.press(KeyCode::sto);
        queue.release();
        queue.press(KeyCode::rcl);
        ASSERT_EQ(takeAll(queue, true).size(), 1U);
        queue.advance(KeyQueue::minimumHold);
        ASSERT_EQ(takeAll(queue, true), std::vector<Event>{Event{}});
        queue.advance(c.sinceRelease);
        EXPECT_EQ(takeAll(queue, c.firmwareWaiting),
                  c.due ? std::vector<Event>{Event{KeyCode::rcl}} : std::vector<Event>{});
    }
}

TEST(KeyQueueTest, KeysPressedOverEachOtherComeOneAtATime) {
    KeyQueue queue;
    // The second key goes down before the first comes up; the trailing release finds no key.
    queue.press(Keyboard::digit(1));
    queue.press(Keyboard::digit(2));
    queue.release();
    queue.release();
    queue.release();
    std::vector<Event> taken;
    for (int i = 0; i < 4 * KeyQueue::maximumWait && !queue.isEmpty(); ++i) {
        const auto now = takeAll(queue, true);
        taken.insert(taken.end(), now.begin(), now.end());
        queue.advance(1);
    }
    EXPECT_EQ(taken, (std::vector<Event>{Event{Keyboard::digit(1)}, Event{},
                                         Event{Keyboard::digit(2)}, Event{}}));
    EXPECT_FALSE(queue.isHolding());
}

// The longest number the display shows (ten digits, point, EEX, two exponent digits and both
// signs) is sixteen keys: pasted at once, every one of them comes through.
TEST(KeyQueueTest, SixteenKeysPastedAtOnceAllComeThrough) {
    constexpr int longestNumber = 16;
    KeyQueue queue;
    for (int i = 0; i < longestNumber; ++i) {
        queue.press(Keyboard::digit(i % 10));
        queue.release();
    }
    int presses = 0;
    for (int i = 0; i < longestNumber * KeyQueue::maximumWait && !queue.isEmpty(); ++i) {
        for (const auto& event : takeAll(queue, true)) {
            presses += event.pressed ? 1 : 0;
        }
        queue.advance(1);
    }
    EXPECT_EQ(presses, longestNumber);
}

TEST(KeyQueueTest, AFullQueueDropsWholeKeysAndNeverKeepsOneDown) {
    KeyQueue queue;
    constexpr int typed = 40;
    int presses = 0;
    int releases = 0;
    const auto takeDue = [&] {
        for (const auto& event : takeAll(queue, true)) {
            ++(event.pressed ? presses : releases);
        }
    };
    for (int i = 0; i < typed; ++i) {
        queue.press(Keyboard::digit(i % 10));
        queue.release();
        takeDue();
        EXPECT_LE(queue.size(), KeyQueue::capacity);
    }
    EXPECT_EQ(presses, 1) << "the first key is taken at once";
    // Its release and sixteen more keys fill all but one place, too few for another key.
    EXPECT_EQ(queue.size(), KeyQueue::capacity - 1);
    for (int i = 0; i < typed * KeyQueue::maximumWait && !queue.isEmpty(); ++i) {
        takeDue();
        queue.advance(1);
    }
    EXPECT_EQ(presses, static_cast<int>(KeyQueue::capacity / 2));
    EXPECT_EQ(releases, presses);
    EXPECT_FALSE(queue.isHolding());
}

// However long the key was held, the next press waits the whole gap after a clear, as after
// the release it stands for.
TEST(KeyQueueTest, ClearingDropsThePendingKeysAndTheHeldOne) {
    for (const int held : {0, KeyQueue::minimumHold, KeyQueue::maximumWait}) {
        SCOPED_TRACE(held);
        KeyQueue queue;
        queue.press(KeyCode::enter);
        queue.release();
        queue.press(KeyCode::sto);
        ASSERT_EQ(takeAll(queue, true).size(), 1U);
        queue.advance(held);
        EXPECT_TRUE(queue.clear());
        EXPECT_TRUE(queue.isEmpty());
        EXPECT_FALSE(queue.isHolding());
        EXPECT_FALSE(queue.clear()) << "nothing held any more";
        queue.release();
        EXPECT_TRUE(queue.isEmpty()) << "the cleared key's release has nothing to release";
        queue.press(KeyCode::rcl);
        EXPECT_TRUE(takeAll(queue, true).empty()) << "the cleared key counts as released just now";
        queue.advance(KeyQueue::minimumGap - 1);
        EXPECT_TRUE(takeAll(queue, true).empty());
        queue.advance(1);
        EXPECT_EQ(takeAll(queue, true), std::vector<Event>{Event{KeyCode::rcl}});
    }
}

// Like real firmware, busy for a while after each key: it logs the key's scan code in the next
// of registers E1 to FF (their count in E0), works for about 400 instructions, waits for the
// key to come up and only then powers off until the next. From the press to sleeping again a
// key takes about 430 instructions, more than the 307 between keys typed 80 ms apart.
constexpr std::string_view busyKeyLogSource = R"(
        .org 0
        jc cold
scan:   ?key
        jnc sleep
        c=0 w
        pt=1
        ldc 0xE
        ldc 0
        ramsel              ; register E0: the keys taken so far
        rdram
        c=c+1 x
        wrram
        a=c w
        c=0 w
        pt=1
        ldc 0xE
        ldc 0
        c=a+c x             ; register E0 + count for this key
        ramsel
        c=0 w
        c=key
        rcr 3               ; scan code in C[1..0]
        wrram
        c=0 w
        pt=2
        ldc 0
        ldc 0xC
        ldc 8               ; 0xC8: 201 turns of two instructions
work:   c=c-1 x
        jnc work
release: kbreset
        ?key
        jc release
sleep:  off
cold:   hex
        dispoff
        disptog
        go scan
)";

constexpr int logCount = 0xE0;

// A key typed on the computer keyboard: down at a moment and up a moment later.
struct Stroke {
    KeyCode keyCode;
    double down;
    double up;
};

class TypedKeysTest : public testing::Test, protected TestPlatform {
protected:
    TypedKeysTest() {
        installFirmware(ModelId::hp11c, assemble(busyKeyLogSource));
        calculator = std::make_unique<MicrocodeCalculator>(CalculatorModel::hp11c(), platform);
        calculator->setActive(true);
    }

    const Nut& nut() const { return *calculator->nut(); }

    // The scan codes the firmware took, in order, without the ON tap of the first start.
    std::vector<int> taken() const {
        const auto& count = nut().ram[logCount];
        std::vector<int> codes;
        for (int i = 2; i <= count[1] * 16 + count[0]; ++i) {
            const auto& entry = nut().ram[static_cast<std::size_t>(logCount + i)];
            codes.push_back(entry[1] * 16 + entry[0]);
        }
        return codes;
    }

    // Ticks at 60 Hz for the given time; before each tick, every key event that happened since
    // the one before reaches the calculator, typed or played directly.
    void play(const std::vector<Stroke>& strokes, bool queued, double seconds) {
        struct Moment {
            double at;
            std::optional<KeyCode> down;
        };
        std::vector<Moment> moments;
        for (const auto& stroke : strokes) {
            moments.push_back({stroke.down, stroke.keyCode});
            moments.push_back({stroke.up, std::nullopt});
        }
        std::stable_sort(moments.begin(), moments.end(),
                         [](const Moment& a, const Moment& b) { return a.at < b.at; });
        std::size_t next = 0;
        const int ticks = static_cast<int>(seconds * 60);
        for (int tick = 1; tick <= ticks; ++tick) {
            const double now = tick / 60.0;
            for (; next < moments.size() && moments[next].at <= now; ++next) {
                const auto& down = moments[next].down;
                if (down && queued) {
                    calculator->queueKeyDown(*down);
                } else if (down) {
                    calculator->keyDown(*down);
                } else if (queued) {
                    calculator->queueKeyUp();
                } else {
                    calculator->keyUp();
                }
            }
            clock.advance(1.0 / 60);
            timers.fire();
        }
    }

    static int scanCode(KeyCode keyCode) { return *Keyboard::nutCode(keyCode); }

    std::unique_ptr<MicrocodeCalculator> calculator;
};

// Twelve digits, 80 ms apart and each held 30 ms.
std::vector<Stroke> twelveDigits() {
    std::vector<Stroke> strokes;
    for (int i = 0; i < 12; ++i) {
        strokes.push_back({Keyboard::digit((i + 1) % 10), 0.080 * i, 0.080 * i + 0.030});
    }
    return strokes;
}

std::vector<int> scanCodes(const std::vector<Stroke>& strokes) {
    std::vector<int> codes;
    for (const auto& stroke : strokes) {
        codes.push_back(*Keyboard::nutCode(stroke.keyCode));
    }
    return codes;
}

TEST_F(TypedKeysTest, TwelveDigitsTypedAtKeyboardSpeedAreAllSeenInOrder) {
    play(twelveDigits(), true, 3.0);
    EXPECT_EQ(taken(), scanCodes(twelveDigits()));
    EXPECT_TRUE(calculator->keyQueue().isEmpty());
    EXPECT_FALSE(nut().keyDown);
    EXPECT_FALSE(nut().awake) << "the firmware is waiting for the next key";
}

// Why the queue exists: the same keys played straight onto the key line come while the
// firmware still works on the key before, and some are never seen.
TEST_F(TypedKeysTest, TheSameDigitsPlayedDirectlyLoseKeys) {
    play(twelveDigits(), false, 3.0);
    EXPECT_LT(taken().size(), 12U);
    EXPECT_GT(taken().size(), 0U);
}

TEST_F(TypedKeysTest, AKeyHeldLongStaysDownUntilItsRelease) {
    calculator->queueKeyDown(KeyCode::swap);
    play({}, true, 2.0);
    EXPECT_TRUE(nut().keyDown);
    EXPECT_TRUE(nut().awake) << "the firmware waits for the key to come up";
    EXPECT_EQ(taken(), std::vector<int>{scanCode(KeyCode::swap)});
    calculator->queueKeyUp();
    EXPECT_FALSE(nut().keyDown) << "held longer than the minimum, it comes up at once";
    play({}, true, 0.1);
    EXPECT_FALSE(nut().awake);
}

// A burst typed between two ticks, as a paste makes it, with one key pressed over another.
TEST_F(TypedKeysTest, ABurstWithinOneTickKeepsItsOrder) {
    const std::vector<KeyCode> keys = {Keyboard::digit(3), KeyCode::point, Keyboard::digit(1),
                                       Keyboard::digit(4), KeyCode::enter};
    calculator->queueKeyDown(keys[0]);
    EXPECT_TRUE(nut().keyDown) << "the first press reaches the sleeping firmware at once";
    calculator->queueKeyUp();
    calculator->queueKeyDown(keys[1]);
    calculator->queueKeyDown(keys[2]); // before the point comes up
    calculator->queueKeyUp();
    calculator->queueKeyUp();
    for (std::size_t i = 3; i < keys.size(); ++i) {
        calculator->queueKeyDown(keys[i]);
        calculator->queueKeyUp();
    }
    play({}, true, 2.0);
    std::vector<int> expected;
    for (const KeyCode key : keys) {
        expected.push_back(scanCode(key));
    }
    EXPECT_EQ(taken(), expected);
    EXPECT_FALSE(nut().keyDown);
}

// The longest number a paste types: ten digits, point, CHS, EEX, two exponent digits, CHS.
std::vector<KeyCode> longestNumber() {
    constexpr KeyCode chs{16};
    constexpr KeyCode eex{26};
    std::vector<KeyCode> keys = {Keyboard::digit(1), KeyCode::point};
    for (int digit = 2; digit <= 10; ++digit) {
        keys.push_back(Keyboard::digit(digit % 10));
    }
    const std::vector<KeyCode> rest = {chs, eex, Keyboard::digit(9), Keyboard::digit(9), chs};
    keys.insert(keys.end(), rest.begin(), rest.end());
    return keys;
}

TEST_F(TypedKeysTest, APastedNumberArrivesWholeOrNotAtAll) {
    const std::vector<KeyCode> number = longestNumber();
    ASSERT_TRUE(calculator->enterNumber(number));
    play({}, true, 4.0);
    std::vector<int> expected;
    for (const KeyCode key : number) {
        expected.push_back(scanCode(key));
    }
    EXPECT_EQ(taken(), expected);

    // With keys still waiting there is no room for all of it: none of it is typed.
    for (const int digit : {7, 8, 9}) {
        calculator->queueKeyDown(Keyboard::digit(digit));
        calculator->queueKeyUp();
    }
    EXPECT_FALSE(calculator->enterNumber(number));
    play({}, true, 2.0);
    for (const int digit : {7, 8, 9}) {
        expected.push_back(scanCode(Keyboard::digit(digit)));
    }
    EXPECT_EQ(taken(), expected);
}

TEST_F(TypedKeysTest, BecomingInactiveDropsTheWaitingKeysAndReleasesTheHeldOne) {
    for (const int digit : {7, 8, 9}) {
        calculator->queueKeyDown(Keyboard::digit(digit));
    }
    ASSERT_TRUE(nut().keyDown);
    calculator->setActive(false);
    EXPECT_TRUE(calculator->keyQueue().isEmpty());
    EXPECT_FALSE(calculator->keyQueue().isHolding());
    EXPECT_FALSE(nut().keyDown);
    calculator->setActive(true);
    play({}, true, 1.0);
    EXPECT_EQ(taken(), std::vector<int>{scanCode(Keyboard::digit(7))});
}

TEST_F(TypedKeysTest, AMousePressDropsTheTypedKeysStillWaiting) {
    calculator->queueKeyDown(Keyboard::digit(1));
    play({}, true, 0.05);
    calculator->queueKeyUp();
    calculator->queueKeyDown(Keyboard::digit(2));
    calculator->queueKeyUp();
    ASSERT_FALSE(calculator->keyQueue().isEmpty()) << "the firmware still works on the first";
    calculator->keyDown(KeyCode::enter);
    EXPECT_TRUE(calculator->keyQueue().isEmpty());
    play({}, true, 0.2);
    calculator->keyUp();
    play({}, true, 1.0);
    EXPECT_EQ(taken(), (std::vector<int>{scanCode(Keyboard::digit(1)), scanCode(KeyCode::enter)}));
}

} // namespace
} // namespace test
} // namespace quillet
