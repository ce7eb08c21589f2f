// Starts the built application as the user would, on the offscreen platform and with private
// folders, and ends it the way the system does.
#include "PrivateUserFolders.h"
#include "VirtualDisplay.h"
#include "app/platform/QtSettingsStore.h"
#include "app/startup/CommandLine.h"
#include "app/startup/TerminationSignals.h"
#include "core/files/FileLock.h"
#include "core/lcd/DisplayText.h"
#include "host/HP10CCalculator.h"
#include "support/FileSizeLimit.h"
#include "support/KeyEchoFirmware.h"
#include "support/NutAssembler.h"
#include "support/SpecialFiles.h"
#include "support/TemporaryFolder.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QThread>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>

namespace quillet {
namespace {

// Generous: the sanitizer build starts slowly. They only keep a broken program from hanging
// the tests.
constexpr int startMilliseconds = 60000;
constexpr int endMilliseconds = 60000;

// The signals a process catches ("SigCgt") or has pending ("SigPnd" for its thread, "ShdPnd"
// for the whole process), as /proc tells them; 0 when it does not.
std::uint64_t signalSet(qint64 pid, std::string_view field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with(field) && line.size() > field.size() && line[field.size()] == ':') {
            return std::stoull(line.substr(field.size() + 1), nullptr, 16);
        }
    }
    return 0;
}

constexpr std::uint64_t bitOf(int signalNumber) {
    return std::uint64_t{1} << (signalNumber - 1);
}

// Waits until the process no longer has the signal pending, so that another of the same kind
// is a second signal rather than merged into the first.
bool waitUntilDelivered(qint64 pid, int signalNumber) {
    const QDeadlineTimer deadline(startMilliseconds);
    while (((signalSet(pid, "SigPnd") | signalSet(pid, "ShdPnd")) & bitOf(signalNumber)) != 0) {
        if (deadline.hasExpired()) {
            return false;
        }
        QThread::msleep(1);
    }
    return true;
}

class ApplicationProcessTest : public testing::Test {
protected:
    ApplicationProcessTest() {
        // Our own firmware stands in for the HP-11C's, so a microcode model saves too.
        const auto folder = folders.data() / "Quillet";
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "11c.obj") << test::toObjectText(test::KeyEchoFirmware::image());
    }

    void start(QProcess& process) const { start(process, folders.environment()); }

    void start(QProcess& process, const QProcessEnvironment& environment,
               QProcess::ProcessChannelMode channels = QProcess::ForwardedChannels) const {
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(channels);
        process.start(QStringLiteral(QUILLET_EXECUTABLE), {});
        ASSERT_TRUE(process.waitForStarted(startMilliseconds));
    }

    bool waitUntilUp(const QProcess& process) const { return waitUntilUp(process, folders); }

    // Up means answering later instances: its socket in the runtime folder exists.
    static bool waitUntilUp(const QProcess& process, const test::PrivateUserFolders& folders) {
        const QString socket =
            QString::fromStdString((folders.runtime() / "quillet-instance").string());
        const QDeadlineTimer deadline(startMilliseconds);
        while (!QFileInfo::exists(socket)) {
            if (process.state() != QProcess::Running || deadline.hasExpired()) {
                return false;
            }
            QThread::msleep(20);
        }
        return true;
    }

    static void expectCleanExit(QProcess& process) {
        ASSERT_TRUE(process.waitForFinished(endMilliseconds));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0);
    }

    // The HP-10C's display as the next start would show it from the settings file; nothing
    // while the file keeps no memory of it.
    std::optional<std::string> storedHP10CDisplay() const {
        const QtSettingsStore store(folders.settingsFile());
        const auto state = HP10CCalculator::loadState(CalculatorModel::hp10c(), store);
        if (!state) {
            return std::nullopt;
        }
        return DisplayText::of(HP10C(*state).segments());
    }

    // The instance lock, held by a process that never answers on the socket: as a start that
    // is hanging would, or another user's in a runtime folder others can use.
    std::unique_ptr<FileLock> holdInstanceLock() const {
        return std::make_unique<FileLock>(folders.runtime() / "quillet-instance.lock",
                                          std::chrono::milliseconds(0));
    }

    test::PrivateUserFolders folders;
};

