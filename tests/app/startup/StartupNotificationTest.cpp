/*
 * Checks the text work of startup notification, with plain strings in and out: reading the launch
 * time from a startup id, building the message that ends a launch, and cutting a message into
 * fixed blocks. The first two tests walk a table of cases, the third builds its texts by length.
 * No state is shared between the tests.
 */
#include "app/startup/StartupNotification.h"

#include <array>
#include <cstdint>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <string_view>

namespace quillet {
namespace {

TEST(StartupNotificationTest, TheLaunchTimeIsTheNumberAfterTheLastTimeMark) {
    struct Case {
        std::string_view id;
        std::optional<std::uint32_t> time;
    };
    // The time must fit 32 bits: 4294967295 is taken, and one more gives nothing instead of
    // wrapping to 0. Zero itself counts as no time, and so do digits with letters after them.
    static constexpr std::array<Case, 9> cases{{
        {"gnome-shell-1234-host-quillet-0_TIME81234567", 81234567},
        {"a_TIME1_TIME2", 2},
        {"openbox/quillet/1_TIME0", std::nullopt},
        {"openbox/quillet/1_TIME1", 1},
        {"x_TIME4294967295", 4294967295U},
        {"x_TIME4294967296", std::nullopt},
        {"no-time-in-it", std::nullopt},
        {"x_TIME", std::nullopt},
        {"x_TIME12abc", std::nullopt},
    }};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(StartupNotification::launchTime(c.id), c.time);
    }
}

TEST(StartupNotificationTest, TheRemoveMessageQuotesAnIdOnlyWhereItMust) {
    struct Case {
        std::string_view id;
        std::string_view message;
    };
    static constexpr std::array<Case, 4> cases{{
        {"quillet-1_TIME5", "remove: ID=quillet-1_TIME5"},
        {"with space", R"(remove: ID="with space")"},
        {R"(a"b)", R"(remove: ID="a\"b")"},
        {R"(a\b)", R"(remove: ID="a\\b")"},
    }};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(StartupNotification::removeMessage(c.id), c.message);
    }
}

TEST(StartupNotificationTest, AMessageTravelsInPiecesOfTwentyWithItsClosingZero) {
    for (const std::size_t length : {0U, 1U, 19U, 20U, 21U, 45U}) {
        SCOPED_TRACE(length);
        std::string message;
        for (std::size_t i = 0; i < length; ++i) {
            message += static_cast<char>('a' + i % 26);
        }
        const auto pieces = StartupNotification::pieces(message);
        // A text of 20 characters gives 20 / 20 + 1 = 2 pieces, because the closing zero no longer
        // fits the first. An empty text still takes one piece.
        ASSERT_EQ(pieces.size(), length / 20 + 1);
        std::string joined;
        for (const auto& piece : pieces) {
            joined.append(piece.data(), piece.size());
        }
        EXPECT_EQ(joined.substr(0, length), message);
        // The zero that closes it, and nothing but zeros after.
        EXPECT_EQ(joined.substr(length), std::string(joined.size() - length, '\0'));
    }
}

} // namespace
} // namespace quillet
