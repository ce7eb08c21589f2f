// Why a file that is there is refused, as error codes beside the system's own, so that a caller
// shows them like any other reason (in the interface's language).
#pragma once

#include <system_error>
#include <type_traits>

namespace quillet {

enum class FileProblem {
    // A device, a pipe or a socket where a file should be.
    notRegular = 1,
    danglingLink,
    // Far larger than any file of ours, so it is not read into memory.
    tooLarge,
    // Another writer held the file's lock for longer than a save may wait.
    locked,
    // Its mode bits forbid writing it, which a rename over it would not heed.
    writeProtected,
};

const std::error_category& fileProblemCategory();
std::error_code make_error_code(FileProblem problem);

} // namespace quillet

template <>
struct std::is_error_code_enum<quillet::FileProblem> : std::true_type {};
