// The HP-10C snapshot as JSON: an object keyed by the field names, enumerations with payloads as
// objects holding one key (the case name) whose value holds the payload under "_0".
#include "hp10c/StateCoding.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace quillet {

namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// The deepest snapshot nests four levels (state, program, line, payload). Texts nested much
// deeper are refused before parsing, so that no part of the JSON library recurses without bound.
constexpr int maxDepth = 16;

// Decoding stops at the first fault with this, caught in decode().
struct Failure {
    // Full sentence for the caller; decode() moves it into its error output.
    std::string message;
};

// Being noreturn lets decoders with a result end in a call to this without a return statement
// after it.
[[noreturn]] void fail(std::string message) {
    throw Failure{std::move(message)};
}

// Scans the raw text once and counts open brackets outside strings, so "[[[" inside a string does
// not count. It does not check that brackets match in kind; that is left to the parser.
bool nestedTooDeep(std::string_view text) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string.
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // Sixteen open levels pass; the seventeenth is refused.
            if (++depth > maxDepth) {
                return true;
            }
        } else if ((c == ']' || c == '}') && depth > 0) {
            // Surplus closing brackets must not take the depth below zero, or later text could
            // nest past the limit unnoticed.
            --depth;
        }
    }
    return false;
}

// ---- Encoding ----

ordered_json encodeNum(const Num& num) {
    // The JSON library reads a list of pairs that each start with a string as an object. The
    // fields are written as they stand, so a number comes back digit for digit.
    return {{"negative", num.negative}, {"mantissa", num.mantissa}, {"exponent", num.exponent}};
}

// The one-key shape shared by Op and Message.
ordered_json encodeCase(std::string_view name, std::optional<int> payload) {
    ordered_json value = ordered_json::object();
    if (payload) {
        value["_0"] = *payload;
    }
    ordered_json result = ordered_json::object();
    result[std::string(name)] = std::move(value);
    return result;
}

// A payload left on a case that has none is not stored, so it comes back as 0.
ordered_json encodeOp(const Op& op) {
    return encodeCase(Op::name(op.code),
                      Op::hasPayload(op.code) ? std::optional<int>(op.payload) : std::nullopt);
}

// The number is stored for an error only; for prError it is dropped.
ordered_json encodeMessage(const Message& message) {
    if (message.kind == Message::Kind::error) {
        return encodeCase("error", message.number);
    }
    return encodeCase("prError", std::nullopt);
}

// Point and exponent get a key only when they are set, matching optionalMember on the way back.
// The test is for presence, so a value of 0 is still written.
ordered_json encodeEntry(const Entry& entry) {
    ordered_json result = ordered_json::object();
    result["digits"] = entry.digits;
    if (entry.point) {
        result["point"] = *entry.point;
    }
    result["negative"] = entry.negative;
    if (entry.exponent) {
        result["exponent"] = *entry.exponent;
    }
    result["exponentNegative"] = entry.exponentNegative;
    result["fromProgram"] = entry.fromProgram;
    return result;
}

// The stored texts of the two modes; encoding and decoding read the same tables.
template <typename Mode>
using ModeTexts = std::array<std::pair<Mode, std::string_view>, 3>;

// These texts are the stored format: changing one makes decodeMode refuse snapshots saved with the
// old text. A further mode needs an entry here and a larger ModeTexts.
constexpr ModeTexts<HP10C::DisplayMode> displayModeTexts{{
    {HP10C::DisplayMode::fix, "fix"},
    {HP10C::DisplayMode::sci, "sci"},
    {HP10C::DisplayMode::eng, "eng"},
}};
constexpr ModeTexts<HP10C::AngleMode> angleModeTexts{{
    {HP10C::AngleMode::degrees, "degrees"},
    {HP10C::AngleMode::radians, "radians"},
    {HP10C::AngleMode::grads, "grads"},
}};

