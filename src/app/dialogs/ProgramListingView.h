// The program in a calculator as the step lines a library file writes, one list row per step,
// or the words that there is no program. On the HP-10C the line the calculator stands at is
// marked. The lines grow and shrink with the widget. The listing window and the inspector's
// program tab both show it; when to read the calculator is theirs to say.
#pragma once

#include <QWidget>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QListWidget;

namespace quillet {

class Calculator;

class ProgramListingView : public QWidget {
    Q_OBJECT

public:
    // The widest line the font is fitted to: a step number, the codes column and a long key
    // name.
    static constexpr int lineColumns = 28;

    // The font is fitted to as many columns across the widget's width.
    explicit ProgramListingView(QWidget* parent = nullptr, int fittedColumns = lineColumns);

    // What the view shows for a calculator: its step lines and the index of the marked one.
    // Absent while the calculator cannot give out its memory.
    struct Lines {
        std::vector<std::string> steps;
        std::optional<std::size_t> current;

        friend bool operator==(const Lines&, const Lines&) = default;
    };
    static std::optional<Lines> linesOf(Calculator& calculator);

    const QListWidget& list() const { return *list_; }
    // Reads the calculator's program now; a calculator at work keeps the lines last read.
    void read(Calculator& calculator);
    // The texts in the interface language; the lines are read again at the next read(), as
    // the marked line's spoken name is in the language too.
    void applyTexts();

protected:
    void resizeEvent(QResizeEvent* event) override;
    // A widget first shown on a tab was laid out hidden: its list had no width of its own yet.
    void showEvent(QShowEvent* event) override;

private:
    void fitFont();
    // The marked line in bold, the others in the list's font, which follows the widget's size.
    void markCurrent();
    // The list, or the words that there is no program when it would be empty.
    void showList();

    int fittedColumns_;
    QListWidget* list_;
    QLabel* empty_;
    Lines shown_;
};

} // namespace quillet
