// One tab of the inspector: the sections of named values as a table of name, value and decimal
// reading, each section's title a row across the columns. A value that changed since the
// refresh before is bold, in a colour that stands out on light and dark backgrounds, and a
// screen reader hears that it changed. The selected row's value is copied with Ctrl+C or the
// table's context menu. The font follows the table's width.
#pragma once

#include "host/inspection/InspectorModel.h"

#include <QTableWidget>
#include <optional>
#include <string>
#include <vector>

class QAction;

namespace quillet {

class InspectorTable : public QTableWidget {
    Q_OBJECT

public:
    enum Column { nameColumn, valueColumn, decimalColumn, columnCount };
    // The font is fitted to as many columns across the table: about the system's size in the
    // inspector's first size, room for a name, fourteen hexadecimal digits and a decimal
    // reading with exponent.
    static constexpr int fittedColumns = 64;

    explicit InspectorTable(QWidget* parent = nullptr);

    // Shows these sections, reusing the rows where the sections keep their shape.
    void showSections(const std::vector<InspectorSection>& sections);
    // The headers, the copy entry and what a changed value says, in the interface language.
    void applyTexts();
    // The value of the selected row; none on a title row or without a selection.
    std::optional<std::string> selectedValue() const;
    // Puts the selected row's value on the clipboard, if there is one.
    void copySelected();
    QAction& copyAction() const { return *copy_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    // A table first shown on a tab is fitted to the width it has then.
    void showEvent(QShowEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    // The view itself would copy the current cell, the name as often as the value.
    void keyPressEvent(QKeyEvent* event) override;

private:
    // One row of the table: a section's title, or one of its rows.
    struct Line {
        std::optional<std::string> title;
        InspectorRow row;

        friend bool operator==(const Line&, const Line&) = default;
    };
    void reshape(const std::vector<Line>& lines);
    void showLine(int row, const Line& line);
    QTableWidgetItem& cell(int row, int column);
    void fitFont();
    QColor changedColour() const;

    QAction* copy_;
    std::vector<Line> shown_;
};

} // namespace quillet
