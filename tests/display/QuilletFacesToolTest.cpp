// The built quillet-faces run as a process: its usage on --help, a refusal of unknown options,
// and the PNG files it writes into the folder it is given.
#include "support/TemporaryFolder.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <array>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace quillet {
namespace {

// The status of -1 remains when the process does not finish normally, and it matches none of the
// exit codes the tests expect.
struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

Outcome run(const std::filesystem::path& workingFolder, const QStringList& arguments) {
    QProcess process;
    // Relative folder arguments resolve against this folder, so whatever the tool writes by
    // mistake shows up where the tests look.
    process.setWorkingDirectory(QString::fromStdString(workingFolder.string()));
    process.start(QStringLiteral(QUILLET_FACES), arguments);
    Outcome outcome;
    // waitForFinished also returns false when the program could not be started or needs more than
    // 60 seconds. A crash does finish, so the exit status is checked separately. The failure is
    // recorded without aborting, because this function has to return a value.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) {
        ADD_FAILURE() << "quillet-faces did not finish";
        return outcome;
    }
    outcome.status = process.exitCode();
    outcome.out = process.readAllStandardOutput().toStdString();
    outcome.err = process.readAllStandardError().toStdString();
    return outcome;
}

bool isEmpty(const std::filesystem::path& folder) {
    // A default-constructed iterator is the end, so a folder whose first entry is already the end
    // is empty. The folder must exist, or the iterator throws.
    return std::filesystem::directory_iterator(folder) == std::filesystem::directory_iterator();
}

TEST(QuilletFacesToolTest, HelpShowsTheUsageAndWritesNothing) {
    for (const char* option : {"--help", "-h"}) {
        SCOPED_TRACE(option);
        test::TemporaryFolder folder;
        const Outcome outcome = run(folder.path(), {QString::fromLatin1(option)});
        EXPECT_EQ(outcome.status, 0);
        EXPECT_EQ(outcome.out, "usage: quillet-faces [--] FOLDER\n");
        EXPECT_TRUE(isEmpty(folder.path()));
    }
}

TEST(QuilletFacesToolTest, AMistakeGetsTheUsageOnStandardErrorAndWritesNothing) {
    // Two unknown options, no folder at all, and one folder too many.
    const std::array<QStringList, 4> mistakes{{
        {QStringLiteral("--bogus")},
        {QStringLiteral("-x")},
        {},
        {QStringLiteral("one"), QStringLiteral("two")},
    }};
    for (const QStringList& arguments : mistakes) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        test::TemporaryFolder folder;
        const Outcome outcome = run(folder.path(), arguments);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_TRUE(outcome.out.empty());
        // Only the usage line is searched for, so the tool is free to print an explanation around
        // it.
        EXPECT_NE(outcome.err.find("usage: quillet-faces"), std::string::npos);
        EXPECT_TRUE(isEmpty(folder.path()));
    }
}

TEST(QuilletFacesToolTest, WritesEveryFaceIntoTheFolderAlsoOneNamedLikeAnOption) {
    test::TemporaryFolder folder;
    // After "--" the name "-faces" is read as a folder and not as an option. The test does not
    // create that folder, so the tool has to.
    const Outcome outcome = run(folder.path(), {QStringLiteral("--"), QStringLiteral("-faces")});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    for (const char* model : {"hp10c", "hp11c", "hp12c", "hp15c", "hp16c"}) {
        SCOPED_TRACE(model);
        for (const std::string suffix : {"", "@2x"}) {
            EXPECT_TRUE(std::filesystem::is_regular_file(
                folder.path() / "-faces" / ("face-" + std::string(model) + suffix + ".png")));
        }
    }
}

} // namespace
} // namespace quillet
