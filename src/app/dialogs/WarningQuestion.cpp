/*
 * Runs one blocking warning box with two buttons of its own and tells by the clicked button's
 * pointer whether to go on.
 */
#include "app/dialogs/WarningQuestion.h"

#include "core/text/Strings.h"

#include <QMessageBox>
#include <QPushButton>

namespace quillet {

bool WarningQuestion::ask(QWidget* parent, const std::string& message, const std::string& info,
                          const std::string& proceed) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Quillet"),
                    QString::fromStdString(message), QMessageBox::NoButton, parent);
    box.setWindowModality(Qt::ApplicationModal);
    box.setInformativeText(QString::fromStdString(info));
    QPushButton* yes = box.addButton(QString::fromStdString(proceed), QMessageBox::AcceptRole);
    QPushButton* no =
        box.addButton(QString::fromStdString(translated(Strings::cancel)), QMessageBox::RejectRole);
    box.setDefaultButton(no);
    // Named as the escape button, so Escape or closing the box counts as Cancel and ask() returns
    // false.
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

} // namespace quillet
