// Showing a folder in a file manager: only a command that ends with status 0 showed it; one that
// fails, cannot start or crashes hands on to the next, and when none is left the caller is told,
// once and without waiting for a file manager that stays.
#include "app/platform/FolderOpener.h"

#include "support/TemporaryFolder.h"

#include <QElapsedTimer>
#include <QStringList>
#include <QTest>
#include <array>
#include <gtest/gtest.h>

namespace quillet {
namespace {

// Long enough for a few shells to start and end.
constexpr int settleMilliseconds = 5000;

const QStringList succeeds{QStringLiteral("true")};
const QStringList fails{QStringLiteral("false")};
const QStringList missing{QStringLiteral("/nonexistent/quillet-opener")};
const QStringList crashes{QStringLiteral("sh"), QStringLiteral("-c"),
                          QStringLiteral("kill -KILL $$")};
// Succeeds only when given an existing folder as its last argument.
const QStringList needsTheFolder{QStringLiteral("sh"), QStringLiteral("-c"),
                                 QStringLiteral("test -d \"$1\""), QStringLiteral("sh")};

struct OpenCase {
    const char* what;
    FolderOpener::Commands commands;
    bool shown;
};

TEST(FolderOpenerTest, OnlyAnOpenerThatEndsWellShowedTheFolder) {
    const std::array cases{
        OpenCase{"the first ends well", {succeeds, fails}, true},
        OpenCase{"it fails", {fails}, false},
        OpenCase{"it is not installed", {missing}, false},
        OpenCase{"it crashes", {crashes}, false},
        OpenCase{"the second after a failure", {fails, succeeds}, true},
        OpenCase{"the second after one not installed", {missing, succeeds}, true},
        OpenCase{"none after all fail", {missing, fails, crashes}, false},
        OpenCase{"it is given the folder", {needsTheFolder}, true},
        OpenCase{"none at all", {}, false},
    };
    const test::TemporaryFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FolderOpener opener(c.commands);
        int notShown = 0;
        opener.open(folder.path(), [&notShown] { ++notShown; });
        // Every process has ended, and its end been seen, once no opener is left.
        EXPECT_TRUE(QTest::qWaitFor([&opener] { return opener.findChildren<QObject*>().isEmpty(); },
                                    settleMilliseconds));
        QTest::qWait(20);
        EXPECT_EQ(notShown, c.shown ? 0 : 1);
    }
}

TEST(FolderOpenerTest, AFolderThatIsNotThereIsNotShown) {
    const test::TemporaryFolder folder;
    FolderOpener opener({needsTheFolder});
    bool notShown = false;
    opener.open(folder.path() / "gone", [&notShown] { notShown = true; });
    EXPECT_TRUE(QTest::qWaitFor([&notShown] { return notShown; }, settleMilliseconds));
}

TEST(FolderOpenerTest, NeitherWaitsForAFileManagerThatStaysNorTellsAfterItIsGone) {
    const test::TemporaryFolder folder;
    bool notShown = false;
    QElapsedTimer clock;
    clock.start();
    {
        // As xdg-open does where it runs a file manager in the foreground.
        FolderOpener opener({{QStringLiteral("sh"), QStringLiteral("-c"),
                              QStringLiteral("exec sleep 60"), QStringLiteral("sh")},
                             fails});
        opener.open(folder.path(), [&notShown] { notShown = true; });
        EXPECT_LT(clock.elapsed(), 1000);
        QTest::qWait(100);
    }
    // Gone with the opener, and told nothing after.
    EXPECT_LT(clock.elapsed(), 5000);
    QTest::qWait(50);
    EXPECT_FALSE(notShown);
}

} // namespace
} // namespace quillet
