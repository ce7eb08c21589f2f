// Reading a command line: what each command and option takes, where options may stand, and the
// status and usage each mistake gets.
#include "cli/CliOptions.h"

#include "core/keys/KeyCode.h"
#include "core/keys/Keyboard.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace quillet {
namespace {

using Arguments = std::vector<std::string>;

CliOptions parsed(const Arguments& arguments) {
    auto result = CliOptions::parse(arguments);
    if (const auto* error = std::get_if<CliError>(&result)) {
        ADD_FAILURE() << "refused: " << error->message;
        return {};
    }
    return std::get<CliOptions>(result);
}

TEST(CliOptionsTest, ReadsTheKeysCommandWithOptionsAnywhereAfterTheModel) {
    const auto options = parsed({"keys", "hp15c", "1", "--rom", "my.obj", "ENTER", "--segments",
                                 "--list", "--state", "s.bin", "on+2", "--load", "a:b.txt:3",
                                 "wait=1.5", "--save", "out.txt:  My   Loan ", "-"});
    EXPECT_EQ(options.command, CliOptions::Command::keys);
    EXPECT_EQ(options.model.id, "hp15c");
    EXPECT_EQ(options.rom, std::filesystem::path("my.obj"));
    EXPECT_EQ(options.state, std::filesystem::path("s.bin"));
    // The program number follows the last colon, so a file name may hold colons.
    EXPECT_EQ(options.load, (CliOptions::ProgramInFile{"a:b.txt", 3}));
    EXPECT_EQ(options.save, (CliOptions::NewProgram{"out.txt", "My Loan"}));
    EXPECT_TRUE(options.segments);
    EXPECT_TRUE(options.list);
    const std::vector<KeyToken> tokens = {
        {KeyToken::Kind::press, Keyboard::digit(1), 0},
        {KeyToken::Kind::press, KeyCode::enter, 0},
        {KeyToken::Kind::pressWithON, Keyboard::digit(2), 0},
        {KeyToken::Kind::wait, {}, 1.5},
        {KeyToken::Kind::press, KeyCode::minus, 0},
    };
    EXPECT_EQ(options.tokens, tokens);
}

TEST(CliOptionsTest, ReadsTheSpeedAndGivesMaxAFixedFactor) {
    struct Case {
        std::optional<std::string> given;
        std::optional<Speed> speed;
        double factor;
    };
    const std::vector<Case> cases = {
        {std::nullopt, std::nullopt, 1},
        {"1", Speed::real, 1},
        {"10", Speed::ten, 10},
        {"100", Speed::hundred, 100},
        {"max", Speed::fastest, CliOptions::fastestFactor},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given.value_or("not given"));
        Arguments arguments{"keys", "hp10c", "1"};
        if (c.given) {
            arguments.insert(arguments.end(), {"--speed", *c.given});
        }
        const auto options = parsed(arguments);
        EXPECT_EQ(options.speed, c.speed);
        EXPECT_EQ(options.speedFactor(), c.factor);
    }
}

TEST(CliOptionsTest, ReadsTheProgramsCommandHelpAndVersion) {
    const auto programs = parsed({"programs", "hp12c", "lib.txt"});
    EXPECT_EQ(programs.command, CliOptions::Command::programs);
    EXPECT_EQ(programs.model.id, "hp12c");
    EXPECT_EQ(programs.library, std::filesystem::path("lib.txt"));

    for (const std::string help : {"help", "--help", "-h"}) {
        EXPECT_EQ(parsed({help}).command, CliOptions::Command::help) << help;
    }
    for (const std::string version : {"version", "--version"}) {
        EXPECT_EQ(parsed({version}).command, CliOptions::Command::version) << version;
    }
    // Only as the command: after a model it is an unknown option.
    EXPECT_TRUE(
        std::holds_alternative<CliError>(CliOptions::parse({"keys", "hp10c", "--version"})));
    // A run without keys shows what the calculator shows after start-up.
    EXPECT_TRUE(parsed({"keys", "hp10c"}).tokens.empty());
}

