// Number entry on the HP-10C engine: digits, point, CHS and EEX, stack lift and LAST X.
#include "KeySequence.h"

#include <gtest/gtest.h>

namespace quillet::test {
namespace {

// The keys are pressed in order, and x is the expected value written as text, which num turns into
// a number for the comparison.
struct EntryCase {
    const char* name;
    Keys keys;
    const char* x;
};

// Refused keys change nothing, so the digits after them go on with the number. After .0000001 the
// EEX is refused and the 5 becomes the next decimal, giving 0.00000015. A third exponent digit
// pushes out the first: 456 leaves 56, and 1e2, EEX, 3 gives 1e23. Ten positions are shared by
// both sides of the point, and the implied 0 of .1234567891 takes one, so its last 1 is lost.
TEST(HP10CEntry, KeyedNumbersGiveTheirValueInX) {
    const std::vector<EntryCase> cases = {
        {"integer and fraction", {"123.45"}, "123.45"},
        {"leading zeros are dropped", {"007"}, "7"},
        {"zeros after a leading point count", {".007"}, "0.007"},
        {"zero, point, digit", {"0.5"}, "0.5"},
        {"point alone", {op::point}, "0"},
        {"trailing zeros", {"00012.3400"}, "12.34"},
        {"eleventh digit ignored", {"12345678901"}, "1234567890"},
        {"leading zeros do not use positions", {"00012345678901"}, "1234567890"},
        {"the 0 before a leading point uses a position", {".1234567891"}, "0.123456789"},
        {"ten positions with one integer digit", {"1.2345678991"}, "1.234567899"},
        {"ten positions all zeros", {".0000000001"}, "0"},
        {"second point ignored", {"1", op::point, op::point, "5"}, "1.5"},
        {"CHS after the mantissa", {"-12"}, "-12"},
        {"CHS inside the mantissa", {"1", op::chs, "2"}, "-12"},
        {"CHS twice", {"1", op::chs, op::chs}, "1"},
        {"EEX", {"1.5e3"}, "1500"},
        {"EEX then CHS", {"12e3", op::chs}, "0.012"},
        {"CHS in the exponent before its digits", {"1e-2"}, "0.01"},
        {"CHS twice in the exponent", {"1e2", op::chs, op::chs}, "100"},
        {"CHS on the mantissa, then EEX", {"-12e3"}, "-12000"},
        {"EEX alone", {op::eex}, "1"},
        {"exponent keeps its last two digits", {op::eex, "456"}, "1e56"},
        {"second EEX ignored, exponent rolls", {"1e2", op::eex, "3"}, "1e23"},
        {"point after EEX ignored", {"1e2", op::point, "3"}, "1e23"},
        {"EEX with seven integer digits", {"1234567e2"}, "123456700"},
        {"EEX refused after eight integer digits", {"12345678", op::eex, "9"}, "123456789"},
        {"EEX refused on zero", {"0", op::eex, "5"}, "5"},
        {"EEX refused below 10^-6", {".0000001", op::eex, "5"}, "0.00000015"},
        {"EEX at 10^-6", {".000001e5"}, "0.1"},
        {"entered value overflows", {"99e99"}, "9.999999999e99"},
        {"entered value underflows", {".1e-99"}, "0"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const HP10C engine = run(testCase.keys);
        EXPECT_EQ(engine.state().x, num(testCase.x));
        // The entry has to stay open in every case, even after an ignored key or a value out of
        // range, so that typing can go on.
        EXPECT_TRUE(engine.state().entry.has_value());
        // Ignored keys are silent, and so is an overflow while typing: 99e99 is held at the
        // largest number without an error.
        EXPECT_EQ(shown(engine.state().message), "");
    }
}

// Digits are kept as text without leading zeros of the integer part, so 0 alone leaves an empty
// string, while the zeros of .007 must stay because they set the value. The point is a count of
// the digits before it: in -12.5e-3 the digits are 125 and the point is 2. Both signs are held
// apart from their digits.
TEST(HP10CEntry, EntryKeepsDigitsSignsAndExponent) {
    EXPECT_EQ(run({"007"}).state().entry->digits, "7");
    EXPECT_EQ(run({"0"}).state().entry->digits, "");
    EXPECT_EQ(run({".007"}).state().entry->digits, "007");
    EXPECT_FALSE(run({"1e2", op::point}).state().entry->point.has_value());
    const HP10C engine = run({"-12.5e-3"});
    const Entry expected{"125", 2, true, 3, true, false};
    EXPECT_EQ(engine.state().entry, expected);
}

// The expected stack is listed from X up to T.
struct StackCase {
    const char* name;
    Keys keys;
    std::array<const char*, 4> xyzt;
};

// After ENTER, CLx, Σ+ and Σ- the next number overwrites X; after the other ops listed here it
// pushes. For R down, 1 ENTER 2 ENTER leaves 2, 2, 1, 0 from X to T, the roll makes it 2, 1, 0, 2,
// and typing 3 pushes that to 3, 2, 1, 0. In the refused division CLx had turned the lift off, so
// 5 replaces the 0 and Y keeps 3.
TEST(HP10CEntry, StackLiftDecidesWhetherANewNumberPushes) {
    const std::vector<StackCase> cases = {
        {"ENTER then a digit overwrites X", {"1", op::enter, "2"}, {"2", "1", "0", "0"}},
        {"ENTER fills the stack",
         {"1", op::enter, "2", op::enter, "3", op::enter, "4"},
         {"4", "3", "2", "1"}},
        {"CLx then a digit overwrites X",
         {"1", op::enter, "2", op::clx, "3"},
         {"3", "1", "0", "0"}},
        {"a result is pushed", {"5", op::enter, "3", op::add, "2"}, {"2", "8", "0", "0"}},
        {"a point after a result is pushed",
         {"5", op::enter, "3", op::add, op::point, "5"},
         {"0.5", "8", "0", "0"}},
        {"EEX after ENTER overwrites X", {"5", op::enter, op::eex, "2"}, {"100", "5", "0", "0"}},
        {"Σ+ then a digit overwrites n",
         {"7", op::enter, "1", op::sigmaPlus, "2"},
         {"2", "7", "0", "0"}},
        {"Σ- then a digit overwrites n",
         {"7", op::enter, "1", op::sigmaPlus, op::sigmaMinus, "2"},
         {"2", "7", "0", "0"}},
        {"CHS without an entry turns stack lift on",
         {"3", op::enter, op::chs, "4"},
         {"4", "-3", "3", "0"}},
        {"CHS in an entry", {"1", op::enter, "2", op::chs}, {"-2", "1", "0", "0"}},
        {"STO turns stack lift on", {"7", op::enter, op::sto(1), "5"}, {"5", "7", "7", "0"}},
        {"RCL after ENTER overwrites X",
         {"5", op::sto(2), "1", op::enter, op::rcl(2)},
         {"5", "1", "5", "0"}},
        {"x<>y turns stack lift on", {"1", op::enter, "2", op::swap, "3"}, {"3", "1", "2", "0"}},
        {"R down turns stack lift on",
         {"1", op::enter, "2", op::enter, op::rollDown, "3"},
         {"3", "2", "1", "0"}},
        {"a refused op leaves stack lift off",
         {"3", op::enter, op::clx, op::divide, clearMessage, "5"},
         {"5", "3", "0", "0"}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const HP10C engine = run(testCase.keys);
        EXPECT_EQ(engine.state().x, num(testCase.xyzt[0]));
        EXPECT_EQ(engine.state().y, num(testCase.xyzt[1]));
        EXPECT_EQ(engine.state().z, num(testCase.xyzt[2]));
        EXPECT_EQ(engine.state().t, num(testCase.xyzt[3]));
    }
}

// R/S is left out: from the keyboard it starts the program rather than performing the op.
TEST(HP10CEntry, ModeAndControlOpsLeaveStackLiftAlone) {
    const std::vector<Op> ops = {op::fix(2),      op::sci(3),    op::eng(1), op::degrees,
                                 op::radians,     op::grads,     op::gto(3), op::pause,
                                 op::xLessEqualY, op::xEqualZero};
    for (const Op& op : ops) {
        SCOPED_TRACE(std::string(Op::name(op.code)));
        // ENTER leaves 7 in both X and Y with the lift off. Had the op turned it on, 5 would push
        // both copies up and Z would be 7; Y is 7 either way, so Z is the check that tells.
        const HP10C afterEnter = run({"7", op::enter, op, "5"});
        EXPECT_EQ(afterEnter.state().x, num("5"));
        EXPECT_EQ(afterEnter.state().y, num("7"));
        EXPECT_EQ(afterEnter.state().z, num("0"));
        // The opposite start: a result leaves the lift on, and 5 must push the root of 7 into Y.
        // An op that turned the lift off would lose it.
        const HP10C afterResult = run({"7", op::sqrt, op, "5"});
        EXPECT_EQ(afterResult.state().x, num("5"));
        EXPECT_EQ(afterResult.state().y, num("2.645751311"));
    }
}

struct LastXCase {
    const char* name;
    Keys keys;
    const char* x;
    const char* lastX;
};

// For a function of two numbers it is X that is kept, so 5 minus 3 leaves 3. CHS leaves LAST X at
// its starting 0, and a refused 1/x leaves the 9 from the square root before it.
TEST(HP10CEntry, LastXKeepsTheOperandOfTheLastFunction) {
    const std::vector<LastXCase> cases = {
        {"unary", {"16", op::sqrt}, "4", "16"},
        {"binary", {"5", op::enter, "3", op::subtract}, "2", "3"},
        {"percent", {"200", op::enter, "15", op::percent}, "30", "15"},
        {"LAST X pushes it", {"5", op::enter, "3", op::subtract, op::lastX}, "3", "3"},
        {"CHS is not a function", {"9", op::enter, op::chs}, "-9", "0"},
        {"STO keeps it", {"9", op::sqrt, op::sto(1)}, "3", "9"},
        {"a refused function keeps it", {"9", op::sqrt, "0", op::reciprocal}, "0", "9"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const HP10C engine = run(testCase.keys);
        EXPECT_EQ(engine.state().x, num(testCase.x));
        EXPECT_EQ(engine.state().lastX, num(testCase.lastX));
    }
    const HP10C afterLastX = run({"5", op::enter, "3", op::subtract, op::lastX});
    // Recalling LAST X pushes, so the difference 2 moves up to Y.
    EXPECT_EQ(afterLastX.state().y, num("2"));
}

TEST(HP10CEntry, EveryOtherOpEndsTheEntryEvenWhenRefused) {
    EXPECT_FALSE(run({"12", op::sin}).state().entry.has_value());
    EXPECT_FALSE(run({"12", op::gto(3)}).state().entry.has_value());
    // The 0 typed before the refused division is finished: 7 starts a new number.
    HP10C engine = run({"5", op::enter, "0", op::divide});
    EXPECT_EQ(shown(engine.state().message), "Error 0");
    // The message has to be cleared first, as the key pressed while it shows does no more than
    // that. The 7 then pushes the 0 into Y and the 5 into Z; with the entry still open, Y would
    // have stayed 5.
    press(engine, {clearMessage, "7"});
    EXPECT_EQ(engine.state().x, num("7"));
    EXPECT_EQ(engine.state().y, num("0"));
    EXPECT_EQ(engine.state().z, num("5"));
}

TEST(HP10CEntry, AnEntryFromTheOtherSourceStartsANewNumber) {
    HP10C engine = run({"12"});
    // The second argument says whether the op comes from the program. The open 12 was typed at the
    // keyboard, so the 3 starts a new number and pushes 12 instead of making 123.
    engine.perform(op::digit(3), true);
    EXPECT_EQ(engine.state().x, num("3"));
    EXPECT_EQ(engine.state().y, num("12"));
    ASSERT_TRUE(engine.state().entry.has_value());
    EXPECT_TRUE(engine.state().entry->fromProgram);
    // The same source goes on with its own entry, so 3 becomes 34.
    engine.perform(op::digit(4), true);
    EXPECT_EQ(engine.state().x, num("34"));

    press(engine, {"5"});
    EXPECT_EQ(engine.state().x, num("5"));
    EXPECT_EQ(engine.state().y, num("34"));
    EXPECT_FALSE(engine.state().entry->fromProgram);

    // Point and EEX begin a number on a change of source just as digits do: a lone point puts 0 in
    // X, and a lone EEX puts 1 there, each pushing what X held.
    engine.perform(op::point, true);
    EXPECT_EQ(engine.state().x, num("0"));
    EXPECT_EQ(engine.state().y, num("5"));
    engine.perform(op::eex, false);
    EXPECT_EQ(engine.state().x, num("1"));
    EXPECT_EQ(engine.state().y, num("0"));
}

// The stored entry may be one that typing could not have produced. The last field is the entry
// expected after the key, or none where the stored one is dropped.
struct RestoredEntryCase {
    const char* name;
    Entry stored;
    Op key;
    const char* x;
    std::optional<Entry> entry;
};

// Fields out of range are pulled to the nearest valid value before the key acts. A point at 5 in
// 12 becomes 2, so a 3 makes 12.3. An exponent of 150 becomes 99, and a 4 then rolls it to 94.
// Taken as it stands, a point at 8 would count as eight integer digits, where EEX is refused.
TEST(HP10CEntry, TypingGoesOnFromARepairedRestoredEntry) {
    const std::vector<RestoredEntryCase> cases = {
        {"a point past the digits stands after them",
         Entry{"12", 5, false, std::nullopt, false, false}, op::digit(3), "12.3",
         Entry{"123", 2, false, std::nullopt, false, false}},
        {"a negative point stands before the digits",
         Entry{"12", -1, false, std::nullopt, false, false}, op::digit(3), "0.123",
         Entry{"123", 0, false, std::nullopt, false, false}},
        {"EEX counts the repaired point", Entry{"12", 8, false, std::nullopt, false, false},
         op::eex, "12", Entry{"12", 2, false, 0, false, false}},
        {"a negative exponent starts again from 0",
         Entry{"1", std::nullopt, false, -123, true, false}, op::digit(4), "1e-4",
         Entry{"1", std::nullopt, false, 4, true, false}},
        {"an exponent beyond 99 rolls on from 99",
         Entry{"1", std::nullopt, false, 150, false, false}, op::digit(4), "1e94",
         Entry{"1", std::nullopt, false, 94, false, false}},
        {"digits that are not digits drop the entry",
         Entry{"1x", std::nullopt, false, std::nullopt, false, false}, op::chs, "-5", std::nullopt},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        auto start = dismissed();
        // X differs from the stored entries, so the dropped one can be told: CHS then works on
        // this 5 and gives -5.
        start.x = num("5");
        start.entry = testCase.stored;
        const HP10C engine = run({testCase.key}, start);
        EXPECT_EQ(engine.state().x, num(testCase.x));
        EXPECT_EQ(engine.state().entry, testCase.entry);
    }
}

} // namespace
} // namespace quillet::test
