// A window of its own that shows the program in the current calculator as the step lines a
// library file writes, one list row per step, following the calculator's memory, the model and
// the language as they change. On the HP-10C the line the calculator stands at is marked.
#pragma once

#include "core/calculator/Subscription.h"
#include "core/memory/ProgramContent.h"

#include <QDialog>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QListWidget;

namespace quillet {

class Calculator;
class CalculatorSession;
class Localization;

class ProgramListingWindow : public QDialog {
    Q_OBJECT

public:
    // How long after a memory change the list is read again, so that a running program costs
    // one reading per interval rather than one per change.
    static constexpr int refreshDelayMs = 50;

    ProgramListingWindow(CalculatorSession& session, Localization& localization,
                         QWidget* parent = nullptr);

    // What the window shows for a calculator: its step lines and the index of the marked one.
    // Absent while the calculator cannot give out its memory.
    struct Lines {
        std::vector<std::string> steps;
        std::optional<std::size_t> current;

        friend bool operator==(const Lines&, const Lines&) = default;
    };
    static std::optional<Lines> linesOf(Calculator& calculator);

    const QListWidget& list() const { return *list_; }
    // Reads the calculator now instead of after the delay.
    void refresh();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void follow();
    void scheduleRefresh();
    void applyTexts();
    void fitFont();
    // The marked line in bold, the others in the list's font, which follows the window's size.
    void markCurrent();
    // The list, or the words that there is no program when it would be empty.
    void showList();

    CalculatorSession& session_;
    QListWidget* list_;
    QLabel* empty_;
    Lines shown_;
    bool stale_ = true;
    Subscription memory_;
    std::vector<Subscription> subscriptions_;
};

} // namespace quillet