TEST(CliOptionsTest, RefusesEveryMistakeWithItsStatusAndOneLine) {
    struct Case {
        Arguments arguments;
        std::string message;
        bool showUsage;
    };
    const std::vector<Case> cases = {
        {{}, "no command given", true},
        {{"run", "hp15c"}, "unknown command \"run\"", true},
        {{"keys"}, "keys needs a MODEL", true},
        {{"keys", "hp41c", "1"}, "unknown model \"hp41c\"", true},
        {{"keys", "HP15C"}, "unknown model \"HP15C\"", true},
        {{"programs", "hp11c"}, "programs needs one FILE after the MODEL", true},
        {{"programs", "hp11c", "a.txt", "b.txt"}, "programs needs one FILE after the MODEL", true},
        {{"keys", "hp11c", "--verbose"}, "unknown option \"--verbose\"", true},
        {{"keys", "hp11c", "--rom=x.obj"}, "unknown option \"--rom=x.obj\"", true},
        {{"keys", "hp11c", "--state"}, "--state needs a value", true},
        {{"keys", "hp11c", "--rom", ""}, "--rom needs a value", true},
        {{"keys", "hp11c", "--segments", "--segments"}, "--segments is given twice", true},
        {{"keys", "hp11c", "--list", "1", "--list"}, "--list is given twice", true},
        {{"keys", "hp11c", "--state", "a", "--state", "b"}, "--state is given twice", true},
        {{"keys", "hp11c", "--speed", "10", "--speed", "10"}, "--speed is given twice", true},
        {{"keys", "hp11c", "--speed"}, "--speed needs a value", true},
        {{"keys", "hp11c", "--speed", "MAX"},
         "--speed takes 1, 10, 100 or max, not \"MAX\"",
         false},
        {{"keys", "hp11c", "--speed", "0"}, "--speed takes 1, 10, 100 or max, not \"0\"", false},
        {{"keys", "hp11c", "12", "x"}, "\"x\" is not a key of the HP-11C", false},
        {{"keys", "hp12c", "A"}, "\"A\" is not a key of the HP-12C", false},
        {{"keys", "hp11c", "wait=2s"},
         "\"wait=2s\" is no time: wait= takes seconds from 0 to 86400 in decimal notation",
         false},
        {{"keys", "hp10c", "--rom", "x.obj"},
         "the HP-10C runs without firmware, so it takes no --rom",
         false},
        {{"keys", "hp11c", "--load", "lib.txt"},
         "--load needs FILE:N with a program number N, not \"lib.txt\"",
         false},
        {{"keys", "hp11c", "--load", "lib.txt:two"},
         "--load needs FILE:N with a program number N, not \"lib.txt:two\"",
         false},
        {{"keys", "hp11c", "--load", ":2"},
         "--load needs FILE:N with a program number N, not \":2\"",
         false},
        {{"keys", "hp11c", "--save", "lib.txt:   "},
         "--save needs FILE:NAME with a name of at most 48 letters, digits and spaces, not "
         "\"lib.txt:   \"",
         false},
    };
    for (const auto& tc : cases) {
        std::string line;
        for (const auto& argument : tc.arguments) {
            line += "[" + argument + "]";
        }
        SCOPED_TRACE(line);
        const auto result = CliOptions::parse(tc.arguments);
        ASSERT_TRUE(std::holds_alternative<CliError>(result));
        const auto& error = std::get<CliError>(result);
        EXPECT_EQ(error.status, CliError::badInput);
        EXPECT_EQ(error.message, tc.message);
        EXPECT_EQ(error.showUsage, tc.showUsage);
    }
}

TEST(CliOptionsTest, CleansProgramNamesAsTheSaveDialogDoes) {
    const std::string longest(CliOptions::maxNameLength, 'x');
    struct Case {
        std::string text;
        std::optional<std::string> name;
    };
    const std::vector<Case> cases = {
        {"Loan", "Loan"},
        {"  Loan   Plan 2  ", "Loan Plan 2"},
        {"Zinsen für Öl", "Zinsen für Öl"},
        {longest, longest},
        // 47 letters and a space-joined one make 49 characters.
        {std::string(47, 'x') + " y", std::nullopt},
        {longest + "x", std::nullopt},
        // A multi-byte letter counts once.
        {std::string(47, 'x') + "é", std::string(47, 'x') + "é"},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"Loan-Plan", std::nullopt},
        {"Loan!", std::nullopt},
        {"Two\tWords", std::nullopt},
        {"Two\nLines", std::nullopt},
        {"Broken \xC3", std::nullopt},
        {"Broken \xC3(", std::nullopt},
        {"Broken \x80", std::nullopt},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE("\"" + tc.text + "\"");
        EXPECT_EQ(CliOptions::programName(tc.text), tc.name);
    }
}

} // namespace
} // namespace quillet