TEST_F(ApplicationProcessTest, ASignalToEndSavesContinuousMemoryAndExitsCleanly) {
    for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signalNumber);
        QFile::remove(folders.settingsFile());
        QProcess application;
        start(application);
        ASSERT_TRUE(waitUntilUp(application));

        ::kill(static_cast<pid_t>(application.processId()), signalNumber);
        expectCleanExit(application);

        QSettings saved(folders.settingsFile(), QSettings::IniFormat);
        for (const char* key : {"state.hp10c", "state.hp11c"}) {
            const QVariant state = saved.value(key);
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
    EXPECT_FALSE(QFileInfo::exists(folders.settingsFile()));

    ::kill(static_cast<pid_t>(first.processId()), SIGTERM);
    expectCleanExit(first);
    EXPECT_TRUE(QFileInfo::exists(folders.settingsFile()));
}

TEST_F(ApplicationProcessTest, StartsInTheSameInstantLeaveOneRunning) {
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        std::array<QProcess, 2> starts;
        for (auto& process : starts) {
            start(process);
        }
        // One stands back and ends by itself; the other runs until it is told to end.
        const QDeadlineTimer deadline(startMilliseconds);
        int ended = -1;
        while (ended < 0 && !deadline.hasExpired()) {
            for (int i = 0; i < 2 && ended < 0; ++i) {
                ended = starts[i].waitForFinished(10) ? i : -1;
            }
        }
        ASSERT_GE(ended, 0) << "both are still running";
        auto& runner = starts[1 - ended];
        EXPECT_EQ(starts[ended].exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(starts[ended].exitCode(), 0);
        ASSERT_TRUE(waitUntilUp(runner));
        EXPECT_EQ(runner.state(), QProcess::Running);
        ::kill(static_cast<pid_t>(runner.processId()), SIGTERM);
        expectCleanExit(runner);
    }
}

TEST_F(ApplicationProcessTest, OddFilesWhereFilesShouldBeNeverHoldUpOrEndTheStart) {
    enum class Odd { pipeAsROM, pipeAsSettings, linkToPipeAsSettings };
    struct Case {
        const char* description;
        Odd odd;
    };
    static constexpr std::array cases = {
        Case{"a pipe as 11c.obj", Odd::pipeAsROM},
        Case{"a pipe as Quillet.conf", Odd::pipeAsSettings},
        Case{"a link to a pipe as Quillet.conf", Odd::linkToPipeAsSettings},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        const test::PrivateUserFolders own;
        const auto rom = own.data() / "Quillet" / "11c.obj";
        const auto settings = own.config() / "Quillet" / "Quillet.conf";
        std::filesystem::create_directories(rom.parent_path());
        std::filesystem::create_directories(settings.parent_path());
        const auto odd = c.odd == Odd::pipeAsROM ? rom : settings;
        if (c.odd == Odd::linkToPipeAsSettings) {
            test::put(test::NotAFile::linkToPipe, odd);
        } else {
            test::put(test::NotAFile::pipe, odd);
        }
        const auto typeBefore = std::filesystem::symlink_status(odd).type();
        QProcess application;
        start(application, own.environment());
        ASSERT_TRUE(waitUntilUp(application, own));

        ::kill(static_cast<pid_t>(application.processId()), SIGTERM);
        expectCleanExit(application);
        EXPECT_EQ(std::filesystem::symlink_status(odd).type(), typeBefore);
        if (c.odd == Odd::linkToPipeAsSettings) {
            EXPECT_TRUE(std::filesystem::is_fifo(odd));
        }
    }
}

TEST_F(ApplicationProcessTest, ALinkedSettingsFileIsWrittenWhereItPoints) {
    const auto settings = folders.config() / "Quillet" / "Quillet.conf";
    const auto real = folders.config() / "dotfiles" / "Quillet.conf";
    std::filesystem::create_directories(settings.parent_path());
    std::filesystem::create_directories(real.parent_path());
    std::ofstream(real) << "[General]\nlanguage=german\n";
    std::filesystem::create_symlink(real, settings);

    QProcess application;
    start(application);
    ASSERT_TRUE(waitUntilUp(application));
    ::kill(static_cast<pid_t>(application.processId()), SIGTERM);
    expectCleanExit(application);

    EXPECT_TRUE(std::filesystem::is_symlink(settings));
    QSettings saved(QString::fromStdString(real.string()), QSettings::IniFormat);
    EXPECT_EQ(saved.value("language").toString(), QStringLiteral("german"));
    EXPECT_EQ(saved.value("state.hp10c").typeId(), QMetaType::QByteArray);
}

