#include "app/InstanceGuard.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QtGlobal>
#include <unistd.h>
#include <utility>

namespace quillet {

namespace {

constexpr int answerMilliseconds = 2000;

} // namespace

InstanceGuard::InstanceGuard(QString socketPath, QObject* parent)
    : QObject(parent), socketPath_(std::move(socketPath)) {
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, &InstanceGuard::answer);
}

bool InstanceGuard::claim() {
    if (askRunningInstance()) {
        return false;
    }
    // Nobody answers on the socket: it is left over from a process that did not end cleanly.
    QLocalServer::removeServer(socketPath_);
    // Without a socket this process still runs; it just cannot be found by later ones.
    server_.listen(socketPath_);
    return true;
}

bool InstanceGuard::askRunningInstance() {
    QLocalSocket socket;
    socket.connectToServer(socketPath_);
    if (!socket.waitForConnected(answerMilliseconds)) {
        return false;
    }
    socket.disconnectFromServer();
    return true;
}

void InstanceGuard::answer() {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        // The connection itself is the request; nothing more is read from it.
        socket->abort();
        socket->deleteLater();
        emit activationRequested();
    }
}

QString InstanceGuard::socketPathForUser() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir()) {
        return QDir(runtime).filePath(QStringLiteral("quillet-instance"));
    }
    return QDir(QDir::tempPath())
        .filePath(QStringLiteral("quillet-instance-%1").arg(static_cast<qulonglong>(::getuid())));
}

} // namespace quillet
