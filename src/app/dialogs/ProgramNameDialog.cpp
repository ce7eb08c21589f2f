/*
 * Builds a modal dialog around a filtered line edit and gives the name out in cleaned form. The
 * save button, also reached by Return as the default, leads to accept(), which either beeps and
 * leaves the dialog open or stores the cleaned text in name_ and closes. One beep serves both the
 * filter and an empty name.
 */
#include "app/dialogs/ProgramNameDialog.h"

#include "core/text/Strings.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFont>
#include <QStringList>
#include <QVBoxLayout>
#include <utility>

namespace quillet {

ProgramNameDialog::ProgramNameDialog(const std::string& title, const std::string& initial,
                                     QWidget* parent, std::function<void()> beep)
    : QDialog(parent), beep_(std::move(beep)), title_(new QLabel(QString::fromStdString(title))),
      info_(new QLabel(QString::fromStdString(Strings::nameInfo(NameFilter::maxLength)))),
      field_(new QLineEdit(QString::fromStdString(initial))) {
    // Settled before the filter is made, as the filter is handed the same callable; calling an
    // empty std::function would throw.
    if (!beep_) {
        beep_ = [] { QApplication::beep(); };
    }
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(title_->text());
    QFont bold = title_->font();
    bold.setBold(true);
    title_->setFont(bold);
    info_->setWordWrap(true);
    field_->setFixedSize(320, 24);
    field_->setPlaceholderText(QString::fromStdString(translated(Strings::namePlaceholder)));
    new NameFilter(*field_, beep_);

    auto* buttons = new QDialogButtonBox;
    save_ = buttons->addButton(QString::fromStdString(translated(Strings::save)),
                               QDialogButtonBox::AcceptRole);
    cancel_ = buttons->addButton(QString::fromStdString(translated(Strings::cancel)),
                                 QDialogButtonBox::RejectRole);
    save_->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &ProgramNameDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ProgramNameDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title_);
    layout->addWidget(info_);
    layout->addWidget(field_);
    layout->addWidget(buttons);
    field_->setFocus();
}

std::string ProgramNameDialog::cleaned(const QString& text) {
    // "  a   b " becomes "a b", and a text of spaces alone becomes empty, which accept() turns
    // down. The split is at the space character, not at other white space.
    return text.split(u' ', Qt::SkipEmptyParts).join(u' ').toStdString();
}

void ProgramNameDialog::accept() {
    std::string name = cleaned(field_->text());
    if (name.empty()) {
        beep_();
        return;
    }
    // Stored before the base class ends exec(), so name() is ready when the caller sees Accepted.
    name_ = std::move(name);
    QDialog::accept();
}

} // namespace quillet
