// Keeps one calculator per user: the first process takes a lock beside the user's local socket
// and listens on the socket; a later one finds the lock taken, only asks the holder to come to
// the front, handing it the tokens its launcher gave for that, and ends, so no two share one
// continuous memory. The lock, not the socket, decides, so two starts in the same instant cannot
// both win. A holder that does not answer (another user's, in a runtime folder others can use, or
// one that hangs) is no reason not to start: this process then runs without the guard and says why.
#pragma once

#include "app/startup/StartupTokens.h"
#include "core/files/FileLock.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QObject>
#include <QString>
#include <memory>
#include <string>

namespace quillet {

class InstanceGuard : public QObject {
    Q_OBJECT

public:
    explicit InstanceGuard(QString socketPath, QObject* parent = nullptr);
    ~InstanceGuard() override;

    // True when this process is the user's first: it now answers later ones. False when another
    // process holds the instance and has been asked to come to the front. Without a socket path
    // (no folder of the user's own for it) there is no guard and the answer is true; so it is
    // when the holder of the lock does not answer, and warning() then says so. The tokens go to
    // the process asked.
    bool claim(const StartupTokens& tokens = {});
    // Why this process runs without the guard although another holds the lock; empty otherwise.
    // Worded when asked, so that it can wait for the settings that choose the language.
    std::string warning() const;

    const QString& socketPath() const { return socketPath_; }
    // The lock file beside the socket.
    QString lockPath() const;

    // $XDG_RUNTIME_DIR/quillet-instance, which is the user's alone; without that variable,
    // quillet-instance in a folder quillet-<uid> of the temporary folder, made with mode 0700
    // and used only while it is a real folder of this user that nobody else can enter. Empty when
    // there is no such folder.
    static QString socketPathForUser();

signals:
    // A later process asked for the window, with the tokens it was started with.
    void activationRequested(const StartupTokens& tokens);

private:
    bool askRunningInstance(const StartupTokens& tokens);
    void answer();
    // Reads one request to its end, or as far as it came in time.
    void readRequest(QLocalSocket* socket);

    QString socketPath_;
    bool notAnswering_ = false;
    std::unique_ptr<FileLock> lock_;
    QLocalServer server_;
};

} // namespace quillet
