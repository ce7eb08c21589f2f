// Making a file look older than it is, as time passing would.
#pragma once

#include <filesystem>

namespace quillet::test {

// Sets the times of what is at path, not of what a link there leads to, back by seconds.
void makeOlder(const std::filesystem::path& path, int seconds);

} // namespace quillet::test