// Linear search through the table that decodeMode searches the other way round.
template <typename Mode>
std::string_view modeText(const ModeTexts<Mode>& texts, Mode mode) {
    for (const auto& [candidate, text] : texts) {
        if (candidate == mode) {
            return text;
        }
    }
    // A mode outside the table is stored as the first entry, "fix" or "degrees", so the text
    // written is one that decodeMode accepts.
    return texts.front().second;
}

// ---- Decoding ----

const json& member(const json& object, const char* key) {
    // The reference returned points into the parsed tree and is valid only as long as that tree,
    // which decode() holds until the state is complete.
    const auto found = object.find(key);
    if (found == object.end()) {
        fail(std::string("Missing key \"") + key + "\".");
    }
    return *found;
}

// An optional value: absent and null both mean nothing.
const json* optionalMember(const json& object, const char* key) {
    const auto found = object.find(key);
    // The pointer, like member's reference, refers into the parsed tree and owns nothing.
    return found == object.end() || found->is_null() ? nullptr : &*found;
}

// Hands back the value it was given, so that a caller can check and use it in one expression; what
// names the part in the error text.
const json& objectValue(const json& value, const char* what) {
    if (!value.is_object()) {
        fail(std::string("Expected an object for ") + what + ".");
    }
    return value;
}

// Strict: 0, 1 and "true" are refused.
bool decodeBool(const json& value, const char* what) {
    if (!value.is_boolean()) {
        fail(std::string("Expected a boolean for ") + what + ".");
    }
    return value.get<bool>();
}

int64_t decodeInt64(const json& value, const char* what) {
    // Non-negative integers are held unsigned; integers beyond 64 bits and fractions are
    // floating point and refused.
    if (value.is_number_unsigned()) {
        const auto number = value.get<uint64_t>();
        // An unsigned value can reach 2^64 - 1, so 9223372036854775808 has to be refused before
        // the cast would change it.
        if (number > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
            fail(std::string("Integer out of range for ") + what + ".");
        }
        return static_cast<int64_t>(number);
    }
    // Non-negative numbers from the parser were handled above, which leaves the negative ones.
    if (value.is_number_integer()) {
        return value.get<int64_t>();
    }
    fail(std::string("Expected an integer for ") + what + ".");
}

// Payloads and error numbers must fit exactly.
int decodeInt(const json& value, const char* what) {
    const auto number = decodeInt64(value, what);
    // With a 32-bit int, 3000000000 is refused here, whereas decodeCounter would turn it into
    // 2147483647.
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) {
        fail(std::string("Integer out of range for ") + what + ".");
    }
    return static_cast<int>(number);
}

// Counters are clamped by the state setter anyway, so a wide value saturates instead.
int decodeCounter(const json& value, const char* what) {
    const auto number = decodeInt64(value, what);
    // The clamp has to come before the narrowing cast, which would otherwise change a wide value.
    return static_cast<int>(std::clamp<int64_t>(number, std::numeric_limits<int>::min(),
                                                std::numeric_limits<int>::max()));
}

// Takes sign, digits and exponent as stored, without normalising, so the result may hold more than
// ten digits or an exponent beyond 99.
Num decodeNum(const json& value) {
    const auto& object = objectValue(value, "a number");
    Num num;
    num.negative = decodeBool(member(object, "negative"), "negative");
    const auto& mantissa = member(object, "mantissa");
    // Read directly rather than through decodeInt64, which would refuse the upper half of the
    // unsigned range. Negative numbers and fractions fail this test.
    if (!mantissa.is_number_unsigned()) {
        fail("Expected an unsigned integer for mantissa.");
    }
    num.mantissa = mantissa.get<uint64_t>();
    num.exponent = decodeInt64(member(object, "exponent"), "exponent");
    return num;
}

// The one key of an Op or Message object and the object it names.
std::pair<std::string, const json*> decodeCase(const json& value, const char* what) {
    const auto& object = objectValue(value, what);
    // An empty object names no case and two keys would be ambiguous, so both are refused.
    if (object.size() != 1) {
        fail("Invalid number of keys found, expected one.");
    }
    const auto item = object.begin();
    // The key is copied, but the body is a pointer into the parsed tree and must not outlive it.
    return {item.key(), &objectValue(item.value(), what)};
}

