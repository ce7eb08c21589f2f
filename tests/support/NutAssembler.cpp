/*
 * Turns Nut assembly source into ten-bit instruction words in two passes. The first walks the
 * source line by line, gives each label the address reached so far, encodes what it can from the
 * tables below and writes zeros where a jump or call still needs its target. The second fills
 * those words in once every label is known, so code can jump forward. Both passes share one array
 * of optional words indexed by address, which also tells written addresses from gaps. A mistake in
 * the source throws std::invalid_argument, so no partial image is returned.
 */
#include "NutAssembler.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <map>
#include <optional>
#include <stdexcept>

namespace quillet::test {
namespace {

// Both limits are exclusive: addresses run to 0xFFFF and words to 0x3FF, ten bits.
constexpr uint32_t addressLimit = 0x10000;
constexpr uint32_t wordLimit = 0x400;

// Digit or bit number selected by the 4-bit variant field; -1 where there is none. Kept apart
// from the processor's own copy so that tests written with the assembler check that copy.
constexpr std::array<int, 16> tmap = {3, 4, 5, 10, 8, 6, 11, -1, 2, 9, 7, 13, 1, 12, 0, -1};

// The order is the encoding: an entry's index goes into bits 9..5 of the word, so inserting or
// moving an entry changes the code of those after it.
constexpr std::array<std::string_view, 32> arithmeticOps = {
    "a=0",   "b=0",   "c=0",   "a<>b",  "b=a",   "a<>c",   "c=b",   "b<>c",
    "a=c",   "a=a+b", "a=a+c", "a=a+1", "a=a-b", "a=a-1",  "a=a-c", "c=c+c",
    "c=a+c", "c=c+1", "c=a-c", "c=c-1", "c=-c",  "c=-c-1", "?b#0",  "?c#0",
    "?a<c",  "?a<b",  "?a#0",  "?a#c",  "asr",   "bsr",    "csr",   "asl"};

// The index is the field code in bits 4..2 of an arithmetic word, so this order is fixed too.
constexpr std::array<std::string_view, 8> fields = {"p", "x", "wp", "w", "pq", "xs", "m", "s"};

// Tells special() how many operands to expect and whether the operand or the table supplies the
// variant.
enum class Operand : uint8_t {
    none,       // the variant is fixed
    tmapNumber, // a bit or digit number 0..13, encoded through the inverse of tmap
    nibble,     // a value 0..15 taken as the variant itself
    literal,    // load immediate: a second word 0..0x3FF follows
};

// The word is variant * 64 + group * 4, with the low two bits 0: hex is 9 * 64 + 8 * 4 = 0x260.
struct SpecialOp {
    std::string_view name;
    uint8_t group;   // K, bits 5..2
    uint8_t variant; // H, bits 9..6, when the operand does not give it
    Operand operand;
};

// Entries are found by name, so their order is free. rdram and rdreg 0 give the same word, 0x038.
// Only "pt=" ends in '=', which is what special() looks for when it splits "pt=3".
constexpr auto specialOps = std::to_array<SpecialOp>({
    {"nop", 0, 0, Operand::none},        {"clrs", 1, 0, Operand::tmapNumber},
    {"clrst", 1, 15, Operand::none},     {"sets", 2, 0, Operand::tmapNumber},
    {"kbreset", 2, 15, Operand::none},   {"?s", 3, 0, Operand::tmapNumber},
    {"?key", 3, 15, Operand::none},      {"ldc", 4, 0, Operand::nibble},
    {"?pt", 5, 0, Operand::tmapNumber},  {"pt-", 5, 15, Operand::none},
    {"g=c", 6, 1, Operand::none},        {"c=g", 6, 2, Operand::none},
    {"c<>g", 6, 3, Operand::none},       {"m=c", 6, 5, Operand::none},
    {"c=m", 6, 6, Operand::none},        {"c<>m", 6, 7, Operand::none},
    {"f=s", 6, 9, Operand::none},        {"s=f", 6, 10, Operand::none},
    {"f<>s", 6, 11, Operand::none},      {"s=c", 6, 13, Operand::none},
    {"c=s", 6, 14, Operand::none},       {"c<>s", 6, 15, Operand::none},
    {"pt=", 7, 0, Operand::tmapNumber},  {"pt+", 7, 15, Operand::none},
    {"pop", 8, 0, Operand::none},        {"off", 8, 1, Operand::none},
    {"selp", 8, 2, Operand::none},       {"selq", 8, 3, Operand::none},
    {"?p=q", 8, 4, Operand::none},       {"?lowbat", 8, 5, Operand::none},
    {"clrabc", 8, 6, Operand::none},     {"gotoc", 8, 7, Operand::none},
    {"c=key", 8, 8, Operand::none},      {"hex", 8, 9, Operand::none},
    {"dec", 8, 10, Operand::none},       {"dispoff", 8, 11, Operand::none},
    {"disptog", 8, 12, Operand::none},   {"rtnc", 8, 13, Operand::none},
    {"rtnnc", 8, 14, Operand::none},     {"rtn", 8, 15, Operand::none},
    {"wrreg", 10, 0, Operand::nibble},   {"?ext", 11, 0, Operand::tmapNumber},
    {"dispblink", 12, 0, Operand::none}, {"n=c", 12, 1, Operand::none},
    {"c=n", 12, 2, Operand::none},       {"c<>n", 12, 3, Operand::none},
    {"ldi", 12, 4, Operand::literal},    {"pushc", 12, 5, Operand::none},
    {"popc", 12, 6, Operand::none},      {"gokeys", 12, 8, Operand::none},
    {"ramsel", 12, 9, Operand::none},    {"wrram", 12, 11, Operand::none},
    {"cxisa", 12, 12, Operand::none},    {"c=c|a", 12, 13, Operand::none},
    {"c=c&a", 12, 14, Operand::none},    {"rdreg", 14, 0, Operand::nibble},
    {"rdram", 14, 0, Operand::none},     {"rcr", 15, 0, Operand::tmapNumber},
});

struct ShortJump {
    std::string_view name;
    bool onCarry; // bit 2: taken when the previous carry is set
};

constexpr auto shortJumps = std::to_array<ShortJump>({{"jc", true}, {"jnc", false}});

struct LongBranch {
    std::string_view name;
    bool jump;    // bit 1 of the second word: jump rather than call
    bool onCarry; // bit 0 of the second word
};

// go and gonc encode alike, and so do call and callnc: without the carry bit there is one form of
// each.
constexpr auto longBranches = std::to_array<LongBranch>({
    {"goc", true, true},
    {"gonc", true, false},
    {"go", true, false},
    {"callc", false, true},
    {"callnc", false, false},
    {"call", false, false},
});

// A jump or call whose target is resolved once every label is known.
struct Fixup {
    // Kept because errors found in the second pass must still name the source line.
    int line;
    // Address of the first word to fill in; a long branch also fills the next one.
    uint32_t address;
    // A label, or an absolute address written as a number.
    std::string target;
    // Exactly one of these two is set, and resolve() picks the one-word or two-word form by it.
    std::optional<ShortJump> shortJump;
    std::optional<LongBranch> longBranch;
};

// Being noreturn, it lets callers go on after a failed check without a return of their own.
[[noreturn]] void fail(int line, const std::string& message) {
    throw std::invalid_argument("line " + std::to_string(line) + ": " + message);
}

// Compares whole names, so "goc" is never taken for "go". Gives table.end() when nothing matches.
template <typename Table>
auto findByName(const Table& table, std::string_view name) {
    return std::find_if(table.begin(), table.end(),
                        [name](const auto& entry) { return entry.name == name; });
}

bool isSpace(char ch) {
    // The carriage return counts as a blank because run() splits at '\n' only; lines ending in
    // "\r\n" then read the same.
    return ch == ' ' || ch == '\t' || ch == '\r';
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// The words are views into text and hold only as long as the characters behind it.
std::vector<std::string_view> splitWords(std::string_view text) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && isSpace(text[i])) {
            ++i;
        }
        const size_t start = i;
        while (i < text.size() && !isSpace(text[i])) {
            ++i;
        }
        if (i > start) {
            words.push_back(text.substr(start, i - start));
        }
    }
    return words;
}

