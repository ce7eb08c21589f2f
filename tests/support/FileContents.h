// What the tests read back from disk: a file's bytes and a folder's entries.
#pragma once

#include <filesystem>
#include <set>
#include <string>

namespace quillet::test {

// The whole file as it is on disk; empty when it cannot be read.
std::string bytesOf(const std::filesystem::path& file);
// The paths directly inside the folder.
std::set<std::filesystem::path> entriesOf(const std::filesystem::path& folder);
// The paths inside the folder and inside every folder below it.
std::set<std::filesystem::path> allEntriesOf(const std::filesystem::path& folder);

} // namespace quillet::test