Op decodeOp(const json& value) {
    const auto [name, body] = decodeCase(value, "a program line");
    const auto code = Op::codeNamed(name);
    if (!code) {
        fail("Unknown operation \"" + name + "\".");
    }
    Op op{*code, 0};
    // A case without a payload keeps 0 and ignores whatever its object holds. Otherwise "_0" is
    // required and must fit an int; Op::maxPayload is not applied here.
    if (Op::hasPayload(*code)) {
        op.payload = decodeInt(member(*body, "_0"), "a payload");
    }
    return op;
}

Message decodeMessage(const json& value) {
    const auto [name, body] = decodeCase(value, "a message");
    // The body must be an object, as decodeCase has checked, but its contents are not read.
    if (name == "prError") {
        return Message::prError();
    }
    if (name == "error") {
        return Message::error(decodeInt(member(*body, "_0"), "an error number"));
    }
    fail("Unknown message \"" + name + "\".");
}

// Digits are copied without looking at the characters. An absent or null point or exponent leaves
// the field as a new Entry has it.
Entry decodeEntry(const json& value) {
    const auto& object = objectValue(value, "entry");
    Entry entry;
    const auto& digits = member(object, "digits");
    if (!digits.is_string()) {
        fail("Expected a string for digits.");
    }
    entry.digits = digits.get<std::string>();
    if (const auto* point = optionalMember(object, "point")) {
        entry.point = decodeCounter(*point, "point");
    }
    entry.negative = decodeBool(member(object, "negative"), "negative");
    if (const auto* exponent = optionalMember(object, "exponent")) {
        entry.exponent = decodeCounter(*exponent, "exponent");
    }
    entry.exponentNegative = decodeBool(member(object, "exponentNegative"), "exponentNegative");
    entry.fromProgram = decodeBool(member(object, "fromProgram"), "fromProgram");
    return entry;
}

// T must be named by the caller, as it cannot be deduced from the arguments. The order of the
// array is kept, its length is not checked, and one bad item fails the whole list.
template <typename T, typename Decode>
std::vector<T> decodeList(const json& value, const char* what, Decode decodeItem) {
    if (!value.is_array()) {
        fail(std::string("Expected an array for ") + what + ".");
    }
    std::vector<T> result;
    result.reserve(value.size());
    for (const auto& item : value) {
        result.push_back(decodeItem(item));
    }
    return result;
}

// Returns the string inside the parsed tree, not a copy.
const std::string& decodeText(const json& value, const char* what) {
    if (!value.is_string()) {
        fail(std::string("Expected a string for ") + what + ".");
    }
    return value.get_ref<const std::string&>();
}

// The text must match exactly, including case. Unlike modeText there is no fallback: an unknown
// text fails the snapshot.
template <typename Mode>
Mode decodeMode(const json& value, const ModeTexts<Mode>& texts, const char* what) {
    const auto& text = decodeText(value, what);
    for (const auto& [mode, candidate] : texts) {
        if (candidate == text) {
            return mode;
        }
    }
    fail("Unknown " + std::string(what) + " \"" + text + "\".");
}

