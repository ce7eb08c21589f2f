// Shows a folder in the desktop's file manager through xdg-open, or gio open where that fails,
// without waiting for either. Only their exit status tells whether a file manager showed it:
// starting xdg-open succeeds also where no file manager is installed.
#pragma once

#include <QObject>
#include <QStringList>
#include <filesystem>
#include <functional>
#include <vector>

class QProcess;

namespace quillet {

class FolderOpener : public QObject {
    Q_OBJECT

public:
    // Each command is a program and its first arguments; the folder goes last.
    using Commands = std::vector<QStringList>;

    static Commands standardCommands();

    explicit FolderOpener(Commands commands = standardCommands(), QObject* parent = nullptr);
    // An opener still at work is ended; the file manager it started stays.
    ~FolderOpener() override;
    FolderOpener(const FolderOpener&) = delete;
    FolderOpener& operator=(const FolderOpener&) = delete;

    // Tries the commands in turn until one ends with status 0; when none does, notShown is
    // called on a later turn of the event loop. Never while the opener is gone.
    void open(const std::filesystem::path& folder, std::function<void()> notShown);

private:
    void tryCommand(std::size_t index, const QString& folder, std::function<void()> notShown);

    Commands commands_;
};

} // namespace quillet
