// What the quillet command line asks for. It is read before the application object, which
// needs a display, so that --version and --help also answer on a terminal without one.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace quillet {

struct CommandLine {
    enum class Request { start, version, help };

    // The arguments without the program's own name. The first of --version, --help and -h
    // counts; everything else is left to Qt, which takes its own options (-platform, -style …).
    static Request parse(const std::vector<std::string>& arguments);
    static std::string versionLine();
    // Names the folders searched for ROM object files and photographs, in search order.
    static std::string usage(const std::vector<std::filesystem::path>& resourceFolders);
};

} // namespace quillet
