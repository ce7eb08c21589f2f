// The HP-10C snapshot as JSON: an object keyed by the field names, enumerations with payloads as
// objects holding one key (the case name) whose value holds the payload under "_0".
#include "hp10c/HP10CStateCoding.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <tuple>
#include <type_traits>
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
    // Ends up as the error text that decode() hands to its caller, so messages are written as full
    // sentences.
    std::string message;
};

// Being noreturn, it lets a function such as decodeInt64() end on a call to it, and lets code
// after a guarding check use the found value without a second test.
[[noreturn]] void fail(std::string message) {
    throw Failure{std::move(message)};
}

// Counts open brackets in one pass without recursing itself. With maxDepth at 16, sixteen nested
// brackets pass and the seventeenth is refused. Brackets are not matched by kind, since the parser
// does that later.
bool nestedTooDeep(std::string_view text) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            // The character after a backslash is consumed here, so an escaped quote does not end
            // the string. After two backslashes the second counts as the escaped one, and a quote
            // that follows does close the string.
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            // Brackets inside a string are text and must not count towards the depth.
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) {
                return true;
            }
        } else if ((c == ']' || c == '}') && depth > 0) {
            // The depth never goes below 0, so surplus closing brackets at the start cannot offset
            // deeper nesting later in the text.
            --depth;
        }
    }
    // Unbalanced text also gets here; json::parse refuses it afterwards.
    return false;
}

// ---- The stored records ----

// One stored key of a record and the member it holds. An optional member is left out when it
// holds nothing; every other key is required.
template <typename Record, typename T>
struct Field {
    // Used as the JSON key in both directions and, while decoding, as the name of the value in
    // error messages.
    const char* name;
    T Record::*member;
};

// Deduces Record and T from the member pointer, so the layouts below need not spell out the member
// types.
template <typename Record, typename T>
constexpr Field<Record, T> field(const char* name, T Record::*member) {
    return {name, member};
}

// The keys of each keyed record in the order they are written; encoding and decoding both walk
// these lists, and each field's type picks its coding.
template <typename Record>
struct Layout;

template <>
struct Layout<Num> {
    // Names the record in errors: if "y" holds 5, decoding fails with "Expected an object for a
    // number."
    static constexpr const char* what = "a number";
    static constexpr auto fields = std::tuple{
        field("negative", &Num::negative),
        field("mantissa", &Num::mantissa),
        field("exponent", &Num::exponent),
    };
};

// The keys "point" and "exponent" belong to optional members and are left out when empty. The
// point is the count of digits before the radix mark: digits "1234" with point 2 stand for 12.34.
template <>
struct Layout<Entry> {
    static constexpr const char* what = "entry";
    static constexpr auto fields = std::tuple{
        field("digits", &Entry::digits),
        field("point", &Entry::point),
        field("negative", &Entry::negative),
        field("exponent", &Entry::exponent),
        field("exponentNegative", &Entry::exponentNegative),
        field("fromProgram", &Entry::fromProgram),
    };
};

// A member of State is stored only if it is listed here. Adding a member that is not optional
// makes its key required, so a snapshot written before the addition fails with "Missing key". Run
// state, held keys and the prefix belong to Transient and are not stored.
template <>
struct Layout<HP10C::State> {
    using State = HP10C::State;
    static constexpr const char* what = "the snapshot";
    // A tuple rather than an array, because each field carries its own member type and that type
    // selects the encodeValue and decodeInto overloads.
    static constexpr auto fields = std::tuple{
        field("x", &State::x),
        field("y", &State::y),
        field("z", &State::z),
        field("t", &State::t),
        field("lastX", &State::lastX),
        field("registers", &State::registers),
        field("program", &State::program),
        field("lines", &State::lines),
        field("pc", &State::pc),
        field("displayMode", &State::displayMode),
        field("displayDigits", &State::displayDigits),
        field("angleMode", &State::angleMode),
        field("decimalComma", &State::decimalComma),
        field("stackLift", &State::stackLift),
        field("entry", &State::entry),
        field("programMode", &State::programMode),
        field("isOn", &State::isOn),
        field("message", &State::message),
    };
};

// The stored texts of the two modes; encoding and decoding read the same tables.
template <typename Mode>
using ModeTexts = std::array<std::pair<Mode, std::string_view>, 3>;

// These texts are part of the stored format; changing one makes existing snapshots unreadable.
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

