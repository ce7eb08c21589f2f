/*
 * Lets a FileProblem travel as a std::error_code: make_error_code pairs its number with the
 * category below, whose message() looks the text up only when asked.
 */
#include "core/files/FileProblem.h"

#include "core/text/Strings.h"

namespace quillet {

namespace {

class FileProblemCategory : public std::error_category {
public:
    const char* name() const noexcept override { return "quillet.file"; }

    std::string message(int value) const override {
        switch (static_cast<FileProblem>(value)) {
        case FileProblem::notRegular:
            return translated(Strings::notRegularFile);
        case FileProblem::danglingLink:
            return translated(Strings::danglingLink);
        case FileProblem::tooLarge:
            return translated(Strings::fileTooLarge);
        case FileProblem::locked:
            return translated(Strings::fileLocked);
        case FileProblem::writeProtected:
            return translated(Strings::fileWriteProtected);
        }
        // Reached by a number that is no enumerator, as an error_code can carry any int.
        return "unknown file problem";
    }
};

} // namespace

const std::error_category& fileProblemCategory() {
    // Categories compare by address, so all codes must share this one object.
    static const FileProblemCategory category;
    return category;
}

std::error_code make_error_code(FileProblem problem) {
    return {static_cast<int>(problem), fileProblemCategory()};
}

} // namespace quillet
