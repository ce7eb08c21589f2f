#include "app/startup/InstanceGuard.h"

#include "PrivateUserFolders.h"
#include "core/files/FileLock.h"
#include "support/SpecialFiles.h"
#include "support/TemporaryFolder.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <array>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace quillet {
namespace {

class InstanceGuardTest : public testing::Test {
protected:
    QString socketPath() const {
        return QString::fromStdString((folders.runtime() / "quillet-instance").string());
    }

    test::PrivateUserFolders folders;
};

// Runs the event loop until the guard is asked for the window, and gives the tokens it was
// handed; the deadline only keeps a broken guard from hanging the test.
std::optional<StartupTokens> activationArrives(InstanceGuard& guard) {
    std::optional<StartupTokens> requested;
    const QMetaObject::Connection connection =
        QObject::connect(&guard, &InstanceGuard::activationRequested,
                         [&](const StartupTokens& tokens) { requested = tokens; });
    const QDeadlineTimer deadline(30000);
    while (!requested && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    QObject::disconnect(connection);
    return requested;
}

TEST_F(InstanceGuardTest, TheSecondInstanceStandsBackAndAsksTheFirstForItsWindow) {
    InstanceGuard first(socketPath());
    ASSERT_TRUE(first.claim());
    EXPECT_TRUE(QFileInfo::exists(socketPath()));

    InstanceGuard second(socketPath());
    EXPECT_FALSE(second.claim());
    EXPECT_EQ(activationArrives(first), StartupTokens{});

    InstanceGuard third(socketPath());
    EXPECT_FALSE(third.claim());
    EXPECT_EQ(activationArrives(first), StartupTokens{});
}

// The running window comes forward only with what the later start's launcher gave it.
TEST_F(InstanceGuardTest, TheSecondInstanceHandsItsStartupTokensToTheFirst) {
    InstanceGuard first(socketPath());
    ASSERT_TRUE(first.claim());
    const std::array<StartupTokens, 3> handed{{
        {"mutter/token-1", "gnome-shell-42-host-quillet-3_TIME81234"},
        {"weston-token", ""},
        {"", "openbox/quillet/1_TIME5"},
    }};
    for (const StartupTokens& tokens : handed) {
        SCOPED_TRACE(tokens.message());
        InstanceGuard later(socketPath());
        EXPECT_FALSE(later.claim(tokens));
        EXPECT_EQ(activationArrives(first), tokens);
    }
}

// Whatever reaches the socket, the window comes forward once per connection, the guard keeps
// answering, and no token comes of it that was not sent as one.
TEST_F(InstanceGuardTest, AnOddRequestStillBringsTheWindowForwardWithoutTokens) {
    InstanceGuard first(socketPath());
    ASSERT_TRUE(first.claim());
    struct Case {
        const char* what;
        QByteArray sent;
        bool staysConnected;
    };
    const std::array<Case, 4> cases{{
        {"nothing, as earlier versions sent", {}, false},
        {"more than a request holds",
         "XDG_ACTIVATION_TOKEN=" + QByteArray(StartupTokens::maximumMessage, 'x'), false},
        {"bytes that are no text", QByteArray("\0\xff\n=\x01", 6), false},
        {"a connection that never ends", "XDG_ACTIVATION_TOKEN=half", true},
    }};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QLocalSocket socket;
        socket.connectToServer(socketPath());
        ASSERT_TRUE(socket.waitForConnected(5000));
        socket.write(c.sent);
        socket.flush();
        if (!c.staysConnected) {
            socket.disconnectFromServer();
        }
        EXPECT_EQ(activationArrives(first), StartupTokens{});
    }
    InstanceGuard later(socketPath());
    EXPECT_FALSE(later.claim({"after-all-that", ""}));
    EXPECT_EQ(activationArrives(first), (StartupTokens{"after-all-that", ""}));
}

TEST_F(InstanceGuardTest, OnceTheFirstHasEndedTheNextOneRuns) {
    {
        InstanceGuard first(socketPath());
        ASSERT_TRUE(first.claim());
    }
    InstanceGuard next(socketPath());
    EXPECT_TRUE(next.claim());
}

TEST_F(InstanceGuardTest, ASocketLeftByACrashedProcessDoesNotStopTheNextOne) {
    const int stale = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(stale, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(socketPath());
    std::strncpy(address.sun_path, path.constData(), sizeof(address.sun_path) - 1);
    ASSERT_EQ(::bind(stale, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ::close(stale);
    ASSERT_TRUE(QFileInfo::exists(socketPath()));

    InstanceGuard next(socketPath());
    EXPECT_TRUE(next.claim());
    InstanceGuard later(socketPath());
    EXPECT_FALSE(later.claim());
}

TEST_F(InstanceGuardTest, TheSocketIsTheUsersOwn) {
    EXPECT_EQ(InstanceGuard::socketPathForUser(), socketPath());
}

// Sets TMPDIR to a folder of the test's and unsets XDG_RUNTIME_DIR while it lives.
class TemporaryFolderAsTmpdir {
public:
    TemporaryFolderAsTmpdir()
        : wasSet_(qEnvironmentVariableIsSet("TMPDIR")), previous_(qgetenv("TMPDIR")) {
        qputenv("TMPDIR", QFile::encodeName(QString::fromStdString(folder_.path().string())));
        qunsetenv("XDG_RUNTIME_DIR");
    }
    ~TemporaryFolderAsTmpdir() {
        if (wasSet_) {
            qputenv("TMPDIR", previous_);
        } else {
            qunsetenv("TMPDIR");
        }
    }
    TemporaryFolderAsTmpdir(const TemporaryFolderAsTmpdir&) = delete;
    TemporaryFolderAsTmpdir& operator=(const TemporaryFolderAsTmpdir&) = delete;

    std::filesystem::path userFolder() const {
        return folder_.path() / ("quillet-" + std::to_string(::getuid()));
    }

private:
    test::TemporaryFolder folder_;
    bool wasSet_;
    QByteArray previous_;
};

TEST_F(InstanceGuardTest, WithoutARuntimeFolderTheSocketLivesInAFolderOfTheUsersOwn) {
    const TemporaryFolderAsTmpdir tmpdir;
    const auto folder = tmpdir.userFolder();
    const QString expected = QString::fromStdString((folder / "quillet-instance").string());

    EXPECT_EQ(InstanceGuard::socketPathForUser(), expected);
    struct stat info {};
    ASSERT_EQ(::lstat(folder.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(info.st_uid, ::getuid());
    // Made once, it is used again.
    EXPECT_EQ(InstanceGuard::socketPathForUser(), expected);
}

TEST_F(InstanceGuardTest, AFolderOthersCouldUseIsNeverTaken) {
    enum class Planted { openFolder, link, file, othersFolder };
    for (const auto planted :
         {Planted::openFolder, Planted::link, Planted::file, Planted::othersFolder}) {
        SCOPED_TRACE(static_cast<int>(planted));
        const TemporaryFolderAsTmpdir tmpdir;
        const auto folder = tmpdir.userFolder();
        switch (planted) {
        case Planted::openFolder:
            std::filesystem::create_directory(folder);
            std::filesystem::permissions(folder, std::filesystem::perms::all);
            break;
        case Planted::link:
            std::filesystem::create_directory(folder.string() + "-elsewhere");
            ::chmod((folder.string() + "-elsewhere").c_str(), 0700);
            std::filesystem::create_directory_symlink(folder.string() + "-elsewhere", folder);
            break;
        case Planted::file:
            std::ofstream(folder) << "in the way";
            break;
        case Planted::othersFolder:
            // Only root can give a folder to another user.
            if (::geteuid() != 0) {
                continue;
            }
            std::filesystem::create_directory(folder);
            ::chmod(folder.c_str(), 0700);
            ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
            break;
        }
        EXPECT_EQ(InstanceGuard::socketPathForUser(), QString());
        // Without a guard the process runs alone rather than not at all.
        InstanceGuard unguarded{QString()};
        EXPECT_TRUE(unguarded.claim());
    }
}

// How long claim() took.
std::chrono::milliseconds timeToClaim(InstanceGuard& guard, bool& claimed) {
    const auto started = std::chrono::steady_clock::now();
    claimed = guard.claim();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 started);
}

enum class LeftAtSocket { nothing, deadSocket };

void leave(LeftAtSocket left, const QString& socketPath) {
    if (left == LeftAtSocket::deadSocket) {
        test::bindSocket(QFile::encodeName(socketPath).toStdString());
    }
}

TEST_F(InstanceGuardTest, AStartWithNobodyRunningDoesNotWaitForAnAnswer) {
    // Asking would take up to two seconds; a claim with nobody to ask takes milliseconds.
    constexpr std::chrono::milliseconds bound{500};
    for (const auto left : {LeftAtSocket::nothing, LeftAtSocket::deadSocket}) {
        SCOPED_TRACE(static_cast<int>(left));
        const test::PrivateUserFolders own;
        const QString path = QString::fromStdString((own.runtime() / "quillet-instance").string());
        leave(left, path);
        InstanceGuard first(path);
        bool claimed = false;
        EXPECT_LT(timeToClaim(first, claimed), bound);
        EXPECT_TRUE(claimed);
    }
}

TEST_F(InstanceGuardTest, AStartDuringAnothersStartWaitsForItToListenAndHandsOver) {
    // The lock is taken, the socket not yet there: a start in the same instant stands back and
    // asks the first once it listens. A socket check alone would find nothing and run.
    const FileLock starting(QFile::encodeName(socketPath() + ".lock").toStdString(),
                            std::chrono::milliseconds(0));
    ASSERT_FALSE(starting.error());
    constexpr std::chrono::milliseconds listensAfter{300};
    bool asked = false;
    std::thread first([&] {
        std::this_thread::sleep_for(listensAfter);
        QLocalServer server;
        if (server.listen(socketPath())) {
            asked = server.waitForNewConnection(10000);
        }
    });
    InstanceGuard second(socketPath());
    bool claimed = true;
    const auto took = timeToClaim(second, claimed);
    first.join();
    EXPECT_FALSE(claimed);
    EXPECT_TRUE(asked);
    EXPECT_TRUE(second.warning().empty());
    EXPECT_LT(took, 5 * listensAfter);
}

// Another user's process holding the lock in a runtime folder others can use cannot be reached
// (as root every socket can be, so a holder that never answers stands in for it): the start goes
// on without the guard and says why, rather than ending with no window and no word.
TEST_F(InstanceGuardTest, AHolderThatNeverAnswersDoesNotKeepTheStartFromRunning) {
    for (const auto left : {LeftAtSocket::nothing, LeftAtSocket::deadSocket}) {
        SCOPED_TRACE(static_cast<int>(left));
        const test::PrivateUserFolders own;
        const auto socket = own.runtime() / "quillet-instance";
        const QString path = QString::fromStdString(socket.string());
        const FileLock holder(socket.string() + ".lock", std::chrono::milliseconds(0));
        ASSERT_FALSE(holder.error());
        leave(left, path);
        const auto typeBefore = std::filesystem::symlink_status(socket).type();

        InstanceGuard later(path);
        bool claimed = false;
        // The time it gives the holder to answer, five times over.
        EXPECT_LT(timeToClaim(later, claimed), std::chrono::seconds(10));
        EXPECT_TRUE(claimed);
        EXPECT_NE(later.warning().find(later.lockPath().toStdString()), std::string::npos)
            << later.warning();
        // The holder's socket is not this process's to replace.
        EXPECT_EQ(std::filesystem::symlink_status(socket).type(), typeBefore);
    }
}

} // namespace
} // namespace quillet
