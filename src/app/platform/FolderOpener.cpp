#include "app/platform/FolderOpener.h"

#include <QFile>
#include <QProcess>
#include <QTimer>
#include <utility>

namespace quillet {

FolderOpener::Commands FolderOpener::standardCommands() {
    return {{QStringLiteral("xdg-open")}, {QStringLiteral("gio"), QStringLiteral("open")}};
}

FolderOpener::FolderOpener(Commands commands, QObject* parent)
    : QObject(parent), commands_(std::move(commands)) {}

FolderOpener::~FolderOpener() {
    for (QProcess* process : findChildren<QProcess*>(Qt::FindDirectChildrenOnly)) {
        process->disconnect(this);
        // Only the opener: a file manager it runs in the foreground is a process of its own.
        process->kill();
        process->waitForFinished();
    }
}

void FolderOpener::open(const std::filesystem::path& folder, std::function<void()> notShown) {
    tryCommand(0, QFile::decodeName(folder.c_str()), std::move(notShown));
}

void FolderOpener::tryCommand(std::size_t index, const QString& folder,
                              std::function<void()> notShown) {
    if (index >= commands_.size()) {
        // Later, so that no process's signal is still on its way out when an alert waits.
        QTimer::singleShot(0, this, std::move(notShown));
        return;
    }
    auto* process = new QProcess(this);
    // Nothing of theirs in our terminal, and no pipe to break for a file manager that stays.
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    process->setStandardInputFile(QProcess::nullDevice());
    // Once per attempt: a program that cannot start reports an error and no end.
    auto next = [this, process, index, folder, notShown = std::move(notShown)](bool shown) {
        process->disconnect(this);
        process->deleteLater();
        if (!shown) {
            tryCommand(index + 1, folder, notShown);
        }
    };
    connect(process, &QProcess::finished, this,
            [next](int code, QProcess::ExitStatus status) mutable {
                next(status == QProcess::NormalExit && code == 0);
            });
    connect(process, &QProcess::errorOccurred, this, [next](QProcess::ProcessError error) mutable {
        if (error == QProcess::FailedToStart) {
            next(false);
        }
    });
    QStringList arguments = commands_[index];
    const QString program = arguments.takeFirst();
    arguments << folder;
    process->start(program, arguments);
}

} // namespace quillet
