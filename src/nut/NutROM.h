// Reads a ROM object file: lines of a hexadecimal address, a colon and a hexadecimal word.
// Malformed lines are skipped; the image is as long as the highest address given, plus one.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace quillet {

struct NutROM {
    // The highest address a file can give is FFFF, so no image is larger than this.
    static constexpr std::size_t maxWords = 0x10000;

    // Nothing when the file cannot be read, is not a regular file (a pipe or a device is never
    // waited on), is not UTF-8 text, or has no valid line.
    static std::optional<std::vector<uint16_t>> load(const std::filesystem::path& file);
    static std::optional<std::vector<uint16_t>> parse(std::string_view text);
};

} // namespace quillet
