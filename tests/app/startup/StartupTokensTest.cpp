/*
 * Checks the pair of launch tokens on its way from the environment into a message and back out of
 * it. A message holds lines of NAME=value under the names of the environment variables, and an
 * empty string stands for a missing token. Values with control characters are dropped on both ways
 * in, so a token that was read can be written as one line again.
 */
#include "app/startup/StartupTokens.h"

#include "support/ChangedVariable.h"

#include <array>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <string_view>

namespace quillet {
namespace {

TEST(StartupTokensTest, ComeBackFromTheirMessageAsTheyWereSent) {
    // The last case has equals signs inside the value, so a reader must split each line at the
    // first one and leave the rest alone.
    const std::array<StartupTokens, 4> cases{{
        {},
        {"mutter/1234", ""},
        {"", "gnome-shell-1-host-quillet-2_TIME99"},
        {"token with spaces", "id=with=equals"},
    }};
    for (const StartupTokens& tokens : cases) {
        SCOPED_TRACE(tokens.message());
        EXPECT_EQ(StartupTokens::fromMessage(tokens.message()), tokens);
    }
}

TEST(StartupTokensTest, UnderWaylandTheStartupIdStandsInForAMissingActivationToken) {
    struct Case {
        StartupTokens tokens;
        std::string_view waylandToken;
    };
    const std::array<Case, 4> cases{{
        {{"token", "id"}, "token"},
        {{"token", ""}, "token"},
        {{"", "id"}, "id"},
        {{}, ""},
    }};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tokens.message());
        EXPECT_EQ(c.tokens.waylandToken(), c.waylandToken);
    }
}

TEST(StartupTokensTest, AMessageGivesOnlyTheTokensItHoldsAsPrintableText) {
    struct Case {
        const char* why;
        std::string message;
        StartupTokens read;
    };
    // One bad character costs the whole value; it is not cut out or cut short. The last message is
    // too long by its 21 characters of name and equals sign, since the value alone already fills
    // the maximum.
    const std::array<Case, 8> cases{{
        {"no line end at the close", "XDG_ACTIVATION_TOKEN=a", {"a", ""}},
        {"both, the other way round", "DESKTOP_STARTUP_ID=s\nXDG_ACTIVATION_TOKEN=a\n", {"a", "s"}},
        {"a name it does not know", "LD_PRELOAD=x\nDESKTOP_STARTUP_ID=s\n", {"", "s"}},
        {"a name in other capitals", "xdg_activation_token=a\n", {}},
        {"an empty value", "XDG_ACTIVATION_TOKEN=\n", {}},
        {"a control character", "XDG_ACTIVATION_TOKEN=a\x1b[2J\n", {}},
        {"a carriage return", "XDG_ACTIVATION_TOKEN=a\r\n", {}},
        {"too long to be a request",
         "XDG_ACTIVATION_TOKEN=" + std::string(StartupTokens::maximumMessage, 'a'),
         {}},
    }};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(StartupTokens::fromMessage(c.message), c.read);
    }
}

TEST(StartupTokensTest, AreTheOnesInTheEnvironment) {
    struct Case {
        const char* activation;
        const char* startup;
        StartupTokens read;
    };
    const std::array<Case, 4> cases{{
        {nullptr, nullptr, {}},
        {"wayland-token", nullptr, {"wayland-token", ""}},
        {nullptr, "x11-id_TIME3", {"", "x11-id_TIME3"}},
        {"a\nb", "", {}},
    }};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.activation ? c.activation : "no activation token");
        // Named objects, not temporaries, so that both are still alive when fromEnvironment reads
        // the variables.
        const test::ChangedVariable activation("XDG_ACTIVATION_TOKEN", c.activation);
        const test::ChangedVariable startup("DESKTOP_STARTUP_ID", c.startup);
        EXPECT_EQ(StartupTokens::fromEnvironment(), c.read);
    }
}

} // namespace
} // namespace quillet
