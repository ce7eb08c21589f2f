// The tool's reasons for a refused file are the application's, so the two never drift apart.
#include "cli/FileBytes.h"

#include "core/files/FileProblem.h"
#include "core/settings/Localization.h"

#include <array>
#include <gtest/gtest.h>

namespace quillet {
namespace {

// Holds the words the tool gives for a refused file against the message of the same error code,
// for the listed problems, and fixes the wording for a folder.
constexpr std::array problems{FileProblem::notRegular, FileProblem::danglingLink,
                              FileProblem::tooLarge, FileProblem::locked,
                              FileProblem::writeProtected};

TEST(FileBytesTest, SaysWhyAFileIsRefusedInTheApplicationsWords) {
    // The language is one setting shared by the whole test process, so it is put back for the
    // tests that run afterwards.
    const Language before = Localization::shared().language();
    Localization::shared().setLanguage(Language::english);
    for (const FileProblem problem : problems) {
        SCOPED_TRACE(static_cast<int>(problem));
        const std::error_code error = problem;
        EXPECT_EQ(FileBytes::describe(error), error.message());
    }
    Localization::shared().setLanguage(before);
}

TEST(FileBytesTest, CallsAFolderAFolder) {
    EXPECT_EQ(FileBytes::describe(std::make_error_code(std::errc::is_a_directory)),
              "it is a folder");
}

} // namespace
} // namespace quillet