// The argument's value is ignored; its type alone picks the table.
constexpr const ModeTexts<HP10C::DisplayMode>& textsOf(HP10C::DisplayMode) {
    return displayModeTexts;
}
constexpr const ModeTexts<HP10C::AngleMode>& textsOf(HP10C::AngleMode) {
    return angleModeTexts;
}

// An enumeration gets the text coding by having a textsOf overload, so no separate encoder or
// decoder is needed for it.
template <typename Mode>
concept StoredMode = std::is_enum_v<Mode> && requires(Mode mode) {
    textsOf(mode);
};

// ---- Encoding ----

ordered_json encodeValue(bool value);
// All overloads are declared before the templates that call them. Inside a template, a call on an
// int, a std::string or a vector finds only overloads declared earlier.
ordered_json encodeValue(int value);
ordered_json encodeValue(int64_t value);
ordered_json encodeValue(uint64_t value);
ordered_json encodeValue(const std::string& value);
ordered_json encodeValue(const Op& op);
ordered_json encodeValue(const Message& message);
template <StoredMode Mode>
ordered_json encodeValue(Mode mode);
template <typename T>
ordered_json encodeValue(const std::vector<T>& list);
template <typename Record>
ordered_json encodeValue(const Record& record) requires requires {
    Layout<Record>::fields;
};

template <typename T>
void encodeField(ordered_json& object, const char* name, const T& value) {
    object[name] = encodeValue(value);
}

// More specialised than the overload above, so optional members come here and an empty one writes
// no key at all instead of null.
template <typename T>
void encodeField(ordered_json& object, const char* name, const std::optional<T>& value) {
    if (value) {
        object[name] = encodeValue(*value);
    }
}

template <typename Record>
ordered_json encodeValue(const Record& record) requires requires {
    Layout<Record>::fields;
}
{
    // The fold below runs from left to right and ordered_json keeps insertion order, so keys
    // appear in the order of the layout.
    ordered_json result = ordered_json::object();
    std::apply(
        [&](const auto&... fields) {
            (encodeField(result, fields.name, record.*fields.member), ...);
        },
        Layout<Record>::fields);
    return result;
}

ordered_json encodeValue(bool value) {
    return value;
}
ordered_json encodeValue(int value) {
    return value;
}
ordered_json encodeValue(int64_t value) {
    return value;
}
ordered_json encodeValue(uint64_t value) {
    return value;
}
ordered_json encodeValue(const std::string& value) {
    return value;
}

template <StoredMode Mode>
ordered_json encodeValue(Mode mode) {
    for (const auto& [candidate, text] : textsOf(mode)) {
        if (candidate == mode) {
            return text;
        }
    }
    // A value outside the table is written as the first entry, "fix" or "degrees", so the text can
    // still be decoded.
    return textsOf(mode).front().second;
}

template <typename T>
ordered_json encodeValue(const std::vector<T>& list) {
    // Starting from an explicit array makes an empty list come out as []; a default value would be
    // null, which decoding refuses.
    ordered_json result = ordered_json::array();
    for (const auto& item : list) {
        result.push_back(encodeValue(item));
    }
    return result;
}

// The one-key shape shared by Op and Message.
ordered_json encodeCase(std::string_view name, std::optional<int> payload) {
    // Without a payload the value is still an empty object, as decodeCase() requires. Error 4
    // becomes {"error":{"_0":4}} and the other message becomes {"prError":{}}.
    ordered_json value = ordered_json::object();
    if (payload) {
        value["_0"] = *payload;
    }
    ordered_json result = ordered_json::object();
    result[std::string(name)] = std::move(value);
    return result;
}

// The payload of an operation that takes none is dropped here and comes back as 0.
ordered_json encodeValue(const Op& op) {
    return encodeCase(Op::name(op.code),
                      Op::hasPayload(op.code) ? std::optional<int>(op.payload) : std::nullopt);
}

ordered_json encodeValue(const Message& message) {
    if (message.kind == Message::Kind::error) {
        return encodeCase("error", message.number);
    }
    return encodeCase("prError", std::nullopt);
}

// ---- Decoding ----

const json& member(const json& object, const char* key) {
    // The returned reference points into the parsed document, so it must not outlive that
    // document. A null value counts as present here and is refused by the type check that follows.
    const auto found = object.find(key);
    if (found == object.end()) {
        fail(std::string("Missing key \"") + key + "\".");
    }
    return *found;
}

