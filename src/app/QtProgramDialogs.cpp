/*
 * Puts the program menu's questions to the user and turns the answers into plain return values.
 * Each window is run with exec(), so the caller stops there until it is closed and can act on the
 * result in the next line. Beeping and opening a folder show no window here and go straight to Qt.
 */
#include "app/QtProgramDialogs.h"

#include "app/ProgramNameDialog.h"
#include "core/Strings.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

namespace quillet {

void QtProgramDialogs::alert(const std::string& message, const std::string& info) {
    QMessageBox box(parent_);
    box.setWindowModality(Qt::ApplicationModal);
    box.setText(QString::fromStdString(message));
    box.setInformativeText(QString::fromStdString(info));
    box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

bool QtProgramDialogs::confirmDelete(const std::string& question, const std::string& info) {
    QMessageBox box(parent_);
    box.setWindowModality(Qt::ApplicationModal);
    box.setIcon(QMessageBox::Warning);
    box.setText(QString::fromStdString(question));
    box.setInformativeText(QString::fromStdString(info));
    QPushButton* remove =
        box.addButton(QString::fromStdString(Strings::deleteProgram()), QMessageBox::AcceptRole);
    box.addButton(QString::fromStdString(Strings::cancel()), QMessageBox::RejectRole);
    box.setDefaultButton(remove);
    box.exec();
    // The clicked button itself is compared, since exec() has no standard code for custom buttons.
    // Escape or closing the box counts as no.
    return box.clickedButton() == remove;
}

std::optional<std::string> QtProgramDialogs::askName(const std::string& title,
                                                     const std::string& initial) {
    ProgramNameDialog dialog(title, initial, parent_);
    // nullopt stands for a cancelled or closed dialog; the name is read only after it was
    // accepted.
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.name();
}

void QtProgramDialogs::beep() {
    QApplication::beep();
}

bool QtProgramDialogs::openFolder(const std::filesystem::path& folder) {
    // fromLocalFile takes the text as a path, so a "#" or "%" in a folder's name is not read as
    // URL syntax.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(folder.string())));
}

} // namespace quillet
