// Things that are not regular files, put where a file is expected.
#pragma once

#include <filesystem>

namespace quillet::test {

enum class NotAFile { folder, pipe, socket, linkToPipe, linkToFolder, linkToNothing };

// Puts one of these at path. What a link points to is made beside it, as <name>.target.
void put(NotAFile kind, const std::filesystem::path& path);

// Leaves a Unix domain socket at path (nothing listens on it).
void bindSocket(const std::filesystem::path& path);
// A named pipe at path with nobody at its other end.
void makePipe(const std::filesystem::path& path);

} // namespace quillet::test