// An optional value: absent and null both mean nothing.
const json* optionalMember(const json& object, const char* key) {
    const auto found = object.find(key);
    return found == object.end() || found->is_null() ? nullptr : &*found;
}

const json& objectValue(const json& value, const char* what) {
    if (!value.is_object()) {
        fail(std::string("Expected an object for ") + what + ".");
    }
    return value;
}

int64_t decodeInt64(const json& value, const char* what) {
    // Non-negative integers are held unsigned; integers beyond 64 bits and fractions are
    // floating point and refused.
    if (value.is_number_unsigned()) {
        // The limit is checked before the cast: 9223372036854775807 is accepted and
        // 9223372036854775808 is refused.
        const auto number = value.get<uint64_t>();
        if (number > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
            fail(std::string("Integer out of range for ") + what + ".");
        }
        return static_cast<int64_t>(number);
    }
    // Only negative integers are left at this point, and they already fit in 64 signed bits.
    if (value.is_number_integer()) {
        return value.get<int64_t>();
    }
    // A whole number written with a fraction, such as 1.0, also ends here because the parser holds
    // it as floating point.
    fail(std::string("Expected an integer for ") + what + ".");
}

// A hand-edited or damaged store may hold any 64-bit integer: it is brought into int's range
// rather than costing the whole memory, and the state setter then repairs what is still out of
// the field's own range.
int decodeInt(const json& value, const char* what) {
    // With a 32-bit int, 5000000000 becomes 2147483647. Clamping has to come before the cast,
    // which would otherwise change the value arbitrarily. Fractions and integers beyond int64_t
    // still fail in decodeInt64().
    return static_cast<int>(std::clamp<int64_t>(decodeInt64(value, what),
                                                std::numeric_limits<int>::min(),
                                                std::numeric_limits<int>::max()));
}

void decodeInto(const json& value, const char* what, bool& target);
void decodeInto(const json& value, const char* what, int& target);
void decodeInto(const json& value, const char* what, int64_t& target);
void decodeInto(const json& value, const char* what, uint64_t& target);
void decodeInto(const json& value, const char* what, std::string& target);
void decodeInto(const json& value, const char* what, Op& target);
void decodeInto(const json& value, const char* what, Message& target);
template <StoredMode Mode>
void decodeInto(const json& value, const char* what, Mode& target);
template <typename T>
void decodeInto(const json& value, const char* what, std::vector<T>& target);
template <typename Record>
void decodeInto(const json& value, const char* what, Record& target) requires requires {
    Layout<Record>::fields;
};

template <typename T>
void decodeField(const json& object, const char* name, T& target) {
    decodeInto(member(object, name), name, target);
}

template <typename T>
void decodeField(const json& object, const char* name, std::optional<T>& target) {
    // Clears first, so a missing or null key leaves the member empty whatever it held before.
    target.reset();
    if (const auto* value = optionalMember(object, name)) {
        // The value is created in place and then filled. If filling it fails, the exception leaves
        // decode() without returning the half-read state.
        decodeInto(*value, name, target.emplace());
    }
}

// The caller's wording is ignored in favour of the layout's own. Fields are read in layout order,
// so with both "x" and "y" missing the error names "x". Keys that the layout does not list are
// ignored.
template <typename Record>
void decodeInto(const json& value, const char*, Record& target) requires requires {
    Layout<Record>::fields;
}
{
    const auto& object = objectValue(value, Layout<Record>::what);
    std::apply(
        [&](const auto&... fields) {
            (decodeField(object, fields.name, target.*fields.member), ...);
        },
        Layout<Record>::fields);
}

void decodeInto(const json& value, const char* what, bool& target) {
    if (!value.is_boolean()) {
        fail(std::string("Expected a boolean for ") + what + ".");
    }
    target = value.get<bool>();
}

// Counters are clamped by the state setter anyway, so a wide value saturates instead.
void decodeInto(const json& value, const char* what, int& target) {
    target = decodeInt(value, what);
}

// Unlike the int overload, this one does not saturate: a value outside int64_t is refused.
void decodeInto(const json& value, const char* what, int64_t& target) {
    target = decodeInt64(value, what);
}

void decodeInto(const json& value, const char* what, uint64_t& target) {
    // Negative numbers fail here too, since the parser holds only non-negative integers as
    // unsigned.
    if (!value.is_number_unsigned()) {
        fail(std::string("Expected an unsigned integer for ") + what + ".");
    }
    target = value.get<uint64_t>();
}

