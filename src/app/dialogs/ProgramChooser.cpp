/*
 * Connects a filter field to a list through ProgramListModel. Each change of the text refilters
 * the model, updates the count and selects the first row that can be chosen; the current row in
 * turn decides whether the choose button is enabled. The button and an activated row both end in
 * accept(), which stores the index into the entries, not the row in the list.
 */
#include "app/dialogs/ProgramChooser.h"

#include "core/text/Strings.h"

#include <QDialogButtonBox>
#include <QItemSelectionModel>
#include <QVBoxLayout>

namespace quillet {

ProgramChooser::ProgramChooser(const std::string& title, const std::vector<ProgramEntry>& entries,
                               bool withErrors, QWidget* parent)
    : QDialog(parent), model_(new ProgramListModel(entries, withErrors, this)),
      filter_(new QLineEdit), list_(new QListView), count_(new QLabel) {
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(QString::fromStdString(title));
    filter_->setPlaceholderText(
        QString::fromStdString(translated(Strings::programFilterPlaceholder)));
    filter_->setClearButtonEnabled(true);
    // Every row is one line of text: the view need not measure half a million of them.
    list_->setUniformItemSizes(true);
    list_->setModel(model_);
    list_->setMinimumSize(420, 320);

    auto* buttons = new QDialogButtonBox;
    choose_ = buttons->addButton(QString::fromStdString(translated(Strings::choose)),
                                 QDialogButtonBox::AcceptRole);
    cancel_ = buttons->addButton(QString::fromStdString(translated(Strings::cancel)),
                                 QDialogButtonBox::RejectRole);
    choose_->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &ProgramChooser::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ProgramChooser::reject);
    connect(filter_, &QLineEdit::textChanged, this, &ProgramChooser::filterChanged);
    connect(list_, &QListView::activated, this, &ProgramChooser::accept);
    // Connected only after setModel(), because the view gets a new selection model with each model
    // it is given.
    connect(list_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { choose_->setEnabled(model_->isChoosable(currentRow())); });

    // The widgets were created without a parent; adding them to this layout makes the dialog their
    // owner.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(filter_);
    layout->addWidget(list_);
    layout->addWidget(count_);
    layout->addWidget(buttons);
    // The empty field has emitted no change yet, so this first call sets the count, the selection
    // and the button.
    filterChanged(QString());
    filter_->setFocus();
}

void ProgramChooser::accept() {
    const int row = currentRow();
    // Activating a row gets here without passing the button, so its disabled state alone would not
    // keep out an entry that can't be chosen.
    if (!model_->isChoosable(row)) {
        return;
    }
    chosen_ = model_->entryAt(row);
    QDialog::accept();
}

void ProgramChooser::filterChanged(const QString& text) {
    // Filtering comes first: it resets the model, which drops the list's current index, and the
    // count and the selection depend on the new rows.
    model_->setFilter(text);
    count_->setText(QString::fromStdString(Strings::programsShown(
        static_cast<std::size_t>(model_->rowCount()), model_->totalCount())));
    selectFirstChoosable();
}

void ProgramChooser::selectFirstChoosable() {
    for (int row = 0; row < model_->rowCount(); ++row) {
        if (model_->isChoosable(row)) {
            list_->setCurrentIndex(model_->index(row));
            choose_->setEnabled(true);
            return;
        }
    }
    // The reset clears the current index without emitting currentChanged, so the button has to be
    // disabled here when no row qualifies.
    choose_->setEnabled(false);
}

int ProgramChooser::currentRow() const {
    const QModelIndex current = list_->currentIndex();
    // isChoosable() turns down -1, so callers need no check of their own for a missing selection.
    return current.isValid() ? current.row() : -1;
}

} // namespace quillet
