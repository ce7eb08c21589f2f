#include "app/startup/InstanceGuard.h"

#include "core/files/FileProblem.h"
#include "core/text/Strings.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>
#include <QtGlobal>
#include <cerrno>
#include <chrono>
#include <memory>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace quillet {

namespace {

// How long a later process tries to reach the first, which may still be starting to listen.
constexpr int answerMilliseconds = 2000;
constexpr int retryMilliseconds = 20;

// A folder of this user's alone: made with mode 0700 if missing; refused when it is a link,
// not a folder, someone else's, or open to others.
bool isPrivateFolder(const QString& folder) {
    const QByteArray path = QFile::encodeName(folder);
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) {
        return false;
    }
    struct stat info {};
    return ::lstat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == ::getuid() && (info.st_mode & 077) == 0;
}

} // namespace

InstanceGuard::InstanceGuard(QString socketPath, QObject* parent)
    : QObject(parent), socketPath_(std::move(socketPath)) {
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, &InstanceGuard::answer);
}

InstanceGuard::~InstanceGuard() {
    // The socket goes before the lock, so whoever takes the lock next finds no stale socket.
    server_.close();
}

std::string InstanceGuard::warning() const {
    return notAnswering_
               ? Strings::instanceNotAnswering(QFile::encodeName(lockPath()).toStdString())
               : std::string();
}

QString InstanceGuard::lockPath() const {
    return socketPath_ + QStringLiteral(".lock");
}

bool InstanceGuard::claim(const StartupTokens& tokens) {
    if (socketPath_.isEmpty()) {
        return true;
    }
    auto lock = std::make_unique<FileLock>(QFile::encodeName(lockPath()).toStdString(),
                                           std::chrono::milliseconds(0));
    if (lock->error() == FileProblem::locked) {
        if (askRunningInstance(tokens)) {
            return false;
        }
        // The socket is the holder's, answering or not, and stays as it is.
        notAnswering_ = true;
        return true;
    }
    if (!lock->error()) {
        lock_ = std::move(lock);
    }
    // Whoever holds the lock owns the socket, so one still there was left by a process that
    // ended without removing it. Without the lock (it cannot be made) the socket decides alone.
    if (!lock_ && askRunningInstance(tokens)) {
        return false;
    }
    QLocalServer::removeServer(socketPath_);
    // Without a socket this process still runs; it just cannot be found by later ones.
    server_.listen(socketPath_);
    return true;
}

bool InstanceGuard::askRunningInstance(const StartupTokens& tokens) {
    const QDeadlineTimer deadline(answerMilliseconds);
    const auto remaining = [&deadline] {
        return static_cast<int>(std::max<qint64>(deadline.remainingTime(), 1));
    };
    do {
        QLocalSocket socket;
        socket.connectToServer(socketPath_);
        if (socket.waitForConnected(remaining())) {
            // Reached, it brings its window forward whether or not the tokens get there.
            const std::string message = tokens.message();
            socket.write(message.data(), static_cast<qint64>(message.size()));
            socket.disconnectFromServer();
            if (socket.state() != QLocalSocket::UnconnectedState) {
                socket.waitForDisconnected(remaining());
            }
            return true;
        }
        QThread::msleep(retryMilliseconds);
    } while (!deadline.hasExpired());
    return false;
}

void InstanceGuard::answer() {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        readRequest(socket);
    }
}

void InstanceGuard::readRequest(QLocalSocket* socket) {
    // The connection is the request; what it says up to its end is the tokens. One that says too
    // much, or does not end in time, still brings the window forward, without tokens.
    auto message = std::make_shared<QByteArray>();
    auto answered = std::make_shared<bool>(false);
    const auto finish = [this, socket, message, answered](bool ended) {
        if (std::exchange(*answered, true)) {
            return;
        }
        const StartupTokens tokens =
            ended ? StartupTokens::fromMessage(std::string_view(
                        message->constData(), static_cast<std::size_t>(message->size())))
                  : StartupTokens{};
        socket->abort();
        socket->deleteLater();
        emit activationRequested(tokens);
    };
    const auto read = [socket, message, finish] {
        constexpr auto limit = static_cast<qint64>(StartupTokens::maximumMessage);
        if (socket->isReadable()) {
            message->append(socket->read(limit + 1 - message->size()));
        }
        if (message->size() > limit) {
            finish(false);
        }
    };
    connect(socket, &QLocalSocket::readyRead, this, read);
    connect(socket, &QLocalSocket::disconnected, this, [read, finish] {
        read();
        finish(true);
    });
    QTimer::singleShot(answerMilliseconds, socket, [finish] { finish(false); });
    read();
    if (socket->state() == QLocalSocket::UnconnectedState) {
        finish(true);
    }
}

QString InstanceGuard::socketPathForUser() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir()) {
        return QDir(runtime).filePath(QStringLiteral("quillet-instance"));
    }
    const QString folder =
        QDir(QDir::tempPath())
            .filePath(QStringLiteral("quillet-%1").arg(static_cast<qulonglong>(::getuid())));
    if (!isPrivateFolder(folder)) {
        return {};
    }
    return QDir(folder).filePath(QStringLiteral("quillet-instance"));
}

} // namespace quillet