TEST_F(ApplicationProcessTest, ASettingsWriteThatFailsAtTheEndStillEndsCleanly) {
    enum class Trouble { randomBytes, fileSizeLimit };
    struct Case {
        const char* description;
        Trouble trouble;
    };
    static constexpr std::array cases = {
        Case{"random bytes as Quillet.conf", Trouble::randomBytes},
        Case{"a file size limit below the settings", Trouble::fileSizeLimit},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        const test::PrivateUserFolders own;
        const auto settings = std::filesystem::path(own.settingsFile().toStdString());
        std::filesystem::create_directories(settings.parent_path());
        if (c.trouble == Trouble::randomBytes) {
            std::mt19937 random(12);
            std::string bytes(2'000'000, '\0');
            for (char& byte : bytes) {
                byte = static_cast<char>(random());
            }
            std::ofstream(settings, std::ios::binary) << bytes;
        }
        QProcess application;
        application.setProcessChannelMode(QProcess::ForwardedOutputChannel);
        application.setProcessEnvironment(own.environment());
        {
            // The program inherits the limit.
            std::optional<test::FileSizeLimit> limit;
            if (c.trouble == Trouble::fileSizeLimit) {
                limit.emplace(64);
            }
            application.start(QStringLiteral(QUILLET_EXECUTABLE), {});
            ASSERT_TRUE(application.waitForStarted(startMilliseconds));
        }
        ASSERT_TRUE(waitUntilUp(application, own));

        ::kill(static_cast<pid_t>(application.processId()), SIGTERM);
        expectCleanExit(application);
        if (c.trouble == Trouble::fileSizeLimit) {
            // With no window left to show it, the warning goes to the log.
            EXPECT_TRUE(application.readAllStandardError().contains(own.settingsFile().toUtf8()));
        }
    }
}

TEST_F(ApplicationProcessTest, AnswersVersionAndHelpWithoutADisplay) {
    // A platform that does not exist: making the application object would end the process.
    QProcessEnvironment environment = folders.environment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("quillet-no-platform"));
    // Started in a folder of files it must not load.
    const test::TemporaryFolder elsewhere;
    const auto run = [&environment, &elsewhere](const QString& argument) {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(QString::fromStdString(elsewhere.path().string()));
        process.start(QStringLiteral(QUILLET_EXECUTABLE), {argument});
        EXPECT_TRUE(process.waitForFinished(endMilliseconds)) << argument.toStdString();
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << argument.toStdString();
        EXPECT_EQ(process.exitCode(), 0) << argument.toStdString();
        EXPECT_EQ(process.readAllStandardError().toStdString(), "") << argument.toStdString();
        return process.readAllStandardOutput().toStdString();
    };

    EXPECT_EQ(run(QStringLiteral("--version")), CommandLine::versionLine());
    // The folders searched are this process's: the private data folder first.
    const std::string usage = run(QStringLiteral("--help"));
    EXPECT_TRUE(usage.starts_with("usage: quillet ")) << usage;
    EXPECT_NE(usage.find("\n  " + (folders.data() / "Quillet").string() + "\n"), std::string::npos)
        << usage;
    EXPECT_EQ(usage.find(elsewhere.path().string()), std::string::npos) << usage;
    // Neither answer is a start.
    EXPECT_FALSE(QFileInfo::exists(
        QString::fromStdString((folders.runtime() / "quillet-instance").string())));
    EXPECT_FALSE(QFileInfo::exists(folders.settingsFile()));
}

TEST_F(ApplicationProcessTest, AnInstanceHolderThatNeverAnswersDoesNotKeepTheWindowAway) {
    const auto holder = holdInstanceLock();
    ASSERT_FALSE(holder->error());
    QProcess application;
    start(application, folders.environment(), QProcess::ForwardedOutputChannel);

    // It waits up to two seconds for an answer, then starts anyway and says why.
    const std::string lockFile = (folders.runtime() / "quillet-instance.lock").string();
    std::string warning;
    const QDeadlineTimer deadline(startMilliseconds);
    while (warning.find(lockFile) == std::string::npos && !deadline.hasExpired() &&
           application.state() == QProcess::Running) {
        application.waitForReadyRead(100);
        warning += application.readAllStandardError().toStdString();
    }
    EXPECT_NE(warning.find(lockFile), std::string::npos) << warning;
    ASSERT_EQ(application.state(), QProcess::Running);

    // It runs for real: ended, it has saved the calculators.
    ::kill(static_cast<pid_t>(application.processId()), SIGTERM);
    expectCleanExit(application);
    QSettings saved(folders.settingsFile(), QSettings::IniFormat);
    EXPECT_EQ(saved.value("state.hp10c").typeId(), QMetaType::QByteArray);
}

