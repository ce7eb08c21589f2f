// Chooses one program of a long library: a filter field over the list of all its programs, a
// count of those shown, and the buttons choose and cancel. The first program that can be chosen
// is selected as the filter changes, so typing and Return are enough.
#pragma once

#include "app/dialogs/ProgramListModel.h"
#include "programs/ProgramEntry.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace quillet {

class ProgramChooser : public QDialog {
    Q_OBJECT

public:
    // The entries must outlive the dialog.
    ProgramChooser(const std::string& title, const std::vector<ProgramEntry>& entries,
                   bool withErrors, QWidget* parent);

    // The index into the entries of the program chosen, once accepted.
    std::optional<std::size_t> chosen() const { return chosen_; }

    QLineEdit& filterField() const { return *filter_; }
    QListView& list() const { return *list_; }
    QLabel& countLabel() const { return *count_; }
    QPushButton& chooseButton() const { return *choose_; }

    // Accepts only with a program selected that can be chosen.
    void accept() override;

private:
    void filterChanged(const QString& text);
    void selectFirstChoosable();
    int currentRow() const;

    ProgramListModel* model_;
    QLineEdit* filter_;
    QListView* list_;
    QLabel* count_;
    QPushButton* choose_;
    QPushButton* cancel_;
    std::optional<std::size_t> chosen_;
};

} // namespace quillet
