#include "app/dialogs/ProgramListingWindow.h"

#include "core/calculator/Calculator.h"
#include "core/settings/Localization.h"
#include "core/text/Strings.h"
#include "host/CalculatorSession.h"
#include "host/HP10CCalculator.h"
#include "hp10c/HP10CMemoryImage.h"
#include "programs/ProgramLibrary.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QLabel>
#include <QListWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace quillet {

namespace {

QString text(const std::string& string) {
    return QString::fromStdString(string);
}

constexpr int preferredWidth = 320;
constexpr int preferredHeight = 480;
// The widest line the font is fitted to: a step number, the codes column and a long key name.
constexpr int fittedColumns = 28;
constexpr qreal smallestPointSize = 6;

} // namespace

ProgramListingWindow::ProgramListingWindow(CalculatorSession& session, Localization& localization,
                                           QWidget* parent)
    : QDialog(parent), session_(session), list_(new QListWidget(this)), empty_(new QLabel(this)) {
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    list_->setUniformItemSizes(true);
    empty_->setAlignment(Qt::AlignCenter);
    empty_->setWordWrap(true);

    auto* column = new QVBoxLayout(this);
    column->addWidget(list_);
    column->addWidget(empty_);
    resize(preferredWidth, preferredHeight);

    subscriptions_.push_back(session_.modelChanges().subscribe([this] {
        follow();
        applyTexts();
        scheduleRefresh();
    }));
    subscriptions_.push_back(localization.changes().subscribe([this] {
        applyTexts();
        // The marked line's spoken name is in the language too.
        shown_ = {};
        refresh();
    }));
    follow();
    applyTexts();
    refresh();
}

std::optional<ProgramListingWindow::Lines> ProgramListingWindow::linesOf(Calculator& calculator) {
    const auto& memory = calculator.model().programMemory;
    if (!memory) {
        return Lines{};
    }
    // The engine's state is there to look at even while a program runs, and holds the line
    // the calculator stands at; a firmware calculator gives out its memory only at rest.
    if (const auto* hp10c = dynamic_cast<const HP10CCalculator*>(&calculator)) {
        const auto& state = hp10c->engine().state();
        Lines lines{ProgramLibrary::stepLines(hp10c::memoryImage(state), *memory), std::nullopt};
        if (state.pc > 0 && static_cast<std::size_t>(state.pc) <= lines.steps.size()) {
            lines.current = static_cast<std::size_t>(state.pc - 1);
        }
        return lines;
    }
    if (!calculator.isAvailable()) {
        return Lines{};
    }
    const auto content = calculator.readProgram();
    if (!content) {
        return std::nullopt;
    }
    return Lines{ProgramLibrary::stepLines(*content, *memory), std::nullopt};
}

void ProgramListingWindow::refresh() {
    stale_ = false;
    auto lines = linesOf(session_.current());
    // A calculator at work keeps the lines last read.
    if (!lines || *lines == shown_) {
        showList();
        return;
    }
    shown_ = std::move(*lines);
    const int count = static_cast<int>(shown_.steps.size());
    // Rows are reused, so a growing program costs one new row per step.
    while (list_->count() > count) {
        delete list_->takeItem(list_->count() - 1);
    }
    while (list_->count() < count) {
        list_->addItem(QString());
    }
    for (int row = 0; row < count; ++row) {
        const std::string& line = shown_.steps[static_cast<std::size_t>(row)];
        QListWidgetItem* item = list_->item(row);
        const bool current = shown_.current == static_cast<std::size_t>(row);
        item->setText(text(line));
        item->setData(Qt::AccessibleTextRole, text(current ? Strings::currentStep(line) : line));
    }
    markCurrent();
    if (shown_.current) {
        list_->setCurrentRow(static_cast<int>(*shown_.current));
        list_->scrollToItem(list_->currentItem());
    } else {
        list_->setCurrentItem(nullptr);
    }
    showList();
}

void ProgramListingWindow::showList() {
    list_->setVisible(!shown_.steps.empty());
    empty_->setVisible(shown_.steps.empty());
}

void ProgramListingWindow::markCurrent() {
    for (int row = 0; row < list_->count(); ++row) {
        list_->item(row)->setData(Qt::FontRole, QVariant());
    }
    if (shown_.current && static_cast<int>(*shown_.current) < list_->count()) {
        QFont bold = list_->font();
        bold.setBold(true);
        list_->item(static_cast<int>(*shown_.current))->setFont(bold);
    }
}

void ProgramListingWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    fitFont();
}

void ProgramListingWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (stale_) {
        refresh();
    }
}

void ProgramListingWindow::follow() {
    memory_ = session_.current().memoryChanges().subscribe([this] { scheduleRefresh(); });
}

void ProgramListingWindow::scheduleRefresh() {
    // Hidden, the window only notes that it is behind and reads the memory when shown again.
    if (stale_) {
        return;
    }
    stale_ = true;
    if (isVisible()) {
        QTimer::singleShot(refreshDelayMs, this, [this] {
            if (stale_) {
                refresh();
            }
        });
    }
}

void ProgramListingWindow::applyTexts() {
    setWindowTitle(text(Strings::programListingTitle(session_.current().model().name)));
    list_->setAccessibleName(text(translated(Strings::programSteps)));
    empty_->setText(text(translated(Strings::noProgramSteps)));
}

void ProgramListingWindow::fitFont() {
    // The lines grow and shrink with the window, as wide as a full line allows.
    QFont font = list_->font();
    const qreal columnWidth = QFontMetricsF(font).horizontalAdvance(QLatin1Char('0'));
    const qreal available = list_->viewport()->width() - 2 * list_->frameWidth();
    if (columnWidth <= 0 || available <= 0) {
        return;
    }
    const qreal scale = available / (columnWidth * fittedColumns);
    font.setPointSizeF(std::max(smallestPointSize, font.pointSizeF() * scale));
    list_->setFont(font);
    markCurrent();
}

} // namespace quillet
