#include "nut/NutROM.h"

#include "core/files/RegularFile.h"
#include "core/lcd/HexDigit.h"

#include <array>

namespace quillet {

namespace {

bool isLineBreak(char32_t c) {
    return c == U'\n' || c == U'\v' || c == U'\f' || c == U'\r' || c == 0x85 || c == 0x2028 ||
           c == 0x2029;
}

// Tab and the Unicode space separators.
bool isHorizontalSpace(char32_t c) {
    return c == U'\t' || c == U' ' || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) ||
           c == 0x202F || c == 0x205F || c == 0x3000;
}

struct Entry {
    uint32_t address;
    uint32_t word;
};

// Reads one line a code point at a time and keeps only the two numbers seen so far, so a line of
// any length costs the same few bytes. A line is valid when, split at its colons with the empty
// pieces dropped, exactly two pieces remain, each a hexadecimal number up to FFFF with blanks
// allowed around it. A comment's "#" is neither digit, blank nor colon, so it fails like any text.
class LineReader {
public:
    void take(char32_t c) {
        if (phase_ == Phase::rejected) {
            return;
        }
        if (c == U':') {
            // An empty piece (a colon at the start or right after another) does not count; a
            // piece of blanks alone is empty once trimmed and spoils the line.
            if (phase_ == Phase::leadingBlanks) {
                reject();
            } else if (phase_ != Phase::betweenPieces) {
                ++pieces_;
                phase_ = Phase::betweenPieces;
            }
            return;
        }
        if (pieces_ == values_.size()) {
            reject(); // anything but a colon would start a third piece
            return;
        }
        if (isHorizontalSpace(c)) {
            if (phase_ == Phase::betweenPieces) {
                phase_ = Phase::leadingBlanks;
            } else if (phase_ == Phase::digits) {
                phase_ = Phase::trailingBlanks;
            }
            return;
        }
        const int digit = hexDigitValue(c);
        if (digit < 0 || phase_ == Phase::trailingBlanks) {
            reject(); // not a digit, or a digit after a blank inside the piece
            return;
        }
        uint32_t& value = values_[pieces_];
        value = value * 16 + static_cast<uint32_t>(digit);
        if (value > 0xFFFF) {
            reject(); // leading zeros never get here, so any length of them is fine
            return;
        }
        phase_ = Phase::digits;
    }

    // The entry of a valid line, or nothing; either way the reader is ready for the next line.
    std::optional<Entry> finish() {
        const bool inPiece = phase_ == Phase::digits || phase_ == Phase::trailingBlanks;
        const bool valid = inPiece ? pieces_ + 1 == values_.size()
                                   : phase_ == Phase::betweenPieces && pieces_ == values_.size();
        const Entry entry{values_[0], values_[1]};
        *this = LineReader{};
        if (!valid) {
            return std::nullopt;
        }
        return entry;
    }

private:
    enum class Phase {
        betweenPieces, // at the start of the line or just after a colon
        leadingBlanks, // blanks of a piece that has no digit yet
        digits,
        trailingBlanks, // blanks after a piece's digits; only a colon may follow
        rejected,
    };

    void reject() { phase_ = Phase::rejected; }

    Phase phase_ = Phase::betweenPieces;
    std::size_t pieces_ = 0; // the pieces finished by a colon
    std::array<uint32_t, 2> values_{};
};

// Decodes UTF-8 as it arrives and turns complete lines into ROM words, so that a file of any
// size is read with bounded memory.
class ObjectParser {
public:
    void feed(std::string_view bytes) {
        for (const char byte : bytes) {
            decode(static_cast<unsigned char>(byte));
            if (invalid_) {
                return;
            }
        }
    }

    std::optional<std::vector<uint16_t>> finish() {
        if (invalid_ || pending_ != 0) {
            return std::nullopt;
        }
        endLine();
        if (image_.empty()) {
            return std::nullopt;
        }
        return std::move(image_);
    }

    bool invalid() const { return invalid_; }

private:
    void decode(unsigned char byte) {
        if (pending_ == 0) {
            if (byte < 0x80) {
                take(byte);
            } else if (byte >= 0xC2 && byte <= 0xDF) {
                start(byte & 0x1F, 1, 0x80);
            } else if (byte >= 0xE0 && byte <= 0xEF) {
                start(byte & 0x0F, 2, 0x800);
            } else if (byte >= 0xF0 && byte <= 0xF4) {
                start(byte & 0x07, 3, 0x10000);
            } else {
                invalid_ = true;
            }
            return;
        }
        if ((byte & 0xC0) != 0x80) {
            invalid_ = true;
            return;
        }
        codePoint_ = (codePoint_ << 6) | (byte & 0x3F);
        if (--pending_ == 0) {
            const bool overlong = codePoint_ < minimum_;
            const bool surrogate = codePoint_ >= 0xD800 && codePoint_ <= 0xDFFF;
            if (overlong || surrogate || codePoint_ > 0x10FFFF) {
                invalid_ = true;
                return;
            }
            take(codePoint_);
        }
    }

    void start(char32_t bits, int continuation, char32_t minimum) {
        codePoint_ = bits;
        pending_ = continuation;
        minimum_ = minimum;
    }

    void take(char32_t c) {
        if (atStart_) {
            atStart_ = false;
            if (c == 0xFEFF) {
                return; // byte order mark
            }
        }
        if (isLineBreak(c)) {
            endLine();
        } else {
            line_.take(c);
        }
    }

    void endLine() {
        const auto entry = line_.finish();
        if (!entry) {
            return;
        }
        if (image_.size() < entry->address + 1) {
            image_.resize(entry->address + 1, 0);
        }
        image_[entry->address] = static_cast<uint16_t>(entry->word & 0x3FF);
    }

    std::vector<uint16_t> image_;
    LineReader line_;
    bool atStart_ = true;
    bool invalid_ = false;
    int pending_ = 0;
    char32_t codePoint_ = 0;
    char32_t minimum_ = 0;
};

} // namespace

std::optional<std::vector<uint16_t>> NutROM::parse(std::string_view text) {
    ObjectParser parser;
    parser.feed(text);
    return parser.finish();
}

std::optional<std::vector<uint16_t>> NutROM::load(const std::filesystem::path& file) {
    ObjectParser parser;
    const auto read = RegularFile::readInChunks(file, [&parser](std::string_view chunk) {
        if (!parser.invalid()) {
            parser.feed(chunk);
        }
    });
    if (read.status != RegularFile::Status::read) {
        return std::nullopt;
    }
    return parser.finish();
}

} // namespace quillet