// Fields are read in a fixed order and the first fault ends the work, so a snapshot lacking "y"
// and holding a bad "pc" reports only "y". Keys that are not asked for are ignored. The state is
// handed over only when complete.
HP10C::State decodeState(const json& value) {
    const auto& object = objectValue(value, "the snapshot");
    HP10C::State state;
    state.x = decodeNum(member(object, "x"));
    state.y = decodeNum(member(object, "y"));
    state.z = decodeNum(member(object, "z"));
    state.t = decodeNum(member(object, "t"));
    state.lastX = decodeNum(member(object, "lastX"));
    state.registers = decodeList<Num>(member(object, "registers"), "registers", decodeNum);
    state.program = decodeList<Op>(member(object, "program"), "program", decodeOp);
    state.lines = decodeCounter(member(object, "lines"), "lines");
    state.pc = decodeCounter(member(object, "pc"), "pc");
    state.displayMode = decodeMode(member(object, "displayMode"), displayModeTexts, "displayMode");
    state.displayDigits = decodeCounter(member(object, "displayDigits"), "displayDigits");
    state.angleMode = decodeMode(member(object, "angleMode"), angleModeTexts, "angleMode");
    state.decimalComma = decodeBool(member(object, "decimalComma"), "decimalComma");
    state.stackLift = decodeBool(member(object, "stackLift"), "stackLift");
    if (const auto* entry = optionalMember(object, "entry")) {
        state.entry = decodeEntry(*entry);
    }
    state.programMode = decodeBool(member(object, "programMode"), "programMode");
    state.isOn = decodeBool(member(object, "isOn"), "isOn");
    // Clears any message a new State may start with, so that an absent or null key means no
    // message.
    state.message.reset();
    if (const auto* message = optionalMember(object, "message")) {
        state.message = decodeMessage(*message);
    }
    return state;
}

} // namespace

// Keys come out in the order they are added here, because ordered_json keeps insertion order.
std::string StateCoding::encode(const HP10C::State& state) {
    ordered_json result = ordered_json::object();
    result["x"] = encodeNum(state.x);
    result["y"] = encodeNum(state.y);
    result["z"] = encodeNum(state.z);
    result["t"] = encodeNum(state.t);
    result["lastX"] = encodeNum(state.lastX);
    // The reference is good only until the next key is added: ordered_json keeps members in a
    // vector that may move them when it grows. The registers are therefore filled before "program"
    // is created, and program likewise before "lines".
    auto& registers = result["registers"] = ordered_json::array();
    for (const auto& num : state.registers) {
        registers.push_back(encodeNum(num));
    }
    auto& program = result["program"] = ordered_json::array();
    for (const auto& op : state.program) {
        program.push_back(encodeOp(op));
    }
    result["lines"] = state.lines;
    result["pc"] = state.pc;
    result["displayMode"] = modeText(displayModeTexts, state.displayMode);
    result["displayDigits"] = state.displayDigits;
    result["angleMode"] = modeText(angleModeTexts, state.angleMode);
    result["decimalComma"] = state.decimalComma;
    result["stackLift"] = state.stackLift;
    // Without an entry the key is left out altogether, which optionalMember reads as nothing; the
    // message below works the same way.
    if (state.entry) {
        result["entry"] = encodeEntry(*state.entry);
    }
    result["programMode"] = state.programMode;
    result["isOn"] = state.isOn;
    if (state.message) {
        result["message"] = encodeMessage(*state.message);
    }
    // Entry digits are the only free text; should they not be UTF-8, replace rather than throw.
    return result.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

std::optional<HP10C::State> StateCoding::decode(std::string_view text, std::string* error) {
    // Shared exit for each refusal. The error text is written only here, so a successful decode
    // leaves the caller's string untouched.
    const auto refuse = [error](std::string message) -> std::optional<HP10C::State> {
        if (error) {
            *error = std::move(message);
        }
        return std::nullopt;
    };
    if (nestedTooDeep(text)) {
        return refuse("The snapshot is nested too deeply.");
    }
    try {
        // The last argument turns parse exceptions off; malformed text then gives a discarded
        // value, tested next.
        const auto value = json::parse(text.begin(), text.end(), nullptr, false);
        if (value.is_discarded()) {
            return refuse("The snapshot is not valid JSON.");
        }
        // The state owns copies of everything it needs, so the parsed tree can go when this
        // returns.
        return decodeState(value);
    } catch (const Failure& failure) {
        // Failure does not derive from std::exception, so it needs a handler of its own.
        return refuse(failure.message);
    } catch (const std::exception& exception) {
        // Exceptions thrown by the JSON library or by a failed allocation also become a refusal
        // instead of reaching the caller.
        return refuse(exception.what());
    }
}

} // namespace quillet
