/*
 * Reads file bytes and folder listings back from disk; the listings go into sets because directory
 * iteration has no fixed order, so two of them compare equal whatever order the system returned.
 */
#include "support/FileContents.h"

#include <fstream>
#include <iterator>

namespace quillet::test {

std::string bytesOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::set<std::filesystem::path> entriesOf(const std::filesystem::path& folder) {
    std::set<std::filesystem::path> entries;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        entries.insert(entry.path());
    }
    return entries;
}

std::set<std::filesystem::path> allEntriesOf(const std::filesystem::path& folder) {
    std::set<std::filesystem::path> entries;
    // Links to folders are listed but not entered, which is the iterator's default.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        entries.insert(entry.path());
    }
    return entries;
}

} // namespace quillet::test
