#include "programs/LibraryReader.h"

#include "core/lcd/HexDigit.h"
#include "programs/ProgramAssembler.h"
#include "programs/ProgramReader.h"

#include <algorithm>
#include <charconv>
#include <utility>

namespace quillet {

namespace {

unsigned char byteAt(std::string_view text, std::size_t i) {
    return i < text.size() ? static_cast<unsigned char>(text[i]) : 0;
}

// The longest line break and space sequences are three bytes, so the last two bytes of a chunk
// may begin one that the next chunk ends.
constexpr std::size_t longestBreak = 3;

// The length of the white-space character starting at i, 0 when there is none: space, tab
// and the other Unicode space separators, in UTF-8.
std::size_t spaceLength(std::string_view text, std::size_t i) {
    const auto b0 = byteAt(text, i);
    if (b0 == ' ' || b0 == '\t') {
        return 1;
    }
    if (b0 < 0xC2) {
        return 0;
    }
    const auto b1 = byteAt(text, i + 1);
    if (b0 == 0xC2) {
        return b1 == 0xA0 ? 2 : 0;
    }
    const auto b2 = byteAt(text, i + 2);
    const bool space = (b0 == 0xE1 && b1 == 0x9A && b2 == 0x80) ||
                       (b0 == 0xE2 && b1 == 0x80 && ((b2 >= 0x80 && b2 <= 0x8A) || b2 == 0xAF)) ||
                       (b0 == 0xE2 && b1 == 0x81 && b2 == 0x9F) ||
                       (b0 == 0xE3 && b1 == 0x80 && b2 == 0x80);
    return space ? 3 : 0;
}

void splitFields(std::string_view line, std::vector<std::string_view>& result) {
    result.clear();
    std::size_t i = 0;
    std::optional<std::size_t> start;
    while (i < line.size()) {
        if (const auto space = spaceLength(line, i); space > 0) {
            if (start) {
                result.push_back(line.substr(*start, i - *start));
                start.reset();
            }
            i += space;
            continue;
        }
        if (!start) {
            start = i;
        }
        ++i;
    }
    if (start) {
        result.push_back(line.substr(*start));
    }
}

bool equalsIgnoringCase(std::string_view field, std::string_view keyword) {
    return std::equal(
        field.begin(), field.end(), keyword.begin(), keyword.end(),
        [](char a, char b) { return (a >= 'a' && a <= 'z' ? a - 'a' + 'A' : a) == b; });
}

// A decimal integer with an optional sign, nothing when the field is not one or is too large.
std::optional<int> decimal(std::string_view field) {
    if (!field.empty() && field.front() == '+') {
        field.remove_prefix(1);
        if (!field.empty() && field.front() == '-') {
            return std::nullopt;
        }
    }
    int value = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (field.empty() || error != std::errc{} || end != field.data() + field.size()) {
        return std::nullopt;
    }
    return value;
}

// The register of the image a two-digit hexadecimal field names, if any.
const MemoryImage::Register* imageRegister(const LibraryReader::Registers& registers,
                                           std::string_view field) {
    if (field.size() != 2 || hexDigitValue(field[0]) < 0 || hexDigitValue(field[1]) < 0) {
        return nullptr;
    }
    return registers[static_cast<std::size_t>(hexDigitValue(field[0]) * 16 +
                                              hexDigitValue(field[1]))];
}

// The digits of a register line, digit 13 first, kept where the register's mask lets them.
std::optional<ProgramContent::Digits> registerDigits(const MemoryImage::Register& reg,
                                                     std::string_view field) {
    ProgramContent::Digits digits{};
    if (field.size() != digits.size()) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < digits.size(); ++i) {
        const int value = hexDigitValue(field[digits.size() - 1 - i]);
        if (value < 0) {
            return std::nullopt;
        }
        digits[i] = static_cast<uint8_t>(value) & reg.masks[i];
    }
    return digits;
}

// Three digits or more; a step number above 999 grows wider.
bool isStepLine(std::string_view first) {
    return first.size() >= 3 &&
           std::ranges::all_of(first, [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

LibraryReader::LibraryReader(const ProgramMemory& memory, bool contents)
    : memory_(memory), keepContents_(contents) {
    registers_.fill(nullptr);
    // The first register of an address counts, as a search in image order would find it.
    for (auto reg = memory.image.registers.rbegin(); reg != memory.image.registers.rend(); ++reg) {
        if (reg->address >= 0 && static_cast<std::size_t>(reg->address) < registers_.size()) {
            registers_[static_cast<std::size_t>(reg->address)] = &*reg;
        }
    }
}

std::size_t LibraryReader::lineBreakLength(std::string_view text, std::size_t i) {
    const auto b0 = byteAt(text, i);
    if (b0 >= 0x0A && b0 <= 0x0D) {
        return 1;
    }
    if (b0 == 0xC2 && byteAt(text, i + 1) == 0x85) {
        return 2;
    }
    if (b0 == 0xE2 && byteAt(text, i + 1) == 0x80) {
        const auto b2 = byteAt(text, i + 2);
        return b2 == 0xA8 || b2 == 0xA9 ? 3 : 0;
    }
    return 0;
}

void LibraryReader::feed(std::string_view bytes) {
    std::size_t used = 0;
    if (pending_.empty()) {
        // Most lines end within their chunk and are read where they stand.
        used = readLines(bytes, 0);
        pending_.assign(bytes.substr(used));
    } else {
        // The bytes before the last few were looked at when they came.
        const std::size_t scanFrom = pending_.size() - std::min(pending_.size(), longestBreak - 1);
        pending_.append(bytes);
        used = readLines(pending_, scanFrom);
        pending_.erase(0, used);
    }
    pendingOffset_ += used;
}

void LibraryReader::finish() {
    readLine(pending_, pendingOffset_);
    pendingOffset_ += pending_.size();
    pending_.clear();
}

std::size_t LibraryReader::readLines(std::string_view text, std::size_t scanFrom) {
    std::size_t start = 0;
    for (std::size_t i = scanFrom; i < text.size();) {
        const auto length = lineBreakLength(text, i);
        if (length == 0) {
            ++i;
            continue;
        }
        // A break cut off at the chunk's end reads as none, so its line waits for more.
        readLine(text.substr(start, i - start), pendingOffset_ + start);
        i += length;
        start = i;
    }
    return start;
}

void LibraryReader::readLine(std::string_view line, std::size_t offset) {
    splitFields(line, fields_);
    if (fields_.empty() || fields_[0].starts_with('#')) {
        return;
    }
    if (equalsIgnoringCase(fields_[0], "PROGRAM")) {
        number_ = fields_.size() > 1 ? decimal(fields_[1]) : std::nullopt;
        name_.clear();
        error_.reset();
        content_.registers.clear();
        steps_.clear();
        hasSteps_ = false;
        start_ = offset;
        return;
    }
    if (equalsIgnoringCase(fields_[0], "NAME")) {
        name_.clear();
        for (std::size_t i = 1; i < fields_.size(); ++i) {
            name_ += (i == 1 ? "" : " ");
            name_ += fields_[i];
        }
        return;
    }
    if (equalsIgnoringCase(fields_[0], "END")) {
        if (number_) {
            endProgram();
            entries_.push_back(
                {*number_, name_, std::move(error_), start_, offset + line.size() - start_});
            if (keepContents_) {
                contents_.push_back(std::move(content_));
            }
            number_.reset();
            error_.reset();
            content_.registers.clear();
            steps_.clear();
            hasSteps_ = false;
        }
        return;
    }
    if (!number_ || error_) {
        return;
    }
    if (isStepLine(fields_[0])) {
        readStepLine(line);
        return;
    }
    readRegisterLine(line);
}

void LibraryReader::readStepLine(std::string_view line) {
    // A layout of no known model has no steps to read.
    if (!memory_.model) {
        return;
    }
    const auto rest =
        line.substr(static_cast<std::size_t>(fields_[0].data() - line.data()) + fields_[0].size());
    const auto bytes = ProgramAssembler::stepBytes(memory_, rest);
    if (!bytes) {
        error_ = ProgramError::badRegisterLine(std::string(line));
        return;
    }
    if (steps_.size() + bytes->size() > ProgramAssembler::capacity(memory_)) {
        error_ = ProgramError::tooLong(std::string(line));
        return;
    }
    hasSteps_ = true;
    steps_.insert(steps_.end(), bytes->begin(), bytes->end());
}

void LibraryReader::endProgram() {
    if (!keepContents_ || !hasSteps_ || steps_ == ProgramReader::programBytes(memory_, content_)) {
        return;
    }
    content_ = ProgramAssembler::assemble(memory_, std::move(steps_), std::move(content_));
}

void LibraryReader::readRegisterLine(std::string_view line) {
    if (fields_.size() == 2) {
        if (const auto* reg = imageRegister(registers_, fields_[0])) {
            if (const auto digits = registerDigits(*reg, fields_[1])) {
                if (keepContents_) {
                    content_.registers[reg->address] = *digits;
                }
                return;
            }
        }
    }
    error_ = ProgramError::badRegisterLine(std::string(line));
}

} // namespace quillet
