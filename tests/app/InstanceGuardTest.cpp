/*
 * Plays several instances of the application inside one process by giving their guards the same
 * socket path. The guard that claims first holds the path; a later claim is refused and makes the
 * holder emit activationRequested, which arrives only while activationArrives runs the event loop.
 * The path lies in the fixture's private runtime folder, apart from the socket of an application
 * the user has open.
 */
#include "app/InstanceGuard.h"

#include "PrivateUserFolders.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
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

// Runs the event loop until the guard is asked for the window; the deadline only keeps a
// broken guard from hanging the test.
bool activationArrives(InstanceGuard& guard) {
    bool requested = false;
    QObject::connect(&guard, &InstanceGuard::activationRequested, [&] { requested = true; });
    const QDeadlineTimer deadline(30000);
    while (!requested && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    return requested;
}

TEST_F(InstanceGuardTest, TheSecondInstanceStandsBackAndAsksTheFirstForItsWindow) {
    InstanceGuard first(socketPath());
    ASSERT_TRUE(first.claim());
    EXPECT_TRUE(QFileInfo::exists(socketPath()));

    InstanceGuard second(socketPath());
    EXPECT_FALSE(second.claim());
    EXPECT_TRUE(activationArrives(first));

    InstanceGuard third(socketPath());
    EXPECT_FALSE(third.claim());
    EXPECT_TRUE(activationArrives(first));
}

TEST_F(InstanceGuardTest, OnceTheFirstHasEndedTheNextOneRuns) {
    {
        // The end of this scope destroys the guard, which stands for the first instance ending
        // normally.
        InstanceGuard first(socketPath());
        ASSERT_TRUE(first.claim());
    }
    InstanceGuard next(socketPath());
    EXPECT_TRUE(next.claim());
}

TEST_F(InstanceGuardTest, ASocketLeftByACrashedProcessDoesNotStopTheNextOne) {
    // Binding creates the socket file and closing the descriptor does not remove it, so a file
    // remains that nobody listens on, as after a crash.
    const int stale = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(stale, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(socketPath());
    // The address starts zeroed and the copy stops one byte short, so the path stays terminated.
    std::strncpy(address.sun_path, path.constData(), sizeof(address.sun_path) - 1);
    ASSERT_EQ(::bind(stale, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ::close(stale);
    ASSERT_TRUE(QFileInfo::exists(socketPath()));

    InstanceGuard next(socketPath());
    EXPECT_TRUE(next.claim());
    // A refused claim here shows that next really took over the path and did not merely report
    // success.
    InstanceGuard later(socketPath());
    EXPECT_FALSE(later.claim());
}

TEST_F(InstanceGuardTest, TheSocketIsTheUsersOwn) {
    EXPECT_EQ(InstanceGuard::socketPathForUser(), socketPath());

    // Without a runtime folder the socket goes to the temporary folder, which users may share. The
    // user id at the end keeps them apart: for id 1000 the name ends in 1000.
    qunsetenv("XDG_RUNTIME_DIR");
    const QString fallback = InstanceGuard::socketPathForUser();
    EXPECT_EQ(QFileInfo(fallback).absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
    EXPECT_TRUE(fallback.endsWith(QString::number(::getuid())));
}

} // namespace
} // namespace quillet
