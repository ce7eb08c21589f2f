// Starts the built application as the user would, on the offscreen platform and with private
// folders, and ends it the way the system does.
#include "PrivateUserFolders.h"
#include "support/KeyEchoFirmware.h"
#include "support/NutAssembler.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QThread>
#include <csignal>
#include <fstream>
#include <gtest/gtest.h>

namespace quillet {
namespace {

// Generous: the sanitizer build starts slowly. They only keep a broken program from hanging
// the tests.
constexpr int startMilliseconds = 60000;
// Also limits the whole run of the calls that only print an answer, where no separate wait for the
// start is made.
constexpr int endMilliseconds = 60000;

class ApplicationProcessTest : public testing::Test {
protected:
    ApplicationProcessTest() {
        // Our own firmware stands in for the HP-11C's, so a microcode model saves too.
        const auto folder = folders.data() / "Quillet";
        std::filesystem::create_directories(folder);
        // The temporary stream closes at the end of this statement, so the file is complete before
        // a process is started.
        std::ofstream(folder / "11c.obj") << test::toObjectText(test::KeyEchoFirmware::image());
    }

    void start(QProcess& process) const {
        process.setProcessEnvironment(folders.environment());
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.start(QStringLiteral(QUILLET_EXECUTABLE), {});
        ASSERT_TRUE(process.waitForStarted(startMilliseconds));
    }

    // Up means answering later instances: its socket exists.
    bool waitUntilUp(const QProcess& process) const {
        const QString socket =
            QString::fromStdString((folders.runtime() / "quillet-instance").string());
        const QDeadlineTimer deadline(startMilliseconds);
        while (!QFileInfo::exists(socket)) {
            // Gives up early when the process has ended, instead of polling until the deadline.
            if (process.state() != QProcess::Running || deadline.hasExpired()) {
                return false;
            }
            QThread::msleep(20);
        }
        return true;
    }

    static void expectCleanExit(QProcess& process) {
        ASSERT_TRUE(process.waitForFinished(endMilliseconds));
        // A process killed by a signal reports CrashExit, so this tells a handled signal from a
        // fatal one.
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0);
    }

    test::PrivateUserFolders folders;
};

TEST_F(ApplicationProcessTest, ASignalToEndSavesContinuousMemoryAndExitsCleanly) {
    for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signalNumber);
        // Removes what the previous signal's round saved, so the states found below come from this
        // round.
        QFile::remove(folders.settingsFile());
        QProcess application;
        start(application);
        ASSERT_TRUE(waitUntilUp(application));

        ::kill(static_cast<pid_t>(application.processId()), signalNumber);
        expectCleanExit(application);

        QSettings saved(folders.settingsFile(), QSettings::IniFormat);
        for (const char* key : {"state.hp10c", "state.hp11c"}) {
            const QVariant state = saved.value(key);
            // A missing key gives an invalid value whose type is not a byte array, so this also
            // checks that the key exists.
            EXPECT_EQ(state.typeId(), QMetaType::QByteArray) << key;
            EXPECT_FALSE(state.toByteArray().isEmpty()) << key;
        }
    }
}

TEST_F(ApplicationProcessTest, ASecondStartLeavesTheFirstRunningAndEndsAtOnce) {
    QProcess first;
    start(first);
    ASSERT_TRUE(waitUntilUp(first));

    QProcess second;
    start(second);
    expectCleanExit(second);
    EXPECT_EQ(first.state(), QProcess::Running);
    // The file is still missing, so neither the second start nor the running first one has written
    // settings yet. It appears below, once the first has ended.
    EXPECT_FALSE(QFileInfo::exists(folders.settingsFile()));

    ::kill(static_cast<pid_t>(first.processId()), SIGTERM);
    expectCleanExit(first);
    EXPECT_TRUE(QFileInfo::exists(folders.settingsFile()));
}

} // namespace
} // namespace quillet
