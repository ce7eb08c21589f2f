/*
 * Pins down the JSON text that HP10CStateCoding writes for an HP10C::State and what it accepts
 * when reading one back. The tests start from one densely filled state, built by richState, and
 * either compare it after a round trip or spoil its JSON and look at the result. Decoding is
 * expected to check structure and types but to let odd values and list lengths through;
 * constructing an HP10C from the decoded state then brings those into range. Later cases address
 * fixed program indexes and search for literal values, so the sample state and the cases have to
 * change together.
 */
#include "hp10c/HP10CStateCoding.h"

#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace quillet {
namespace {

using nlohmann::json;
using State = HP10C::State;

// Every case once, with payloads spread over their ranges, then empty lines.
std::vector<Op> everyOp() {
    // Parentheses matter here: they ask for maxLines copies of gto 0, which is the form an empty
    // line takes. Op::codeCount must not exceed maxLines, because the loop below writes by index
    // without growing the list.
    std::vector<Op> program(HP10C::maxLines, Op{Op::Code::gto, 0});
    for (int index = 0; index < Op::codeCount; ++index) {
        const auto code = static_cast<Op::Code>(index);
        // With a maximum payload of 9, indexes 3, 4 and 5 would give 9, 8 and 7. Operations
        // without a payload keep 0, which is also what decoding gives them.
        program[index] = Op{code, Op::hasPayload(code) ? Op::maxPayload(code) - index % 3 : 0};
    }
    return program;
}

// Fields are set away from their defaults where possible, so that one dropped in encoding shows up
// as a difference. RefusesTextsThatAreNotSnapshots searches the encoded text for the mantissa
// 1234567890, the exponent -99, the line count 44 and the entry digits; changing any of them here
// breaks those replacements.
State richState() {
    State state;
    state.x = Num{true, 1234567890, -99};
    state.y = Num{false, 9999999999, 99};
    // The largest unsigned and the smallest signed 64-bit values test the full width of both
    // fields. The minimum is written as a subtraction because 9223372036854775808 does not fit a
    // signed literal.
    state.z = Num{false, 18446744073709551615ULL, -9223372036854775807LL - 1};
    // A zero with the negative flag set: the sign has to survive even though the mantissa is 0.
    state.t = Num{true, 0, 0};
    state.lastX = Num{false, 3141592654, 0};
    for (int index = 0; index < HP10C::registerCount; ++index) {
        // Runs from 999999999 with exponent 0 at index 0 to a negative 9999999999 with exponent -9
        // at index 9, so registers that are swapped or shifted no longer compare equal.
        state.registers[index] = Num{index % 2 == 1, 1000000000ULL * (index + 1) - 1, -index};
    }
    state.program = everyOp();
    state.lines = 44;
    state.pc = 17;
    state.displayMode = HP10C::DisplayMode::eng;
    state.displayDigits = 9;
    state.angleMode = HP10C::AngleMode::radians;
    state.decimalComma = true;
    state.stackLift = false;
    state.entry = Entry{"1234567890", 3, true, 42, true, true};
    state.programMode = true;
    state.isOn = false;
    state.message = Message::error(3);
    return state;
}

TEST(HP10CStateCodingTest, RoundTripGivesAnEqualState) {
    struct Case {
        const char* name;
        std::function<void(State&)> change;
    };
    // Each edit is applied to a fresh richState, so a case differs from the full sample only in
    // what its lambda touches.
    const std::vector<Case> cases{
        {"every field", [](State&) {}},
        {"default", [](State& state) { state = State{}; }},
        {"pr error", [](State& state) { state.message = Message::prError(); }},
        {"no message", [](State& state) { state.message.reset(); }},
        {"no entry", [](State& state) { state.entry.reset(); }},
        {"entry without point and exponent",
         [](State& state) { state.entry = Entry{"", {}, false, {}, false, false}; }},
        {"entry with point only",
         [](State& state) {
             // A point of 0 is a present value and must not come back as an absent one, unlike the
             // empty optional in the case before.
             state.entry = Entry{"5", 0, false, {}};
         }},
        {"fix and degrees",
         [](State& state) {
             state.displayMode = HP10C::DisplayMode::fix;
             state.angleMode = HP10C::AngleMode::degrees;
         }},
        {"sci and grads",
         [](State& state) {
             state.displayMode = HP10C::DisplayMode::sci;
             state.angleMode = HP10C::AngleMode::grads;
         }},
        {"wrong list lengths",
         [](State& state) {
             // Neither encoding nor decoding may pad or cut the lists: 12 registers and 3 program
             // lines have to come back as 12 and 3.
             state.registers.resize(12);
             state.program.resize(3);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto state = richState();
        c.change(state);
        std::string error;
        const auto decoded = HP10CStateCoding::decode(HP10CStateCoding::encode(state), &error);
        ASSERT_TRUE(decoded) << error;
        EXPECT_EQ(*decoded, state);
    }
}

TEST(HP10CStateCodingTest, EncodesTheStoredShapes) {
    auto state = richState();
    // Overwrites the first slots with known operations, so the expected shapes don't depend on the
    // order of the Op codes. An operation is an object with its name as the one key; a payload
    // sits under "_0", and without a payload the body is an empty object.
    state.program[0] = Op{Op::Code::sto, 3};
    state.program[1] = Op{Op::Code::add, 0};
    state.program[2] = Op{Op::Code::gto, 12};
    const auto text = json::parse(HP10CStateCoding::encode(state));

    EXPECT_EQ(text["program"][0], json::parse(R"({"sto":{"_0":3}})"));
    EXPECT_EQ(text["program"][1], json::parse(R"({"add":{}})"));
    EXPECT_EQ(text["program"][2], json::parse(R"({"gto":{"_0":12}})"));
    EXPECT_EQ(text["program"].size(), 79u);
    EXPECT_EQ(text["registers"].size(), 10u);
    EXPECT_EQ(text["message"], json::parse(R"({"error":{"_0":3}})"));
    EXPECT_EQ(text["x"], json::parse(R"({"negative":true,"mantissa":1234567890,"exponent":-99})"));
    // Read as unsigned 64-bit, since this value fits neither a signed integer nor, exactly, a
    // double.
    EXPECT_EQ(text["z"]["mantissa"].get<uint64_t>(), 18446744073709551615ULL);
    EXPECT_EQ(text["displayMode"], "eng");
    EXPECT_EQ(text["angleMode"], "radians");
    EXPECT_EQ(text["entry"], json::parse(R"({"digits":"1234567890","point":3,"negative":true,
        "exponent":42,"exponentNegative":true,"fromProgram":true})"));

    // json iterates its keys in alphabetical order, so this compares the set of names and says
    // nothing about the order in which the encoder writes them. Both optionals are set in
    // richState and therefore appear.
    std::vector<std::string> keys;
    for (const auto& item : text.items()) {
        keys.push_back(item.key());
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"angleMode", "decimalComma", "displayDigits",
                                              "displayMode", "entry", "isOn", "lastX", "lines",
                                              "message", "pc", "program", "programMode",
                                              "registers", "stackLift", "t", "x", "y", "z"}));
}

TEST(HP10CStateCodingTest, AbsentOptionalsAreLeftOut) {
    auto state = richState();
    // An absent point or exponent leaves its key out instead of writing null, while flags that are
    // false are still written.
    state.entry = Entry{"7", {}, false, {}, false, false};
    auto text = json::parse(HP10CStateCoding::encode(state));
    EXPECT_EQ(text["entry"], json::parse(R"({"digits":"7","negative":false,
        "exponentNegative":false,"fromProgram":false})"));

    state.entry.reset();
    state.message.reset();
    text = json::parse(HP10CStateCoding::encode(state));
    EXPECT_FALSE(text.contains("entry"));
    EXPECT_FALSE(text.contains("message"));

    // A default state is not one without a message: it starts with prError, so the key is present.
    text = json::parse(HP10CStateCoding::encode(State{}));
    EXPECT_EQ(text["message"], json::parse(R"({"prError":{}})"));
    EXPECT_FALSE(text.contains("entry"));
}

// A valid snapshot as a JSON value, for the cases below to spoil.
json sampleJSON() {
    // Encodes anew on each call, so a case can spoil its copy without affecting the next one.
    return json::parse(HP10CStateCoding::encode(richState()));
}

// Each case pairs an edit of the JSON with the same effect expressed on a State. Both start from
// richState, so the comparison also shows that the fields around the edit are left alone.
TEST(HP10CStateCodingTest, ToleratesKeyOrderNullOptionalsAndUnknownKeys) {
    struct Case {
        const char* name;
        std::function<void(json&)> change;
        std::function<void(State&)> expected;
    };
    const std::vector<Case> cases{
        // json keeps its keys sorted, unlike the encoder.
        {"sorted keys", [](json&) {}, [](State&) {}},
        {"null entry", [](json& j) { j["entry"] = nullptr; }, [](State& s) { s.entry.reset(); }},
        {"null message", [](json& j) { j["message"] = nullptr; },
         [](State& s) { s.message.reset(); }},
        {"missing message", [](json& j) { j.erase("message"); },
         [](State& s) { s.message.reset(); }},
        {"null point", [](json& j) { j["entry"]["point"] = nullptr; },
         [](State& s) { s.entry->point.reset(); }},
        {"unknown top-level key",
         [](json& j) {
             // Braces around plain numbers make a JSON array, here [1,2]; braces around pairs that
             // begin with a string, as in the cases below, make an object.
             j["future"] = {1, 2};
         },
         [](State&) {}},
        {"payload given to a case without one",
         [](json& j) {
             // Expects no change, so index 9 of everyOp must already hold add. The 4 is dropped
             // and the payload stays 0.
             j["program"][9] = {{"add", {{"_0", 4}}}};
         },
         [](State&) {}},
        {"extra key beside a payload", [](json& j) { j["program"][60]["gto"]["note"] = "x"; },
         [](State&) {}},
        {"payload out of range is decoded; the setter repairs it",
         [](json& j) {
             j["program"][44] = {{"sto", {{"_0", 57}}}};
         },
         [](State& s) {
             s.program[44] = Op{Op::Code::sto, 57};
         }},
        {"payloads beyond int saturate; the setter repairs them",
         [](json& j) {
             // One past each end of the int range: 2147483648 becomes 2147483647, and -2147483649
             // becomes -2147483648.
             j["program"][3] = {{"gto", {{"_0", 2147483648LL}}}};
             j["program"][4] = {{"gto", {{"_0", -2147483649LL}}}};
         },
         [](State& s) {
             s.program[3] = Op{Op::Code::gto, 2147483647};
             s.program[4] = Op{Op::Code::gto, -2147483647 - 1};
         }},
        {"an error number beyond int saturates",
         [](json& j) {
             // This is 2 to the power 32, whose low 32 bits are all zero. Cutting it down to an
             // int would give error 0, a believable number, instead of the limit.
             j["message"] = {{"error", {{"_0", 4294967296LL}}}};
         },
         [](State& s) { s.message = Message::error(2147483647); }},
        {"wide counters saturate",
         [](json& j) {
             // Plain truncation would turn 5000000000 into 705032704, and the point below into -1.
             // Saturating keeps the sign and leaves a value that is plainly out of range.
             j["lines"] = 5000000000LL;
             j["pc"] = -5000000000LL;
             j["entry"]["point"] = 9223372036854775807LL;
         },
         [](State& s) {
             s.lines = 2147483647;
             s.pc = -2147483647 - 1;
             s.entry->point = 2147483647;
         }},
        {"extra registers", [](json& j) { j["registers"].push_back(j["x"]); },
         [](State& s) { s.registers.push_back(s.x); }},
        {"brackets inside a text",
         [](json& j) {
             // Brackets within a string are not nesting, so they must not run into the refusal of
             // deep nesting tested further down. The quote in the middle is escaped in the dumped
             // text, and the braces after it still belong to the string.
             j["entry"]["digits"] = std::string(100, '[') + "\"{{{{" + std::string(100, '{');
         },
         [](State& s) {
             s.entry->digits = std::string(100, '[') + "\"{{{{" + std::string(100, '{');
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto j = sampleJSON();
        c.change(j);
        auto expected = richState();
        c.expected(expected);
        std::string error;
        const auto decoded = HP10CStateCoding::decode(j.dump(), &error);
        ASSERT_TRUE(decoded) << error;
        EXPECT_EQ(*decoded, expected);
    }
}

// These inputs are all well-formed JSON, so the refusal has to come from matching them against the
// expected fields and types. One misfit anywhere rejects the whole snapshot, and an error text
// must be given.
TEST(HP10CStateCodingTest, RefusesSnapshotsThatDoNotFit) {
    struct Case {
        const char* name;
        std::function<void(json&)> change;
    };
    // Whole floats count as misfits too: 9.0 is dumped with its fraction and read back as a
    // floating-point number, not as the integer 9.
    const std::vector<Case> cases{
        {"missing x", [](json& j) { j.erase("x"); }},
        {"missing program", [](json& j) { j.erase("program"); }},
        {"missing lines", [](json& j) { j.erase("lines"); }},
        {"missing isOn", [](json& j) { j.erase("isOn"); }},
        {"missing mantissa", [](json& j) { j["registers"][2].erase("mantissa"); }},
        {"missing digits", [](json& j) { j["entry"].erase("digits"); }},
        {"missing fromProgram", [](json& j) { j["entry"].erase("fromProgram"); }},
        {"missing payload",
         [](json& j) {
             // The payload is required where the operation has one, whereas a surplus payload on
             // add is tolerated above.
             j["program"][44] = {{"sto", json::object()}};
         }},
        {"missing error number",
         [](json& j) {
             j["message"] = {{"error", json::object()}};
         }},
        {"snapshot is an array", [](json& j) { j = json::array({j}); }},
        {"snapshot is null", [](json& j) { j = nullptr; }},
        {"lines as text", [](json& j) { j["lines"] = "9"; }},
        {"lines as fraction", [](json& j) { j["lines"] = 9.5; }},
        {"lines as whole float", [](json& j) { j["lines"] = 9.0; }},
        {"isOn as number", [](json& j) { j["isOn"] = 1; }},
        {"registers as object", [](json& j) { j["registers"] = json::object(); }},
        {"program as text", [](json& j) { j["program"] = "gto"; }},
        {"x as array", [](json& j) { j["x"] = json::array(); }},
        {"negative mantissa", [](json& j) { j["x"]["mantissa"] = -1; }},
        {"fractional mantissa", [](json& j) { j["x"]["mantissa"] = 1.5; }},
        {"exponent as text", [](json& j) { j["x"]["exponent"] = "2"; }},
        {"exponent beyond signed 64 bits",
         [](json& j) { j["x"]["exponent"] = 9223372036854775808ULL; }},
        {"unknown display mode", [](json& j) { j["displayMode"] = "hex"; }},
        {"display mode in capitals", [](json& j) { j["displayMode"] = "FIX"; }},
        {"angle mode as number", [](json& j) { j["angleMode"] = 1; }},
        {"digits as number", [](json& j) { j["entry"]["digits"] = 12; }},
        {"entry as text", [](json& j) { j["entry"] = "12"; }},
        {"point as text", [](json& j) { j["entry"]["point"] = "1"; }},
        {"message as text", [](json& j) { j["message"] = "prError"; }},
        {"unknown message",
         [](json& j) {
             j["message"] = {{"warning", json::object()}};
         }},
        {"unknown operation",
         [](json& j) {
             j["program"][3] = {{"stoPower", json::object()}};
         }},
        {"operation as text", [](json& j) { j["program"][3] = "add"; }},
        {"operation body not an object",
         [](json& j) {
             // Even an operation without a payload needs an object as its body.
             j["program"][3] = {{"add", 0}};
         }},
        {"payload as text",
         [](json& j) {
             j["program"][3] = {{"gto", {{"_0", "12"}}}};
         }},
        {"payload as float",
         [](json& j) {
             j["program"][3] = {{"gto", {{"_0", 12.0}}}};
         }},
        {"bad item in extra registers", [](json& j) { j["registers"].push_back(1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto j = sampleJSON();
        c.change(j);
        std::string error;
        EXPECT_EQ(HP10CStateCoding::decode(j.dump(), &error), std::nullopt);
        EXPECT_FALSE(error.empty());
    }
}

TEST(HP10CStateCodingTest, OperationOrMessageWithoutExactlyOneKeyFails) {
    struct Case {
        const char* name;
        std::function<void(json&)> change;
    };
    const std::vector<Case> cases{
        {"two keys in an operation",
         [](json& j) {
             // Both keys are valid operations with valid bodies, so only their number can be the
             // reason for the failure.
             j["program"][5] = {{"add", json::object()}, {"sto", {{"_0", 1}}}};
         }},
        {"no key in an operation", [](json& j) { j["program"][5] = json::object(); }},
        {"two keys in a message",
         [](json& j) {
             j["message"] = {{"prError", json::object()}, {"error", {{"_0", 1}}}};
         }},
        {"no key in a message", [](json& j) { j["message"] = json::object(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto j = sampleJSON();
        c.change(j);
        std::string error;
        EXPECT_EQ(HP10CStateCoding::decode(j.dump(), &error), std::nullopt);
        // The exact wording is compared, so changing this message in the decoder means changing it
        // here as well.
        EXPECT_EQ(error, "Invalid number of keys found, expected one.");
    }
}

// Works on raw text, because these inputs can't be produced by editing a json value and dumping
// it: broken syntax, invalid UTF-8 and integers wider than 64 bits.
TEST(HP10CStateCodingTest, RefusesTextsThatAreNotSnapshots) {
    const auto valid = HP10CStateCoding::encode(richState());
    // Replaces the first match in a copy of the valid text. The patterns have no space after the
    // colon, so they rely on the encoder writing compact JSON.
    const auto replaced = [&valid](const std::string& from, const std::string& to) {
        auto text = valid;
        const auto at = text.find(from);
        // This check doesn't stop the lambda; if the pattern is missing, the replace below throws
        // std::out_of_range, and the message printed here names the pattern.
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    };
    struct Case {
        const char* name;
        std::string text;
    };
    // json reads an integer beyond 64 bits as a floating-point number, so 18446744073709551616
    // parses and must be refused by its type, while 1e400 exceeds even a double. In the overlong
    // case the bytes C0 B1 spell the character 1 in two bytes, which UTF-8 forbids.
    const std::vector<Case> cases{
        {"empty", ""},
        {"blank", "  \n"},
        {"not JSON", "state"},
        {"truncated", valid.substr(0, valid.size() / 2)},
        {"missing the last brace", valid.substr(0, valid.size() - 1)},
        {"trailing garbage", valid + "}"},
        {"two documents", valid + valid},
        {"mantissa beyond 64 bits",
         replaced("\"mantissa\":1234567890", "\"mantissa\":18446744073709551616")},
        {"exponent beyond 64 bits",
         replaced("\"exponent\":-99", "\"exponent\":-9223372036854775809")},
        {"huge exponent", replaced("\"exponent\":-99", "\"exponent\":1e400")},
        {"lines beyond 64 bits", replaced("\"lines\":44", "\"lines\":99999999999999999999")},
        {"invalid UTF-8 in a text", replaced("\"1234567890\"", "\"12\xff\xfe\"")},
        {"truncated UTF-8 in a text", replaced("\"1234567890\"", "\"12\xc3\"")},
        {"overlong UTF-8 in a text", replaced("\"1234567890\"", "\"\xc0\xb1\"")},
        {"invalid UTF-8 outside texts", "\xef\xbb\xbf\xff" + valid},
        {"lone surrogate escape", replaced("\"1234567890\"", "\"\\ud800\"")},
        {"deeply nested arrays", std::string(100000, '[') + std::string(100000, ']')},
        {"deeply nested objects",
         [] {
             // Builds a well-formed object 100000 levels deep. It lacks the snapshot's keys in any
             // case; the case after it isolates depth, by putting 5000 nested arrays under an
             // unknown key that would otherwise be ignored.
             std::string text;
             for (int i = 0; i < 100000; ++i) {
                 text += "{\"a\":";
             }
             return text + "1" + std::string(100000, '}');
         }()},
        {"deep nesting inside a snapshot",
         replaced("\"lines\":44",
                  "\"lines\":44,\"junk\":" + std::string(5000, '[') + std::string(5000, ']'))},
        {"unclosed deep nesting", std::string(1000000, '[')},
        {"comments", "/* */" + valid},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_EQ(HP10CStateCoding::decode(c.text, &error), std::nullopt);
        EXPECT_FALSE(error.empty());
    }
    // The unedited text has to decode, or the refusals above would prove nothing about the edits.
    EXPECT_TRUE(HP10CStateCoding::decode(valid));
}

TEST(HP10CStateCodingTest, HugeListsDecodeAndAreRepairedByTheSetter) {
    auto j = sampleJSON();
    j["program"] = json::array();
    // The lines are sto 1 rather than gto 0, so that the last check can tell a replaced line from
    // a kept one.
    for (int index = 0; index < 100000; ++index) {
        j["program"].push_back({{"sto", {{"_0", 1}}}});
    }
    const auto decoded = HP10CStateCoding::decode(j.dump());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->program.size(), 100000u);
    const HP10C engine(*decoded);
    // The engine holds gto 0 where the decoded list has sto 1, so an overlong program is not
    // simply cut to its first lines. The extra parentheses keep the macro from splitting its
    // arguments at the comma inside the braces.
    EXPECT_EQ(engine.state().program[0], (Op{Op::Code::gto, 0}));
}

// A damaged number costs the line it stands in, not the memory around it.
TEST(HP10CStateCodingTest, IntegersBeyond32BitsKeepTheRestOfTheMemory) {
    auto j = sampleJSON();
    // The baseline also goes through HP10C before it is compared, so any adjustment the
    // constructor makes to the sample itself appears on both sides.
    const auto untouched = HP10CStateCoding::decode(j.dump());
    ASSERT_TRUE(untouched);
    j["program"][3] = {{"gto", {{"_0", 8589934592LL}}}};
    j["program"][4] = {{"sto", {{"_0", -8589934592LL}}}};
    // Passes two limits: decoding saturates it to 2147483647, and the engine lowers that to
    // maxLines.
    j["lines"] = 9223372036854775807LL;
    const auto decoded = HP10CStateCoding::decode(j.dump());
    ASSERT_TRUE(decoded);

    const HP10C engine(*decoded);
    EXPECT_EQ(engine.state().program[3], (Op{Op::Code::gto, 0}));
    EXPECT_EQ(engine.state().program[4], (Op{Op::Code::gto, 0}));
    EXPECT_EQ(engine.state().lines, HP10C::maxLines);
    EXPECT_EQ(engine.state().registers, HP10C(*untouched).state().registers);
    EXPECT_EQ(engine.state().x, HP10C(*untouched).state().x);
}

// The byte FF can't occur in UTF-8, and json::dump throws on such text by default. Encoding must
// still give a decodable snapshot, at the price of altered digits; the engine then drops the entry
// and keeps no half-readable number.
TEST(HP10CStateCodingTest, EncodingNeverThrowsOnAnInvalidEntryText) {
    auto state = richState();
    state.entry->digits = "1\xff";
    std::string text;
    ASSERT_NO_THROW(text = HP10CStateCoding::encode(state));
    const auto decoded = HP10CStateCoding::decode(text);
    ASSERT_TRUE(decoded);
    EXPECT_NE(decoded->entry->digits, state.entry->digits);
    EXPECT_EQ(HP10C(*decoded).state().entry, std::nullopt);
}

TEST(HP10CStateCodingTest, DecodeWithoutErrorTextIsAllowed) {
    // An empty object parses but lacks the required keys, so this takes a failing path with no
    // string to receive the error.
    EXPECT_EQ(HP10CStateCoding::decode("{}"), std::nullopt);
}

} // namespace
} // namespace quillet