TEST_F(ApplicationProcessTest, AStartStuckBeforeItsEventLoopEndsAtOnceAtASecondSignal) {
    // Waiting for an instance holder that never answers keeps the start from its event loop.
    const auto holder = holdInstanceLock();
    ASSERT_FALSE(holder->error());
    QProcess application;
    start(application);
    const qint64 pid = application.processId();
    const QDeadlineTimer deadline(startMilliseconds);
    while ((signalSet(pid, "SigCgt") & bitOf(SIGTERM)) == 0 && !deadline.hasExpired()) {
        QThread::msleep(1);
    }
    ASSERT_NE(signalSet(pid, "SigCgt") & bitOf(SIGTERM), 0u) << "no handler for SIGTERM";

    ::kill(static_cast<pid_t>(pid), SIGTERM);
    ASSERT_TRUE(waitUntilDelivered(pid, SIGTERM));
    const auto second = std::chrono::steady_clock::now();
    ::kill(static_cast<pid_t>(pid), SIGTERM);
    ASSERT_TRUE(application.waitForFinished(endMilliseconds));
    // Ending takes milliseconds; waiting out the first signal's grace would take seconds.
    EXPECT_LT(std::chrono::steady_clock::now() - second,
              std::chrono::seconds(TerminationSignals::graceSeconds) / 3);
    EXPECT_EQ(application.exitStatus(), QProcess::CrashExit);
    EXPECT_EQ(application.exitCode(), SIGTERM);
}

// Typing needs a real window system, so this one runs on an X server of its own.
TEST_F(ApplicationProcessTest, AKillAfterOneSaveIntervalKeepsWhatWasTyped) {
    if (!test::VirtualDisplay::toolsInstalled()) {
        GTEST_SKIP() << "Xvfb and xdotool are needed to type into the application";
    }
    // Long enough that the check right after typing comes before the save.
    constexpr int intervalSeconds = 6;
    constexpr int windowX = test::VirtualDisplay::width / 2;
    constexpr int windowY = test::VirtualDisplay::height / 2;
    const test::VirtualDisplay display(startMilliseconds);
    ASSERT_TRUE(display.isRunning());
    QSettings(folders.settingsFile(), QSettings::IniFormat)
        .setValue(QStringLiteral("model"), QStringLiteral("hp10c"));

    QProcessEnvironment environment = display.environmentFor(folders.environment());
    environment.insert(QStringLiteral("QUILLET_SAVE_INTERVAL"), QString::number(intervalSeconds));
    QProcess application;
    start(application, environment);
    ASSERT_TRUE(waitUntilUp(application));
    ASSERT_TRUE(display.waitForWindowOf(application.processId(), startMilliseconds));
    // Without a window manager the keyboard goes to the window under the pointer. The first
    // key only clears the Pr Error of a fresh start.
    ASSERT_TRUE(display.xdotool(
        {QStringLiteral("mousemove"), QString::number(windowX), QString::number(windowY)},
        startMilliseconds));
    ASSERT_TRUE(display.xdotool({QStringLiteral("key"), QStringLiteral("--delay"),
                                 QStringLiteral("50"), QStringLiteral("BackSpace"),
                                 QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")},
                                startMilliseconds));
    EXPECT_EQ(storedHP10CDisplay(), std::nullopt) << "nothing is saved before the interval";

    const std::string typed = " 123.";
    const QDeadlineTimer deadline(startMilliseconds);
    while (storedHP10CDisplay() != typed && !deadline.hasExpired()) {
        QThread::msleep(100);
    }
    ::kill(static_cast<pid_t>(application.processId()), SIGKILL);
    ASSERT_TRUE(application.waitForFinished(endMilliseconds));
    EXPECT_EQ(application.exitStatus(), QProcess::CrashExit);
    EXPECT_EQ(storedHP10CDisplay(), typed);
}

} // namespace
} // namespace quillet
