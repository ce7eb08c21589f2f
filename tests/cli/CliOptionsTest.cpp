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

// For command lines that must be accepted. A refusal is recorded as a failure with its message,
// and default options are returned, so the test goes on to its other checks instead of throwing
// from std::get.
CliOptions parsed(const Arguments& arguments) {
    auto result = CliOptions::parse(arguments);
    if (const auto* error = std::get_if<CliError>(&result)) {
        ADD_FAILURE() << "refused: " << error->message;
        return {};
    }
    return std::get<CliOptions>(result);
}

TEST(CliOptionsTest, ReadsTheKeysCommandWithOptionsAnywhereAfterTheModel) {
    // Options stand between the keys here, and the keys must still come out in their own order.
    // The lone - at the end is the minus key and not an option.
    const auto options = parsed({"keys", "hp15c", "1", "--rom", "my.obj", "ENTER", "--segments",
                                 "--list", "--state", "s.bin", "on+2", "--load", "a:b.txt:3",
                                 "wait=1.5", "--save", "out.txt:  My   Loan ", "-"});
    EXPECT_EQ(options.command, CliOptions::Command::keys);
    EXPECT_EQ(options.model.id, "hp15c");
    EXPECT_EQ(options.rom, std::filesystem::path("my.obj"));
    EXPECT_EQ(options.state, std::filesystem::path("s.bin"));
    // The program number follows the last colon, so a file name may hold colons.
    EXPECT_EQ(options.load, (CliOptions::ProgramInFile{"a:b.txt", 3}));
    // The blanks around the name are dropped and the run of blanks inside shrinks to one.
    EXPECT_EQ(options.save, (CliOptions::NewProgram{"out.txt", "My Loan"}));
    EXPECT_TRUE(options.segments);
    EXPECT_TRUE(options.list);
    // A token holds its kind, its key and its seconds. Only a wait uses the seconds and it leaves
    // the key at its default; on+2 becomes a single token for the 2 key pressed together with ON.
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
    // Not giving a speed and giving 1 both run at factor 1, but the first leaves the speed empty,
    // so the two can still be told apart.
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
    // The library file is a plain argument after the model here, not the value of an option.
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

// A command line of the wrong form, such as a missing value, an unknown option or a repeated one,
// also asks for the usage. In this table a well-formed one with a bad key or a bad option value
// gets only its line.
TEST(CliOptionsTest, RefusesEveryMistakeWithItsStatusAndOneLine) {
    struct Case {
        Arguments arguments;
        std::string message;
        bool showUsage;
    };
    // Some rows fix less obvious rules. Model names and max are case-sensitive, a value must be an
    // argument of its own, so --rom=x.obj is unknown as a whole, and repeating an option is
    // refused even with the same value. The file name before the colon of --load may not be empty,
    // and a name of blanks alone counts as none.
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
        // Brackets mark where each argument begins and ends, so an empty one shows up as [] in a
        // failure.
        for (const auto& argument : tc.arguments) {
            line += "[" + argument + "]";
        }
        SCOPED_TRACE(line);
        const auto result = CliOptions::parse(tc.arguments);
        // Has to be fatal, since std::get on the next line throws if the parse succeeded.
        ASSERT_TRUE(std::holds_alternative<CliError>(result));
        const auto& error = std::get<CliError>(result);
        EXPECT_EQ(error.status, CliError::badInput);
        EXPECT_EQ(error.message, tc.message);
        EXPECT_EQ(error.showUsage, tc.showUsage);
    }
}

TEST(CliOptionsTest, ReadsTheTraceWithItsStartAsAnAddressOrALineAndItsLimit) {
    struct Case {
        Arguments arguments;
        std::optional<int> start;
        std::optional<long long> limit;
    };
    // The model decides how the start is read. On the HP-11C, 1A3 is hexadecimal, 419 in decimal,
    // and a 0x prefix is allowed. On the HP-10C, 79 is a decimal program line, where hexadecimal
    // would make it 121. A start or limit may come before --trace itself. The largest limit does
    // not fit 32 bits, hence long long.
    const std::vector<Case> cases = {
        {{"keys", "hp11c", "--trace", "t.txt"}, std::nullopt, std::nullopt},
        {{"keys", "hp11c", "--trace-from", "1A3", "--trace", "t.txt"}, 0x1A3, std::nullopt},
        {{"keys", "hp16c", "--trace", "t.txt", "--trace-from", "0xffff"}, 0xFFFF, std::nullopt},
        {{"keys", "hp12c", "--trace", "t.txt", "--trace-from", "0", "--trace-limit", "25"}, 0, 25},
        {{"keys", "hp10c", "--trace", "t.txt", "--trace-from", "79"}, 79, std::nullopt},
        {{"keys", "hp10c", "--trace-limit", "1000000000000", "--trace", "t.txt"},
         std::nullopt,
         1'000'000'000'000},
    };
    for (const auto& tc : cases) {
        // Argument 1 is the model, and -1 marks a row without a start, which no valid start can
        // be.
        SCOPED_TRACE(tc.arguments[1] + " " + std::to_string(tc.start.value_or(-1)));
        const auto options = parsed(tc.arguments);
        EXPECT_EQ(options.trace, std::filesystem::path("t.txt"));
        EXPECT_EQ(options.traceFrom, tc.start);
        EXPECT_EQ(options.traceLimit, tc.limit);
    }
}

