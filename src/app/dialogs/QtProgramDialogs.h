// The alerts and questions of the program menu and of installing a ROM file as application-modal
// message boxes, the name dialog and the file dialog, over a parent window.
#pragma once

#include "app/dialogs/ProgramDialogs.h"
#include "app/dialogs/ROMInstallDialogs.h"
#include "app/platform/FolderOpener.h"

#include <QPointer>
#include <QWidget>
#include <utility>

namespace quillet {

class QtProgramDialogs : public ProgramDialogs, public ROMInstallDialogs {
public:
    explicit QtProgramDialogs(QWidget* parent,
                              FolderOpener::Commands openers = FolderOpener::standardCommands())
        : parent_(parent), opener_(std::move(openers)) {}
    ~QtProgramDialogs() override;
    QtProgramDialogs(const QtProgramDialogs&) = delete;
    QtProgramDialogs& operator=(const QtProgramDialogs&) = delete;

    void alert(const std::string& message, const std::string& info) override;
    bool confirmDelete(const std::string& question, const std::string& info) override;
    std::optional<std::string> askName(const std::string& title,
                                       const std::string& initial) override;
    void showWaiting(const std::string& message, std::function<void()> cancel) override;
    void hideWaiting() override;
    std::optional<std::size_t> chooseProgram(const std::string& title,
                                             const std::vector<ProgramEntry>& entries,
                                             bool withErrors) override;
    void beep() override;
    void openFolder(const std::filesystem::path& folder) override;
    // A message that names a folder, with a button that shows the folder and Close.
    void offerFolder(const std::string& message, const std::filesystem::path& folder);
    std::optional<std::filesystem::path> chooseFile(const std::string& title) override;
    bool confirm(const std::string& message, const std::string& info,
                 const std::string& proceed) override;

private:
    // The window may close before the menu that asks.
    QPointer<QWidget> parent_;
    QPointer<QWidget> waiting_;
    FolderOpener opener_;
};

} // namespace quillet
