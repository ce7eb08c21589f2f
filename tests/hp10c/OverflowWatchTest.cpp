// Overflow watches: the innermost one on a thread notes an overflow, nothing else does.
#include "hp10c/OverflowWatch.h"

#include "NumPrinting.h"

#include <gtest/gtest.h>
#include <thread>

namespace quillet::test {
namespace {

// Each test provokes an overflow by doubling the largest value, then asks which watches noted it.
// A watch sees what happens on its own thread while it is the innermost one there; it learns
// nothing of earlier overflows or of those noted by a watch nested inside it.
Num overflowing() {
    return Num::max + Num::max;
}

TEST(OverflowWatch, OnlyTheInnermostWatchNotesAnOverflow) {
    const OverflowWatch outer;
    {
        const OverflowWatch inner;
        EXPECT_EQ(overflowing(), Num::max);
        EXPECT_TRUE(inner.raised());
    }
    // The end of the inner watch does not hand its overflow on to the outer one.
    EXPECT_FALSE(outer.raised());
    EXPECT_EQ(overflowing(), Num::max);
    EXPECT_TRUE(outer.raised());
}

TEST(OverflowWatch, ResultsInRangeRaiseNothing) {
    const OverflowWatch watch;
    EXPECT_EQ(Num::max - Num::max, Num::zero);
    EXPECT_EQ(Num::make(false, 1, -200), Num::zero);
    EXPECT_FALSE(watch.raised());
}

TEST(OverflowWatch, WithoutAWatchAnOverflowOnlySaturates) {
    EXPECT_EQ(overflowing(), Num::max);
    const OverflowWatch watch;
    EXPECT_FALSE(watch.raised());
}

TEST(OverflowWatch, AnotherThreadsOverflowStaysThere) {
    const OverflowWatch watch;
    bool raisedThere = false;
    std::thread other([&] {
        const OverflowWatch theirs;
        overflowing();
        raisedThere = theirs.raised();
    });
    // The join must come before raisedThere is read, as the other thread writes it.
    other.join();
    EXPECT_TRUE(raisedThere);
    EXPECT_FALSE(watch.raised());
}

} // namespace
} // namespace quillet::test