// Unlike a wrong speed, a wrong trace value brings up the usage as well.
TEST(CliOptionsTest, RefusesAWrongTraceStartOrLimitWithTheUsage) {
    struct Case {
        Arguments arguments;
        std::string message;
    };
    const std::string address = "--trace-from takes a ROM address from 0 to ffff in hexadecimal";
    const std::string line = "--trace-from takes a program line from 1 to 79 on the HP-10C";
    const std::string limit = "--trace-limit takes a number of lines from 1 to 1000000000000";
    // These rows leave out the command and model, which the loop below puts in front. The address
    // 10000 is one past ffff. Signs and leading blanks are refused even where the number would be
    // in range, as in -0, and 0x needs a digit after it. The limit fails at 0 and at one past its
    // maximum, and the 20-digit value, too large for 64 bits, gets the same message and no wrapped
    // number.
    const std::vector<Case> cases = {
        {{"--trace-from", "100"}, "--trace-from needs --trace"},
        {{"--trace-limit", "5"}, "--trace-limit needs --trace"},
        {{"--trace"}, "--trace needs a value"},
        {{"--trace", "a", "--trace", "b"}, "--trace is given twice"},
        {{"--trace", "a", "--trace-from", "1", "--trace-from", "2"}, "--trace-from is given twice"},
        {{"--trace", "a", "--trace-from", "xyz"}, address + ", not \"xyz\""},
        {{"--trace", "a", "--trace-from", "10000"}, address + ", not \"10000\""},
        {{"--trace", "a", "--trace-from", "-1"}, address + ", not \"-1\""},
        {{"--trace", "a", "--trace-from", "-0"}, address + ", not \"-0\""},
        {{"--trace", "a", "--trace-from", "+1"}, address + ", not \"+1\""},
        {{"--trace", "a", "--trace-from", "0x"}, address + ", not \"0x\""},
        {{"--trace", "a", "--trace-from", " 1"}, address + ", not \" 1\""},
        {{"--trace", "a", "--trace-limit", "0"}, limit + ", not \"0\""},
        {{"--trace", "a", "--trace-limit", "ten"}, limit + ", not \"ten\""},
        {{"--trace", "a", "--trace-limit", "1000000000001"}, limit + ", not \"1000000000001\""},
        {{"--trace", "a", "--trace-limit", "99999999999999999999"},
         limit + ", not \"99999999999999999999\""},
    };
    const std::vector<Case> hp10cCases = {
        {{"--trace", "a", "--trace-from", "0"}, line + ", not \"0\""},
        {{"--trace", "a", "--trace-from", "80"}, line + ", not \"80\""},
        {{"--trace", "a", "--trace-from", "1a"}, line + ", not \"1a\""},
    };
    // The same options run against a model with addresses and the one with program lines, each
    // with its own list of expected messages.
    for (const auto& [model, list] : {std::pair{"hp15c", cases}, std::pair{"hp10c", hp10cCases}}) {
        for (const auto& tc : list) {
            Arguments arguments = {"keys", model};
            arguments.insert(arguments.end(), tc.arguments.begin(), tc.arguments.end());
            SCOPED_TRACE(tc.message);
            const auto result = CliOptions::parse(arguments);
            ASSERT_TRUE(std::holds_alternative<CliError>(result));
            const auto& error = std::get<CliError>(result);
            EXPECT_EQ(error.status, CliError::badInput);
            EXPECT_EQ(error.message, tc.message);
            EXPECT_TRUE(error.showUsage);
        }
    }
}

TEST(CliOptionsTest, TheUsageNamesEveryOptionOfTheKeysCommand) {
    const std::string usage = CliOptions::usage();
    for (const std::string option :
         {"--rom FILE", "--state FILE", "--load FILE:N", "--save FILE:NAME", "--segments", "--list",
          "--speed SPEED", "--trace FILE", "--trace-from START", "--trace-limit N"}) {
        // The search includes the opening bracket, so the option has to appear in the synopsis as
        // an optional part. The value's name after it keeps --trace FILE from being satisfied by
        // --trace-from.
        EXPECT_NE(usage.find("[" + option), std::string::npos) << option;
    }
}

TEST(CliOptionsTest, CleansProgramNamesAsTheSaveDialogDoes) {
    // Built from the constant, so it sits exactly on the limit, and one more x must be refused.
    const std::string longest(CliOptions::maxNameLength, 'x');
    struct Case {
        std::string text;
        std::optional<std::string> name;
    };
    // Only spaces are tidied: a tab or line break is refused, not turned into a blank. The length
    // counts characters, so 47 letters and an é make 48 although they take 49 bytes. The three
    // broken names cover a UTF-8 lead byte at the end of the text, one followed by an ordinary
    // character, and a continuation byte with no lead.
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
        // An empty result means the name is refused. A name that is too long is never cut to fit.
        EXPECT_EQ(CliOptions::programName(tc.text), tc.name);
    }
}

} // namespace
} // namespace quillet
