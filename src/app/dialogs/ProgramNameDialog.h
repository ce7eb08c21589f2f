// Asks for a program's name: the title, what a name may hold, a filtered field of 320 by 24
// points, and the buttons save and cancel. A name of only spaces beeps and keeps it open.
#pragma once

#include "app/dialogs/NameFilter.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <functional>
#include <string>

namespace quillet {

class ProgramNameDialog : public QDialog {
    Q_OBJECT

public:
    // The beep is the system's unless given.
    ProgramNameDialog(const std::string& title, const std::string& initial, QWidget* parent,
                      std::function<void()> beep = {});

    // The words of the text joined by single spaces.
    static std::string cleaned(const QString& text);

    // The cleaned name once accepted.
    const std::string& name() const { return name_; }

    QLabel& titleLabel() const { return *title_; }
    QLabel& infoLabel() const { return *info_; }
    QLineEdit& field() const { return *field_; }
    QPushButton& saveButton() const { return *save_; }
    QPushButton& cancelButton() const { return *cancel_; }

    void accept() override;

private:
    std::function<void()> beep_;
    QLabel* title_;
    QLabel* info_;
    QLineEdit* field_;
    QPushButton* save_;
    QPushButton* cancel_;
    std::string name_;
};

} // namespace quillet
