/*
 * Turns requests for alerts, questions and choices into Qt dialogs over parent_. The questions
 * block: a dialog on the stack runs with exec(), and its outcome becomes a bool or an optional
 * that is empty after a cancel. The waiting banner works otherwise: showWaiting() returns with the
 * banner up, and waiting_ tracks it until hideWaiting() or the destructor takes it down.
 * offerFolder() can lead on to openFolder(), which falls back to alert().
 */
#include "app/dialogs/QtProgramDialogs.h"

#include "app/dialogs/ProgramChooser.h"
#include "app/dialogs/ProgramNameDialog.h"
#include "app/dialogs/WarningQuestion.h"
#include "app/window/WaitingBanner.h"
#include "core/text/Strings.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace quillet {

QtProgramDialogs::~QtProgramDialogs() {
    // Deletes the banner at once, without waiting for an event loop. The QPointer is null if the
    // banner has already been destroyed elsewhere, and deleting null does nothing.
    delete waiting_.data();
}

void QtProgramDialogs::alert(const std::string& message, const std::string& info) {
    QMessageBox box(parent_);
    box.setWindowModality(Qt::ApplicationModal);
    box.setText(QString::fromStdString(message));
    box.setInformativeText(QString::fromStdString(info));
    // Makes the text selectable so that it can be copied, such as the path openFolder() passes as
    // info.
    box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

bool QtProgramDialogs::confirmDelete(const std::string& question, const std::string& info) {
    return WarningQuestion::ask(parent_, question, info, translated(Strings::deleteProgram));
}

bool QtProgramDialogs::confirm(const std::string& message, const std::string& info,
                               const std::string& proceed) {
    // The same question as confirmDelete(), except that here the caller words the button that goes
    // on.
    return WarningQuestion::ask(parent_, message, info, proceed);
}

std::optional<std::filesystem::path> QtProgramDialogs::chooseFile(const std::string& title) {
    // Qt separates the filters in this string by two semicolons; the first one, for ROM files, is
    // preselected.
    const QString filters = QString::fromStdString(translated(Strings::romFileFilter)) +
                            QStringLiteral(";;") +
                            QString::fromStdString(translated(Strings::allFilesFilter));
    const QString file =
        QFileDialog::getOpenFileName(parent_, QString::fromStdString(title), QString(), filters);
    // Qt reports a cancelled file dialog as an empty name.
    if (file.isEmpty()) {
        return std::nullopt;
    }
    // The path is built from the file name in the 8-bit encoding that Qt uses for the file system.
    return std::filesystem::path(QFile::encodeName(file).toStdString());
}

std::optional<std::string> QtProgramDialogs::askName(const std::string& title,
                                                     const std::string& initial) {
    ProgramNameDialog dialog(title, initial, parent_);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.name();
}

void QtProgramDialogs::showWaiting(const std::string& message, std::function<void()> cancel) {
    // waiting_ tracks a single banner, so an earlier one is taken down before its pointer is
    // overwritten.
    hideWaiting();
    waiting_ = new WaitingBanner(QString::fromStdString(message),
                                 QString::fromStdString(translated(Strings::cancel)),
                                 std::move(cancel), parent_);
}

void QtProgramDialogs::hideWaiting() {
    if (waiting_ == nullptr) {
        return;
    }
    // Later, as this may come from the banner's own button.
    waiting_->hide();
    waiting_->deleteLater();
    // Cleared now rather than when the deferred deletion runs: a second call then does nothing,
    // and showWaiting() can put up a new banner straight away.
    waiting_ = nullptr;
}

std::optional<std::size_t> QtProgramDialogs::chooseProgram(const std::string& title,
                                                           const std::vector<ProgramEntry>& entries,
                                                           bool withErrors) {
    ProgramChooser chooser(title, entries, withErrors, parent_);
    if (chooser.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return chooser.chosen();
}

void QtProgramDialogs::beep() {
    QApplication::beep();
}

void QtProgramDialogs::openFolder(const std::filesystem::path& folder) {
    // Without a file manager the user still learns where the folder is, and can copy it.
    opener_.open(folder,
                 [this, folder] { alert(translated(Strings::folderNotShown), folder.string()); });
}

void QtProgramDialogs::offerFolder(const std::string& message,
                                   const std::filesystem::path& folder) {
    QMessageBox box(parent_);
    box.setWindowModality(Qt::ApplicationModal);
    box.setText(QString::fromStdString(message));
    box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QPushButton* show = box.addButton(QString::fromStdString(translated(Strings::showFolderButton)),
                                      QMessageBox::ActionRole);
    // Close is the default, so Return leaves the message without opening the folder.
    box.setDefaultButton(
        box.addButton(QString::fromStdString(translated(Strings::close)), QMessageBox::RejectRole));
    box.exec();
    // Escape counts as Close, the one button with the reject role, so the folder opens just for a
    // click on its own button.
    if (box.clickedButton() == show) {
        openFolder(folder);
    }
}

} // namespace quillet