void decodeInto(const json& value, const char* what, std::string& target) {
    if (!value.is_string()) {
        fail(std::string("Expected a string for ") + what + ".");
    }
    target = value.get<std::string>();
}

template <StoredMode Mode>
void decodeInto(const json& value, const char* what, Mode& target) {
    std::string text;
    decodeInto(value, what, text);
    // The target is read just to select the table by type. Texts must match exactly, so "FIX" as
    // display mode fails with: Unknown displayMode "FIX".
    for (const auto& [mode, candidate] : textsOf(target)) {
        if (candidate == text) {
            target = mode;
            return;
        }
    }
    fail("Unknown " + std::string(what) + " \"" + text + "\".");
}

template <typename T>
void decodeInto(const json& value, const char* what, std::vector<T>& target) {
    if (!value.is_array()) {
        fail(std::string("Expected an array for ") + what + ".");
    }
    // Earlier elements are dropped, so the list takes its length from the stored array. That
    // length is not compared with any expected size here.
    target.clear();
    target.reserve(value.size());
    for (const auto& item : value) {
        // Items are decoded with the list's own name, so an error tells which list is wrong but
        // not which element.
        decodeInto(item, what, target.emplace_back());
    }
}

// The one key of an Op or Message object and the object it names.
std::pair<std::string, const json*> decodeCase(const json& value, const char* what) {
    const auto& object = objectValue(value, what);
    // Checked before begin() is used, so an empty object is refused and a second key is never
    // silently ignored.
    if (object.size() != 1) {
        fail("Invalid number of keys found, expected one.");
    }
    const auto item = object.begin();
    // The key is copied, but the body is a pointer into the parsed document and is valid only
    // while that document lives.
    return {item.key(), &objectValue(item.value(), what)};
}

void decodeInto(const json& value, const char*, Op& target) {
    const auto [name, body] = decodeCase(value, "a program line");
    const auto code = Op::codeNamed(name);
    if (!code) {
        fail("Unknown operation \"" + name + "\".");
    }
    // The payload starts at 0 and stays there for operations without one; whatever their body
    // holds is ignored.
    target = Op{*code, 0};
    if (Op::hasPayload(*code)) {
        // The payload is brought into int's range but not checked against what the operation
        // accepts.
        target.payload = decodeInt(member(*body, "_0"), "a payload");
    }
}

void decodeInto(const json& value, const char*, Message& target) {
    const auto [name, body] = decodeCase(value, "a message");
    if (name == "prError") {
        target = Message::prError();
    } else if (name == "error") {
        // The number is required: {"error":{}} fails with a missing "_0" key.
        target = Message::error(decodeInt(member(*body, "_0"), "an error number"));
    } else {
        fail("Unknown message \"" + name + "\".");
    }
}

} // namespace

std::string HP10CStateCoding::encode(const HP10C::State& state) {
    // Entry digits are the only free text; should they not be UTF-8, replace rather than throw.
    return encodeValue(state).dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

// On refusal the reason goes to error if that is not null; on success error is left untouched.
// Decoding checks structure and types, so a returned state may still hold values outside a field's
// own range.
std::optional<HP10C::State> HP10CStateCoding::decode(std::string_view text, std::string* error) {
    const auto refuse = [error](std::string message) -> std::optional<HP10C::State> {
        if (error) {
            *error = std::move(message);
        }
        return std::nullopt;
    };
    // Has to come before json::parse, since it is what bounds the nesting the library meets.
    if (nestedTooDeep(text)) {
        return refuse("The snapshot is nested too deeply.");
    }
    try {
        // The last argument turns parse exceptions off, so malformed text yields a discarded
        // value. Passing a range means the view need not end in a null character.
        const auto value = json::parse(text.begin(), text.end(), nullptr, false);
        if (value.is_discarded()) {
            return refuse("The snapshot is not valid JSON.");
        }
        // Filled field by field and returned only once all have decoded; a failure part way
        // discards it.
        HP10C::State state;
        decodeInto(value, "the snapshot", state);
        return state;
    } catch (const Failure& failure) {
        // Failure does not derive from std::exception, so it needs this handler of its own; the
        // next one takes exceptions from the libraries.
        return refuse(failure.message);
    } catch (const std::exception& exception) {
        return refuse(exception.what());
    }
}

} // namespace quillet
