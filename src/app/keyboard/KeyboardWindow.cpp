/*
 * Shows the computer keys that play the current model as a table of two columns, with a close
 * button below. The rows come from KeyMap's bindings, and the caps beside them from the model's
 * legends. One refill function sets every text, at construction and again whenever the settings or
 * the language report a change, so the window follows both while it is open.
 */
#include "app/keyboard/KeyboardWindow.h"

#include "app/keyboard/KeyMap.h"
#include "core/settings/AppSettings.h"
#include "core/settings/Localization.h"
#include "core/text/Strings.h"
#include "display/KeyLegend.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <string>

namespace quillet {

namespace {

QString text(const std::string& string) {
    return QString::fromStdString(string);
}

// Tall enough for most of a model's list; the rest scrolls.
constexpr int preferredWidth = 380;
constexpr int preferredHeight = 560;
constexpr int rowPadding = 6;

} // namespace

KeyboardWindow::KeyboardWindow(AppSettings& settings, Localization& localization, QWidget* parent)
    : QDialog(parent), settings_(settings), table_(new QTableWidget(this)) {
    table_->setColumnCount(2);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A row at a time, so the arrow keys walk the keys and a screen reader reads each row.
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Tab then leaves the table for the close button and does not walk through the cells.
    table_->setTabKeyNavigation(false);
    table_->verticalHeader()->hide();
    // Rows as tight as a list's, so most of a model's keys show at once.
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Measured once, from the window's font at construction: a font height of 16 gives rows of 16
    // + 6 = 22 pixels.
    table_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + rowPadding);
    table_->setShowGrid(false);
    table_->setAlternatingRowColors(true);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);

    auto* buttons = new QDialogButtonBox(this);
    // Created without text, which refill supplies. The reject role makes a click emit rejected(),
    // which closes the window.
    QPushButton* close = buttons->addButton(QString(), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);

    auto* column = new QVBoxLayout(this);
    column->addWidget(table_);
    column->addWidget(buttons);
    resize(preferredWidth, preferredHeight);

    const auto refill = [this, close] {
        close->setText(text(translated(Strings::close)));
        fill();
    };
    subscriptions_.push_back(settings_.changes().subscribe(refill));
    subscriptions_.push_back(localization.changes().subscribe(refill));
    // The subscriptions report only later changes, so the first filling is done by hand, after the
    // table and button are in place.
    refill();
}

std::vector<std::pair<QString, QString>> KeyboardWindow::rows(const CalculatorModel& model) {
    const std::vector<KeyLegend> legends = KeyLegend::of(model);
    std::vector<std::pair<QString, QString>> result;
    // One row for each computer key, not for each calculator key: Enter's key has a row for Return
    // and another for the keypad's Enter.
    for (const auto& binding : KeyMap::bindings(model)) {
        const KeyLegend* legend = KeyLegend::find(legends, binding.code);
        // A key without a legend shows its number, so its binding still gets a row.
        const std::string cap = legend ? legend->primary : std::to_string(keyNumber(binding.code));
        result.emplace_back(text(binding.name), text(cap));
    }
    return result;
}

void KeyboardWindow::fill() {
    const CalculatorModel& model = settings_.model();
    setWindowTitle(text(Strings::keyboardTitle(model.name)));
    table_->setHorizontalHeaderLabels(
        {text(translated(Strings::computerKey)), text(translated(Strings::calculatorKey))});
    const auto shown = rows(model);
    // The rows must exist before setItem can place anything in them. A shorter list also drops the
    // rows left from the model before.
    table_->setRowCount(static_cast<int>(shown.size()));
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const int row = static_cast<int>(i);
        // The table owns its items and deletes the one that a new item replaces, so refilling
        // leaves none behind.
        table_->setItem(row, 0, new QTableWidgetItem(shown[i].first));
        table_->setItem(row, 1, new QTableWidgetItem(shown[i].second));
    }
}

} // namespace quillet
