// The quillet command line: which argument asks for the version or the usage, and what the
// usage names.
#include "app/startup/CommandLine.h"

#include "core/model/CalculatorModel.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quillet {
namespace {

// Each row holds arguments without a program name. The first exact match decides: "--help",
// "--version" gives help, and "--version", "-h" gives version.
TEST(CommandLineTest, TheFirstOfVersionAndHelpCountsAndQtOptionsStart) {
    using Request = CommandLine::Request;
    struct Case {
        std::vector<std::string> arguments;
        Request request;
    };
    const std::vector<Case> cases = {
        {{}, Request::start},
        {{"--version"}, Request::version},
        {{"--help"}, Request::help},
        {{"-h"}, Request::help},
        {{"-platform", "offscreen"}, Request::start},
        {{"-platform", "offscreen", "--version"}, Request::version},
        {{"--help", "--version"}, Request::help},
        {{"--version", "-h"}, Request::version},
        // Not ours: Qt gets them.
        {{"-version"}, Request::start},
        {{"--versions"}, Request::start},
        {{"help"}, Request::start},
    };
    for (const auto& tc : cases) {
        std::string shown;
        // Joins the row into one string so that a failure shows which arguments were parsed; the
        // empty row shows nothing.
        for (const auto& argument : tc.arguments) {
            shown += argument + " ";
        }
        EXPECT_EQ(CommandLine::parse(tc.arguments), tc.request) << shown;
    }
}

TEST(CommandLineTest, TheUsageNamesEveryFileAndTheFoldersInSearchOrder) {
    const std::vector<std::filesystem::path> folders = {"/home/u/.local/share/Quillet",
                                                        "/usr/share/Quillet", "/opt/Resources"};
    const std::string usage = CommandLine::usage(folders);
    EXPECT_TRUE(usage.starts_with("usage: quillet ")) << usage;
    for (const auto& model : CalculatorModel::all()) {
        // A model may have no romFile, and reading an empty one would be invalid, so such a model
        // is checked for its image alone.
        if (model.romFile) {
            EXPECT_NE(usage.find(*model.romFile + ".obj"), std::string::npos) << model.id;
        }
        EXPECT_NE(usage.find(model.image + ".png"), std::string::npos) << model.id;
    }
    // Searching for the three lines as one block checks their order, their two-space indent and
    // that nothing stands between them. Three separate searches would also pass with the folders
    // in the wrong order.
    EXPECT_NE(
        usage.find("  /home/u/.local/share/Quillet\n  /usr/share/Quillet\n  /opt/Resources\n"),
        std::string::npos)
        << usage;
}

} // namespace
} // namespace quillet
