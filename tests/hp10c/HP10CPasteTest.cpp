// A pasted number on the HP-10C: entered as a new number whatever is being typed, after a
// message or a pending prefix, and refused while the calculator is off or busy.
#include "KeySequence.h"
#include "core/calculator/NumberEntry.h"
#include "core/keys/KeyCode.h"
#include "core/model/CalculatorModel.h"

#include <array>
#include <gtest/gtest.h>
#include <string_view>

namespace quillet::test {
namespace {

// Gives enterNumber the keys that NumberEntry makes of a text and checks where the number lands.
// The tests start from calm(), whose X of 5 and Y of 3 show in Y and Z whether the paste lifted
// the stack or replaced X. An accepted paste returns true and clears what stood in its way, such
// as a message or a waiting prefix. A refused one returns false and must leave both the state and
// the transient part as they were. fKey and stoKey are pressed alone to leave such a prefix
// waiting.
constexpr Key fKey{keyNumber(KeyCode::f)};
constexpr Key stoKey{keyNumber(KeyCode::sto)};

// The keys a paste of text types, as the clipboard hands them over.
std::vector<KeyCode> pasted(std::string_view text) {
    const auto keys = NumberEntry::keys(text, CalculatorModel::hp10c());
    EXPECT_TRUE(keys.has_value()) << text;
    return keys.value_or(std::vector<KeyCode>{});
}

// X = 5 and Y = 3 before the keys; the rest of the stack is 0.
HP10C::State calm() {
    auto state = dismissed();
    state.x = num("5");
    state.y = num("3");
    return state;
}

struct PasteCase {
    const char* what;
    Keys before;
    std::string_view text;
    const char* x;
    const char* y;
    const char* z;
};

TEST(HP10CPaste, EntersANewNumberWhateverIsBeingTyped) {
    // Typing 7 on calm() gives X 7, Y 5, Z 3, and pasting 3 lifts that to 3, 7, 5. After ENTER or
    // CLx the lift is off, so the paste replaces X: ENTER leaves 7, 7, 5 and the paste makes 3, 7,
    // 5. After 7 + the sum of 12 is a result and moves to Y.
    const std::array cases = {
        PasteCase{"a number being typed goes to Y", {"7"}, "3", "3", "7", "5"},
        PasteCase{"an exponent being typed goes to Y", {"1.5e2"}, "3", "3", "150", "5"},
        PasteCase{"after ENTER the number replaces the copy", {"7", op::enter}, "3", "3", "7", "5"},
        PasteCase{"after an operation the result goes to Y", {"7", op::add}, "4", "4", "12", "3"},
        PasteCase{"after CLx the number replaces X", {op::clx}, "25", "25", "3", "0"},
        PasteCase{"a pending f is dropped", {fKey}, "25", "25", "5", "3"},
        PasteCase{"a pending STO is dropped", {stoKey}, "2", "2", "5", "3"},
        PasteCase{"a negative number with an exponent", {"7"}, "-2.5e-3", "-0.0025", "7", "5"},
    };
    for (const PasteCase& c : cases) {
        SCOPED_TRACE(c.what);
        HP10C engine(calm());
        press(engine, c.before);
        ASSERT_TRUE(engine.enterNumber(pasted(c.text)));
        EXPECT_EQ(engine.state().x, num(c.x));
        EXPECT_EQ(engine.state().y, num(c.y));
        EXPECT_EQ(engine.state().z, num(c.z));
        EXPECT_FALSE(engine.transient().prefix.has_value());
        // If the waiting STO took the pasted 2 as its register number, X would be stored in R2.
        EXPECT_EQ(engine.state().registers[2], Num::zero);
    }
}

TEST(HP10CPaste, SevenThenThreePastedThenPlusGivesTen) {
    HP10C engine(calm());
    press(engine, {"7"});
    // The paste must not continue the entry: 7 and 3 are two numbers whose sum is 10, not the
    // single number 73.
    ASSERT_TRUE(engine.enterNumber(pasted("3")));
    press(engine, {op::add});
    EXPECT_EQ(engine.state().x, num("10"));
}

TEST(HP10CPaste, PastingTwiceKeepsTheFirstNumberInY) {
    HP10C engine(calm());
    ASSERT_TRUE(engine.enterNumber(pasted("25")));
    // The first paste is itself lifted, 25 to Y and the original 5 to Z, so the digits do not run
    // together.
    ASSERT_TRUE(engine.enterNumber(pasted("1e5")));
    EXPECT_EQ(engine.state().x, num("100000"));
    EXPECT_EQ(engine.state().y, num("25"));
    EXPECT_EQ(engine.state().z, num("5"));
}

TEST(HP10CPaste, AShownMessageIsClearedAndTheWholeNumberEntered) {
    // A key pressed while a message shows just clears the message. If the first pasted key were
    // spent that way, 25 would arrive as 5.
    for (const Message message : {Message::error(0), Message::prError()}) {
        auto state = calm();
        state.message = message;
        HP10C engine(state);
        ASSERT_TRUE(engine.enterNumber(pasted("25")));
        EXPECT_FALSE(engine.state().message.has_value());
        EXPECT_EQ(engine.state().x, num("25"));
        EXPECT_EQ(engine.state().y, num("5"));
    }
}

TEST(HP10CPaste, TheSelfTestResultIsClearedLikeAMessage) {
    HP10C engine(calm());
    engine.pressWithON(KeyCode::times);
    // The engine takes at most a second at a time.
    for (double passed = 0; passed <= HP10C::selfTestDuration; passed += 1.0) {
        engine.advance(ticksPerSecond);
    }
    ASSERT_TRUE(engine.transient().selfTestDone);
    ASSERT_TRUE(engine.enterNumber(pasted("25")));
    EXPECT_FALSE(engine.transient().selfTestDone);
    EXPECT_EQ(engine.state().x, num("25"));
}

TEST(HP10CPaste, InProgramModeTheKeysAreRecordedAsTyped) {
    auto state = calm();
    state.programMode = true;
    HP10C engine(state);
    ASSERT_TRUE(engine.enterNumber(pasted("2.5")));
    EXPECT_EQ(engine.state().program[0], op::digit(2));
    EXPECT_EQ(engine.state().program[1], op::point);
    EXPECT_EQ(engine.state().program[2], op::digit(5));
    EXPECT_EQ(engine.state().pc, 3);
    EXPECT_EQ(engine.state().x, num("5"));
}

// prepare is a plain function pointer, so the lambdas in the table must not capture anything.
struct RefusedCase {
    const char* what;
    void (*prepare)(HP10C&);
};

TEST(HP10CPaste, IsRefusedWhileTheCalculatorIsOffOrBusy) {
    // ON is pressed without a release, which keeps the engine in the held state for the paste.
    const std::array cases = {
        RefusedCase{"off", [](HP10C& engine) { engine.switchOff(); }},
        RefusedCase{"ON held",
                    [](HP10C& engine) {
                        engine.switchOff();
                        engine.keyDown(KeyCode::on);
                    }},
        RefusedCase{"a program running",
                    // The fresh program's GTO 00 lines keep it running.
                    [](HP10C& engine) { engine.dispatch(op::runStop); }},
        RefusedCase{"the self test running",
                    [](HP10C& engine) { engine.pressWithON(KeyCode::times); }},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.what);
        HP10C engine(calm());
        press(engine, {"7"});
        c.prepare(engine);
        // Copied after prepare, with the 7 typed earlier, so that any trace of the refused paste
        // shows.
        const HP10C::State before = engine.state();
        const HP10C::Transient transientBefore = engine.transient();
        EXPECT_FALSE(engine.enterNumber(pasted("3")));
        EXPECT_EQ(engine.state(), before);
        EXPECT_EQ(engine.transient(), transientBefore);
    }
}

} // namespace
} // namespace quillet::test
