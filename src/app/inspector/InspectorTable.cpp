/*
 * Lays inspector sections out as one flat run of table rows, titles and values mixed, and redraws
 * just the rows that differ from the last showing. showSections() flattens and compares, reshape()
 * resets the rows when titles or names have changed, and showLine() draws one row. shown_ mirrors
 * the table row by row; copying, a change of language and the font fitting read it instead of the
 * cells, so its order and length must match the rows.
 */
#include "app/inspector/InspectorTable.h"

#include "core/text/Strings.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <algorithm>

namespace quillet {

namespace {

QString text(const std::string& string) {
    return QString::fromStdString(string);
}

// Below this the table scrolls rather than shrink its text further.
constexpr qreal smallestPointSize = 7;

} // namespace

InspectorTable::InspectorTable(QWidget* parent) : QTableWidget(0, columnCount, parent) {
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

    copy_ = new QAction(this);
    copy_->setShortcut(QKeySequence::Copy);
    // The shortcut acts while the table itself has the focus, so it does not compete with a Copy
    // elsewhere in the window.
    copy_->setShortcutContext(Qt::WidgetShortcut);
    addAction(copy_);
    connect(copy_, &QAction::triggered, this, &InspectorTable::copySelected);
    applyTexts();
}

void InspectorTable::showSections(const std::vector<InspectorSection>& sections) {
    std::vector<Line> lines;
    for (const InspectorSection& section : sections) {
        if (!section.title.empty()) {
            // A line with a title has an empty row, and a value line has no title; showLine() and
            // selectedValue() tell the two apart by that. A section without a title adds just its
            // values.
            lines.push_back({section.title, {}});
        }
        for (const InspectorRow& row : section.rows) {
            lines.push_back({std::nullopt, row});
        }
    }
    // The shape is the sequence of titles and names, without the values. A register that goes from
    // 1 to 2 keeps it and costs one redrawn row; a name added, dropped or moved rebuilds the
    // table.
    const auto sameShape = [](const Line& a, const Line& b) {
        return a.title == b.title && a.row.name == b.row.name;
    };
    if (!std::ranges::equal(lines, shown_, sameShape)) {
        reshape(lines);
    }
    // The indices line up here: either the shapes matched, or reshape() has just given shown_ the
    // length of lines.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] != shown_[i]) {
            showLine(static_cast<int>(i), lines[i]);
        }
    }
    shown_ = std::move(lines);
    // Only the processor's 14-digit registers have a decimal reading.
    setColumnHidden(decimalColumn, std::ranges::none_of(shown_, [](const Line& line) {
                        return !line.row.decimal.empty();
                    }));
}

void InspectorTable::reshape(const std::vector<Line>& lines) {
    // Spans belong to positions in the table and outlive its contents, so an old title's span
    // would otherwise stretch over what is now a value row.
    clearSpans();
    clearContents();
    setRowCount(static_cast<int>(lines.size()));
    // The placeholder has a title that is present but empty. showSections() makes no such line,
    // since its titles are not empty and its value rows have none, so each row differs from its
    // placeholder and gets drawn.
    shown_.assign(lines.size(), Line{std::string(), {}});
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].title) {
            setSpan(static_cast<int>(i), 0, 1, columnCount);
        }
    }
}

// Creates a cell when it is first needed and reuses it afterwards; the table owns it from
// setItem() on.
QTableWidgetItem& InspectorTable::cell(int row, int column) {
    if (QTableWidgetItem* existing = item(row, column)) {
        return *existing;
    }
    auto* created = new QTableWidgetItem;
    setItem(row, column, created);
    return *created;
}

void InspectorTable::showLine(int row, const Line& line) {
    if (line.title) {
        QTableWidgetItem& title = cell(row, nameColumn);
        title.setText(text(*line.title));
        QFont bold = font();
        bold.setBold(true);
        title.setFont(bold);
        // A heading, not a value to select and copy.
        title.setFlags(Qt::ItemIsEnabled);
        return;
    }
    // The loop index serves as the column number, so this order must be that of the column
    // constants.
    const std::string* texts[columnCount] = {&line.row.name, &line.row.value, &line.row.decimal};
    for (int column = 0; column < columnCount; ++column) {
        QTableWidgetItem& item = cell(row, column);
        const QString shown = text(*texts[column]);
        item.setText(shown);
        item.setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        if (line.row.changed) {
            QFont bold = font();
            bold.setBold(true);
            item.setFont(bold);
            item.setForeground(changedColour());
        } else {
            // Cells are reused, so one that was marked as changed must lose its own font and
            // colour; empty data lets it fall back to the table's.
            item.setData(Qt::FontRole, QVariant());
            item.setData(Qt::ForegroundRole, QVariant());
        }
        // Bold and colour cannot be heard, so a changed value also gets a spoken text. The name
        // and an empty decimal reading go without, and empty data clears a text left from before.
        const bool spoken = line.row.changed && column != nameColumn && !shown.isEmpty();
        item.setData(Qt::AccessibleTextRole,
                     spoken ? text(Strings::changedValue(*texts[column])) : QVariant());
    }
}

