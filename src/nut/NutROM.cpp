#include "nut/NutROM.h"

#include <array>
#include <fstream>

namespace quillet {

namespace {

// No valid line comes near this length; longer lines are skipped without being kept whole.
constexpr std::size_t maxLineLength = 4096;

bool isLineBreak(char32_t c) {
    return c == U'\n' || c == U'\v' || c == U'\f' || c == U'\r' || c == 0x85 || c == 0x2028 ||
           c == 0x2029;
}

// Tab and the Unicode space separators.
bool isHorizontalSpace(char32_t c) {
    return c == U'\t' || c == U' ' || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) ||
           c == 0x202F || c == 0x205F || c == 0x3000;
}

int hexValue(char32_t c) {
    if (c >= U'0' && c <= U'9') {
        return static_cast<int>(c - U'0');
    }
    if (c >= U'a' && c <= U'f') {
        return static_cast<int>(c - U'a') + 10;
    }
    if (c >= U'A' && c <= U'F') {
        return static_cast<int>(c - U'A') + 10;
    }
    return -1;
}

struct Piece {
    std::size_t begin;
    std::size_t end;
};

// A hexadecimal number of any length up to FFFF; nothing for other characters or larger values.
std::optional<uint32_t> parseHex(const std::u32string& line, Piece piece) {
    uint32_t value = 0;
    for (std::size_t i = piece.begin; i < piece.end; ++i) {
        const int digit = hexValue(line[i]);
        if (digit < 0) {
            return std::nullopt;
        }
        value = value * 16 + static_cast<uint32_t>(digit);
        if (value > 0xFFFF) {
            return std::nullopt;
        }
    }
    return value;
}

Piece trimmed(const std::u32string& line, Piece piece) {
    while (piece.begin < piece.end && isHorizontalSpace(line[piece.begin])) {
        ++piece.begin;
    }
    while (piece.end > piece.begin && isHorizontalSpace(line[piece.end - 1])) {
        --piece.end;
    }
    return piece;
}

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
        } else if (line_.size() < maxLineLength) {
            line_.push_back(c);
        } else {
            tooLong_ = true;
        }
    }

    void endLine() {
        if (!tooLong_) {
            parseLine();
        }
        line_.clear();
        tooLong_ = false;
    }

    void parseLine() {
        if (line_.empty() || line_[0] == U'#') {
            return;
        }
        std::array<Piece, 2> pieces{};
        std::size_t count = 0;
        std::size_t begin = 0;
        for (std::size_t i = 0; i <= line_.size(); ++i) {
            if (i < line_.size() && line_[i] != U':') {
                continue;
            }
            if (i > begin) {
                if (count == pieces.size()) {
                    return;
                }
                pieces[count++] = {begin, i};
            }
            begin = i + 1;
        }
        if (count != 2) {
            return;
        }
        const Piece addressText = trimmed(line_, pieces[0]);
        const Piece wordText = trimmed(line_, pieces[1]);
        if (addressText.begin == addressText.end || wordText.begin == wordText.end) {
            return;
        }
        const auto address = parseHex(line_, addressText);
        const auto word = parseHex(line_, wordText);
        if (!address || !word) {
            return;
        }
        if (image_.size() < *address + 1) {
            image_.resize(*address + 1, 0);
        }
        image_[*address] = static_cast<uint16_t>(*word & 0x3FF);
    }

    std::vector<uint16_t> image_;
    std::u32string line_;
    bool tooLong_ = false;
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
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    ObjectParser parser;
    std::array<char, 65536> buffer{};
    while (in && !parser.invalid()) {
        in.read(buffer.data(), buffer.size());
        parser.feed(std::string_view(buffer.data(), static_cast<std::size_t>(in.gcount())));
    }
    if (in.bad()) {
        return std::nullopt;
    }
    return parser.finish();
}

} // namespace quillet
