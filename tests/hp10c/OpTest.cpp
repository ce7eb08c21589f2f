/*
 * Checks the tables that tie each operation code to its name and its largest payload. The tests
 * walk the codes as consecutive integers from 0 to Op::codeCount - 1, so they rely on an
 * enumeration without gaps. Names are followed in both directions, from code to name and back, and
 * selected rows pin the exact spelling and range. Values just outside the enumeration have to
 * yield an empty name and no payload.
 */
#include "hp10c/Op.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace quillet {
namespace {

// The index is not checked, which lets the last test build codes outside the enumeration.
Op::Code codeAt(int index) {
    return static_cast<Op::Code>(index);
}

TEST(OpTest, EveryCaseHasAUniqueNameThatLeadsBackToIt) {
    std::set<std::string> names;
    for (int index = 0; index < Op::codeCount; ++index) {
        SCOPED_TRACE(index);
        const auto name = Op::name(codeAt(index));
        // Ends the test at once, as an empty name cannot lead back to a code.
        ASSERT_FALSE(name.empty());
        names.emplace(name);
        EXPECT_EQ(Op::codeNamed(name), codeAt(index));
    }
    // The set drops duplicates, so two codes sharing a name leave it too small.
    EXPECT_EQ(names.size(), static_cast<std::size_t>(Op::codeCount));
}

TEST(OpTest, NamesAndPayloadRangesFollowTheDeclarationOrder) {
    struct Case {
        Op::Code code;
        const char* name;
        int maxPayload;
    };
    static constexpr std::array cases{
        Case{Op::Code::digit, "digit", 9},
        Case{Op::Code::point, "point", 0},
        Case{Op::Code::lastX, "lastX", 0},
        Case{Op::Code::tenX, "tenX", 0},
        Case{Op::Code::toHMS, "toHMS", 0},
        Case{Op::Code::fix, "fix", 9},
        Case{Op::Code::sci, "sci", 9},
        Case{Op::Code::eng, "eng", 9},
        Case{Op::Code::sto, "sto", 9},
        Case{Op::Code::rcl, "rcl", 9},
        Case{Op::Code::stoAdd, "stoAdd", 9},
        Case{Op::Code::stoSubtract, "stoSubtract", 9},
        Case{Op::Code::stoMultiply, "stoMultiply", 9},
        Case{Op::Code::stoDivide, "stoDivide", 9},
        Case{Op::Code::sigmaPlus, "sigmaPlus", 0},
        Case{Op::Code::runStop, "runStop", 0},
        Case{Op::Code::gto, "gto", 79},
        Case{Op::Code::xLessEqualY, "xLessEqualY", 0},
        Case{Op::Code::xEqualZero, "xEqualZero", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Op::name(c.code), c.name);
        EXPECT_EQ(Op::maxPayload(c.code), c.maxPayload);
        // A largest payload of 0 means that the code takes none.
        EXPECT_EQ(Op::hasPayload(c.code), c.maxPayload > 0);
    }
    // Fails when a code is appended after the last one here or the count goes stale.
    EXPECT_EQ(static_cast<int>(Op::Code::xEqualZero), Op::codeCount - 1);
}

TEST(OpTest, ExactlyTheElevenNumberedCasesCarryAPayload) {
    int withPayload = 0;
    for (int index = 0; index < Op::codeCount; ++index) {
        withPayload += Op::hasPayload(codeAt(index)) ? 1 : 0;
    }
    EXPECT_EQ(withPayload, 11);
}

TEST(OpTest, UnknownNamesAndCodesFindNothing) {
    // Near misses: the lookup respects case and does not trim blanks.
    for (const char* name : {"", "Add", "add ", "stoadd", "stoPower", "_0"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Op::codeNamed(name), std::nullopt);
    }
    EXPECT_EQ(Op::name(codeAt(Op::codeCount)), "");
    EXPECT_EQ(Op::name(codeAt(-1)), "");
    EXPECT_FALSE(Op::hasPayload(codeAt(Op::codeCount)));
}

} // namespace
} // namespace quillet