// The constructor calls this too, when shown_ is still empty and the loop has nothing to redraw.
void InspectorTable::applyTexts() {
    setHorizontalHeaderLabels({text(translated(Strings::nameColumn)),
                               text(translated(Strings::valueColumn)),
                               text(translated(Strings::decimalColumn))});
    copy_->setText(text(translated(Strings::copyValue)));
    // What a changed value says is in the language too.
    for (std::size_t i = 0; i < shown_.size(); ++i) {
        if (shown_[i].row.changed) {
            showLine(static_cast<int>(i), shown_[i]);
        }
    }
}

std::optional<std::string> InspectorTable::selectedValue() const {
    const int row = currentRow();
    const auto selected = selectionModel()->selectedRows();
    // A current row can remain when nothing is selected, so both are checked. Title rows give
    // nothing, as does a row beyond the lines last shown.
    if (row < 0 || selected.isEmpty() || static_cast<std::size_t>(row) >= shown_.size() ||
        shown_[static_cast<std::size_t>(row)].title) {
        return std::nullopt;
    }
    return shown_[static_cast<std::size_t>(row)].row.value;
}

void InspectorTable::copySelected() {
    if (const auto value = selectedValue()) {
        QGuiApplication::clipboard()->setText(text(*value));
    }
}

void InspectorTable::keyPressEvent(QKeyEvent* event) {
    // Caught before the base class sees it, since Qt's item view would copy the text of the
    // current cell, which may be the name or the decimal reading.
    if (event->matches(QKeySequence::Copy)) {
        copySelected();
        event->accept();
        return;
    }
    QTableWidget::keyPressEvent(event);
}

void InspectorTable::contextMenuEvent(QContextMenuEvent* event) {
    // Greyed out just while the menu is open, as exec() returns once it closes. The action must be
    // enabled again afterwards, because a disabled action ignores its shortcut too.
    copy_->setEnabled(selectedValue().has_value());
    QMenu menu(this);
    menu.addAction(copy_);
    menu.exec(event->globalPos());
    copy_->setEnabled(true);
}

void InspectorTable::resizeEvent(QResizeEvent* event) {
    QTableWidget::resizeEvent(event);
    fitFont();
}

void InspectorTable::showEvent(QShowEvent* event) {
    QTableWidget::showEvent(event);
    // Fitted again on showing, as the width may have been settled while the table was hidden.
    fitFont();
}

void InspectorTable::fitFont() {
    QFont fitted = font();
    const qreal columnWidth = QFontMetricsF(fitted).horizontalAdvance(QLatin1Char('0'));
    const qreal available = width() - 2 * frameWidth();
    if (columnWidth <= 0 || available <= 0) {
        return;
    }
    // The scale is relative to the present font. If the fitted columns now take 300 and 360 are
    // available, it is 1.2 and 10 points become 12; with 150 available it is 0.5, and the
    // resulting 5 points are raised to 7.
    const qreal scale = available / (columnWidth * fittedColumns);
    fitted.setPointSizeF(std::max(smallestPointSize, fitted.pointSizeF() * scale));
    // A fit that yields the same font ends here and spares the redraw of all the rows.
    if (fitted == font()) {
        return;
    }
    // Set before the rows are redrawn, as showLine() derives its bold from font().
    setFont(fitted);
    horizontalHeader()->setFont(fitted);
    // Rows are 1.4 times the font's height, and adding 0.5 before the cut rounds to the nearest
    // pixel: a height of 17 gives 23.8 and so 24.
    verticalHeader()->setDefaultSectionSize(
        static_cast<int>(QFontMetricsF(fitted).height() * 1.4 + 0.5));
    // The bold of changed values and titles is of the new size.
    for (std::size_t i = 0; i < shown_.size(); ++i) {
        showLine(static_cast<int>(i), shown_[i]);
    }
}

// Worked out from the palette at each call, so a row takes on the colour for a new palette when it
// is next drawn.
QColor InspectorTable::changedColour() const {
    // An orange dark on a light background and light on a dark one, apart from the text's own
    // colour and from the selection's.
    const bool dark = palette().color(QPalette::Base).lightnessF() < 0.5;
    return dark ? QColor(255, 170, 80) : QColor(176, 64, 0);
}

} // namespace quillet
