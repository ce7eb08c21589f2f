/*
 * Runs an Xvfb server as a child process and drives programs on it with xdotool. The constructor
 * reads the display number from the server's output and keeps it as a name, which stays empty when
 * the server gave none in time. The environment for other programs is built from that name, and
 * xdotool itself runs in it too; the wait for a window is a repeated xdotool search. The
 * destructor ends the server.
 */
#include "VirtualDisplay.h"

#include <QDeadlineTimer>
#include <QStandardPaths>
#include <QThread>

namespace quillet::test {

namespace {

const QString server = QStringLiteral("Xvfb");
const QString typist = QStringLiteral("xdotool");

} // namespace

bool VirtualDisplay::toolsInstalled() {
    return !QStandardPaths::findExecutable(server).isEmpty() &&
           !QStandardPaths::findExecutable(typist).isEmpty();
}

VirtualDisplay::VirtualDisplay(int waitMilliseconds) {
    // -displayfd picks a display no other server holds and writes its number to our pipe.
    server_.setStandardErrorFile(QProcess::nullDevice());
    server_.start(server,
                  {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                   QStringLiteral("0"), QStringLiteral("%1x%2x24").arg(width).arg(height),
                   QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    const QDeadlineTimer deadline(waitMilliseconds);
    QByteArray output;
    // The number may arrive in pieces, so reading goes on until the line is complete, the server
    // has ended or the time is up. Each wait gets only what is left of the one deadline.
    while (!output.contains('\n') && server_.state() != QProcess::NotRunning &&
           server_.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
        output += server_.readAllStandardOutput();
    }
    bool isNumber = false;
    const int display = output.trimmed().toInt(&isNumber);
    // The newline shows that the number is whole: a "1" read from a coming "12" would parse as
    // well, but name another display.
    if (output.contains('\n') && isNumber) {
        name_ = QStringLiteral(":%1").arg(display);
    }
}

VirtualDisplay::~VirtualDisplay() {
    if (server_.state() != QProcess::NotRunning) {
        server_.terminate();
        // A server that does not end within 10 s of the polite request is killed, and the second
        // wait collects it before the QProcess member is destroyed.
        if (!server_.waitForFinished(10000)) {
            server_.kill();
            server_.waitForFinished();
        }
    }
}

QProcessEnvironment VirtualDisplay::environmentFor(QProcessEnvironment environment) const {
    environment.insert(QStringLiteral("DISPLAY"), name_);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // Programs that prefer Wayland when this is set would open on the surrounding session instead
    // of this display.
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return environment;
}

bool VirtualDisplay::xdotool(const QStringList& arguments, int waitMilliseconds) const {
    QProcess process;
    process.setProcessEnvironment(environmentFor(QProcessEnvironment::systemEnvironment()));
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(typist, arguments);
    // Also false when the program could not be started; a run that takes too long is killed, so
    // none outlives the call.
    if (!process.waitForFinished(waitMilliseconds)) {
        process.kill();
        process.waitForFinished();
        return false;
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

bool VirtualDisplay::waitForWindowOf(qint64 processId, int waitMilliseconds) const {
    const QDeadlineTimer deadline(waitMilliseconds);
    const QStringList search{QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                             QStringLiteral("--pid"), QString::number(processId)};
    // A search without a match counts as a failed run and is tried again after a pause. The
    // deadline is looked at only after a failure, so at least one search is made.
    while (!xdotool(search, static_cast<int>(deadline.remainingTime()))) {
        if (deadline.hasExpired()) {
            return false;
        }
        QThread::msleep(50);
    }
    return true;
}

} // namespace quillet::test
