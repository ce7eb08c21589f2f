#include "core/files/SiblingPath.h"

#include <climits>
#include <cstdint>
#include <string>
#include <unistd.h>

namespace quillet {

namespace {

// The longest name the folder takes; the usual limit where the folder cannot say.
std::size_t nameLimit(const std::filesystem::path& folder) {
    const long limit = ::pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
    return limit > 0 ? static_cast<std::size_t>(limit) : NAME_MAX;
}

// FNV-1a: the same on every build, so that every writer finds the same lock.
std::string hashOf(std::string_view text) {
    std::uint64_t hash = 0xcbf29ce484222325;
    for (const char byte : text) {
        hash = (hash ^ static_cast<unsigned char>(byte)) * 0x100000001b3;
    }
    static constexpr std::string_view digits = "0123456789abcdef";
    std::string hex(16, '0');
    for (auto digit = hex.rbegin(); digit != hex.rend(); ++digit, hash >>= 4) {
        *digit = digits[hash & 0xF];
    }
    return hex;
}

// At most length bytes of the name, not ending inside a UTF-8 sequence.
std::string_view cut(std::string_view name, std::size_t length) {
    if (length >= name.size()) {
        return name;
    }
    while (length > 0 && (static_cast<unsigned char>(name[length]) & 0xC0) == 0x80) {
        --length;
    }
    return name.substr(0, length);
}

} // namespace

std::filesystem::path SiblingPath::of(const std::filesystem::path& file, std::string_view prefix,
                                      std::string_view suffix) {
    const std::string name = file.filename().string();
    const auto folder = file.parent_path();
    const std::size_t limit = nameLimit(folder);
    std::string sibling = std::string(prefix) + name + std::string(suffix);
    if (sibling.size() > limit) {
        const std::string hash = "~" + hashOf(name);
        const std::size_t fixed = prefix.size() + hash.size() + suffix.size();
        sibling = std::string(prefix) + std::string(cut(name, limit > fixed ? limit - fixed : 0)) +
                  hash + std::string(suffix);
    }
    return folder / sibling;
}

} // namespace quillet