// A name cannot start with a digit, so a label can never be mistaken for a numeric jump target.
bool isIdentifier(std::string_view text) {
    const auto isAlpha = [](char ch) {
        return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || ch == '_';
    };
    if (text.empty() || !isAlpha(text.front())) {
        return false;
    }
    return std::all_of(text.begin(), text.end(),
                       [&](char ch) { return isAlpha(ch) || (ch >= '0' && ch <= '9'); });
}

// Changes A..Z only, whatever the locale.
std::string lowerCase(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(), [](char ch) {
        return (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a') : ch;
    });
    return result;
}

// Decimal, or hexadecimal with a 0x prefix; nothing for anything else or above 32 bits.
std::optional<uint32_t> parseNumber(std::string_view text) {
    int base = 10;
    // A bare "0x" is too short for the prefix, stays decimal and is refused at the 'x'.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // from_chars stops at the first character it cannot use, so "12z" would pass as 12 without the
    // check of end. A sign is refused as well, since value is unsigned.
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// limit is exclusive: 16 admits 0..15.
uint32_t numberOperand(int line, std::string_view text, uint32_t limit, std::string_view what) {
    const auto value = parseNumber(text);
    if (!value) {
        fail(line, "bad number '" + std::string(text) + "'");
    }
    if (*value >= limit) {
        fail(line, std::string(what) + " " + std::string(text) + " out of range 0.." +
                       std::to_string(limit - 1));
    }
    return *value;
}

// The position in tmap is the code: 6 stands at index 5, so "pt=6" becomes 5 * 64 + 7 * 4 = 0x15C.
// Each number 0..13 occurs in tmap, so once the range check has passed the search finds it.
uint16_t inverseTmap(int line, std::string_view text) {
    const auto number = numberOperand(line, text, 14, "bit or digit number");
    const auto found = std::find(tmap.begin(), tmap.end(), static_cast<int>(number));
    return static_cast<uint16_t>(found - tmap.begin());
}

// Holds the state of a single assembly. Labels, words and location carry over between calls, so
// assemble() makes a new object for each source.
class Assembly {
public:
    std::vector<uint16_t> run(std::string_view source) {
        int line = 0;
        while (!source.empty()) {
            ++line;
            // A last line without a newline gives npos; substr then takes the rest, and
            // remove_prefix below empties the source to end the loop.
            const size_t end = source.find('\n');
            statement(line, source.substr(0, end));
            source.remove_prefix(end == std::string_view::npos ? source.size() : end + 1);
        }
        // Runs only after the whole source has been read, so an undefined label is reported after
        // any first-pass error, even one further down.
        for (const Fixup& fixup : fixups_) {
            resolve(fixup);
        }
        std::vector<uint16_t> image(used_.size());
        for (size_t address = 0; address < used_.size(); ++address) {
            // Gaps left by .org read as 0, the same word as nop. The image ends at the highest
            // address written.
            image[address] = used_[address].value_or(0);
        }
        return image;
    }

private:
    // Handles one line in a fixed order: strip the comment, define the labels, then encode what
    // remains. A line may hold several labels, or labels alone.
    void statement(int line, std::string_view text) {
        text = trim(text.substr(0, text.find(';')));
        for (size_t colon = text.find(':'); colon != std::string_view::npos;
             colon = text.find(':')) {
            // Labels take the location before the rest of the line acts, so one in front of .org
            // names the old address, not the new one.
            defineLabel(line, trim(text.substr(0, colon)));
            text = trim(text.substr(colon + 1));
        }
        const auto words = splitWords(text);
        if (words.empty()) {
            return;
        }
        // Mnemonics and fields ignore case; labels keep theirs, so "Loop" and "loop" differ.
        const std::string mnemonic = lowerCase(words.front());
        const std::vector<std::string_view> operands(words.begin() + 1, words.end());

        if (mnemonic == ".org") {
            expectOperands(line, mnemonic, operands, 1);
            // Only moves the location. Going backwards is allowed, since emit() refuses to write
            // an address twice.
            location_ = numberOperand(line, operands[0], addressLimit, "address");
        } else if (mnemonic == ".word") {
            expectOperands(line, mnemonic, operands, 1);
            emit(line, {numberOperand(line, operands[0], wordLimit, "word")});
        } else if (const auto op = std::find(arithmeticOps.begin(), arithmeticOps.end(), mnemonic);
                   op != arithmeticOps.end()) {
            expectOperands(line, mnemonic, operands, 1);
            const auto field = std::find(fields.begin(), fields.end(), lowerCase(operands[0]));
            if (field == fields.end()) {
                fail(line, "bad field '" + std::string(operands[0]) + "'");
            }
            // For example "c=0 w": operation 2 and field 3 give 2 * 32 + 3 * 4 + 2 = 0x04E.
            emit(line, {static_cast<uint32_t>((op - arithmeticOps.begin()) * 32 +
                                              (field - fields.begin()) * 4 + 2)});
        } else if (const auto jump = findByName(shortJumps, mnemonic); jump != shortJumps.end()) {
            expectOperands(line, mnemonic, operands, 1);
            // The fixup must be recorded before emit(), which moves location_ past the jump. The
            // zero holds the address until resolve() replaces it.
            fixups_.push_back({line, location_, std::string(operands[0]), *jump, std::nullopt});
            emit(line, {0});
        } else if (const auto branch = findByName(longBranches, mnemonic);
                   branch != longBranches.end()) {
            expectOperands(line, mnemonic, operands, 1);
            fixups_.push_back({line, location_, std::string(operands[0]), std::nullopt, *branch});
            // Two words are reserved at once, so the labels that follow already have their final
            // addresses.
            emit(line, {0, 0});
        } else {
            special(line, mnemonic, operands);
        }
    }

    // Encodes the operations of specialOps and is the last resort of statement(): a name not found
    // here is unknown. operands is a copy because "pt=3" adds an entry to it.
    void special(int line, const std::string& mnemonic, std::vector<std::string_view> operands) {
        auto op = findByName(specialOps, mnemonic);
        if (op == specialOps.end()) {
            // "pt=3": the operand written onto a mnemonic that ends in '='.
            op = std::find_if(specialOps.begin(), specialOps.end(), [&](const SpecialOp& entry) {
                // The size test leaves a bare "pt=" out; that one is found by name above and takes
                // its operand from the next word, as in "pt= 3".
                return entry.name.ends_with('=') && mnemonic.size() > entry.name.size() &&
                       mnemonic.starts_with(entry.name);
            });
            if (op == specialOps.end()) {
                fail(line, "unknown mnemonic '" + mnemonic + "'");
            }
            // The new operand is a view into mnemonic, which the caller keeps alive during this
            // call. "pt=3 4" now has two operands and fails the count below.
            operands.insert(operands.begin(), std::string_view(mnemonic).substr(op->name.size()));
        }
        const auto word = [op](uint32_t variant) { return variant * 64 + op->group * 4u; };
        switch (op->operand) {
        case Operand::none:
            expectOperands(line, mnemonic, operands, 0);
            emit(line, {word(op->variant)});
            break;
        case Operand::tmapNumber:
            expectOperands(line, mnemonic, operands, 1);
            emit(line, {word(inverseTmap(line, operands[0]))});
            break;
        case Operand::nibble:
            expectOperands(line, mnemonic, operands, 1);
            emit(line, {word(numberOperand(line, operands[0], 16, "value"))});
            break;
        case Operand::literal:
            expectOperands(line, mnemonic, operands, 1);
            // The literal takes the address after the instruction, so ldi advances the location by
            // two.
            emit(line, {word(op->variant), numberOperand(line, operands[0], wordLimit, "literal")});
            break;
        }
    }

    void expectOperands(int line, const std::string& mnemonic,
                        const std::vector<std::string_view>& operands, size_t count) {
        if (operands.size() != count) {
            fail(line, "'" + mnemonic + "' takes " + std::to_string(count) + " operand" +
                           (count == 1 ? "" : "s") + ", got " + std::to_string(operands.size()));
        }
    }

    void defineLabel(int line, std::string_view name) {
        if (!isIdentifier(name)) {
            fail(line, "bad label '" + std::string(name) + "'");
        }
        // emplace leaves an existing entry alone and returns false, so a second definition never
        // moves a label.
        if (!labels_.emplace(std::string(name), location_).second) {
            fail(line, "duplicate label '" + std::string(name) + "'");
        }
    }

    // Writes words from location_ on and advances it; all output of the first pass goes through
    // here.
    void emit(int line, std::initializer_list<uint32_t> words) {
        // Filling 0xFFFF itself is allowed and leaves location_ at 0x10000, where nothing more
        // fits.
        if (location_ + words.size() > addressLimit) {
            fail(line, "address beyond 0xFFFF");
        }
        // Grows only, so that going back with .org keeps words already written higher up.
        if (used_.size() < location_ + words.size()) {
            used_.resize(location_ + words.size());
        }
        for (const uint32_t word : words) {
            if (used_[location_]) {
                fail(line, "address " + std::to_string(location_) + " already holds a word");
            }
            used_[location_++] = static_cast<uint16_t>(word);
        }
    }

    // Numbers are tried first and mean absolute addresses, for short jumps too, not distances.
    uint32_t targetAddress(const Fixup& fixup) const {
        if (const auto number = parseNumber(fixup.target)) {
            if (*number >= addressLimit) {
                fail(fixup.line, "target " + fixup.target + " out of range");
            }
            return *number;
        }
        const auto label = labels_.find(fixup.target);
        if (label == labels_.end()) {
            fail(fixup.line, "undefined label '" + fixup.target + "'");
        }
        // A label after a word at 0xFFFF has the value 0x10000, which no branch can encode.
        if (label->second >= addressLimit) {
            fail(fixup.line, "label '" + fixup.target + "' lies beyond 0xFFFF");
        }
        return label->second;
    }

    // Overwrites the zeros reserved in the first pass. It writes to used_ directly, since emit()
    // would refuse an occupied address.
    void resolve(const Fixup& fixup) {
        const uint32_t target = targetAddress(fixup);
        if (fixup.shortJump) {
            // Counted from the jump's own address, so 0 jumps to itself. Signed, because backward
            // jumps are negative.
            const auto offset = static_cast<int64_t>(target) - static_cast<int64_t>(fixup.address);
            if (offset < -64 || offset > 63) {
                fail(fixup.line, "short jump to '" + fixup.target + "' out of range (offset " +
                                     std::to_string(offset) + ")");
            }
            // Seven bits of two's complement go into bits 9..3: jnc to the word before it has
            // offset -1, so 0x7F << 3 | 3 = 0x3FB.
            used_[fixup.address] =
                static_cast<uint16_t>((static_cast<uint32_t>(offset) & 0x7F) << 3 |
                                      (fixup.shortJump->onCarry ? 4 : 0) | 3);
        } else {
            // The low address byte goes into the first word and the high byte into the second: go
            // to 0x1234 gives 0x0D1 and 0x04A.
            used_[fixup.address] = static_cast<uint16_t>((target & 0xFF) << 2 | 1);
            used_[fixup.address + 1] =
                static_cast<uint16_t>((target >> 8) << 2 | (fixup.longBranch->jump ? 2 : 0) |
                                      (fixup.longBranch->onCarry ? 1 : 0));
        }
    }

    // Address of the next word to be written.
    uint32_t location_ = 0;
    // Indexed by address. An empty entry was never written, which differs from a written 0 such as
    // nop.
    std::vector<std::optional<uint16_t>> used_;
    std::map<std::string, uint32_t, std::less<>> labels_;
    std::vector<Fixup> fixups_;
};

} // namespace

std::vector<uint16_t> assemble(std::string_view source) {
    return Assembly().run(source);
}

// Prints ten bits of each word; higher bits are dropped.
std::string toObjectText(const std::vector<uint16_t>& image) {
    std::string text;
    // Each line has 9 characters: four digits, a colon, three digits and the newline.
    text.reserve(image.size() * 9);
    for (size_t address = 0; address < image.size(); ++address) {
        std::array<char, 16> line{};
        std::snprintf(line.data(), line.size(), "%04X:%03X\n", static_cast<unsigned>(address),
                      static_cast<unsigned>(image[address] & 0x3FF));
        text += line.data();
    }
    return text;
}

} // namespace quillet::test
