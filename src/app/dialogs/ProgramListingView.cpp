#include "app/dialogs/ProgramListingView.h"

#include "core/calculator/Calculator.h"
#include "core/text/Strings.h"
#include "host/HP10CCalculator.h"
#include "programs/ProgramLibrary.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace quillet {

namespace {

QString text(const std::string& string) {
    return QString::fromStdString(string);
}

constexpr qreal smallestPointSize = 6;

} // namespace

ProgramListingView::ProgramListingView(QWidget* parent, int fittedColumns)
    : QWidget(parent), fittedColumns_(fittedColumns), list_(new QListWidget(this)),
      empty_(new QLabel(this)) {
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    list_->setUniformItemSizes(true);
    empty_->setAlignment(Qt::AlignCenter);
    empty_->setWordWrap(true);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(list_);
    column->addWidget(empty_);
    applyTexts();
    showList();
}

std::optional<ProgramListingView::Lines> ProgramListingView::linesOf(Calculator& calculator) {
    const auto& memory = calculator.model().programMemory;
    if (!memory) {
        return Lines{};
    }
    if (!calculator.isAvailable()) {
        return Lines{};
    }
    // Read as it stands: letting the firmware come to rest first would run it on, faster than
    // its speed, at every refresh, and step a paused processor.
    const auto content = calculator.peekProgram();
    if (!content) {
        return std::nullopt;
    }
    Lines lines{ProgramLibrary::stepLines(*content, *memory), std::nullopt};
    // The HP-10C's engine holds the line the calculator stands at; firmware tells none.
    if (const auto* hp10c = dynamic_cast<const HP10CCalculator*>(&calculator)) {
        const int pc = hp10c->engine().state().pc;
        if (pc > 0 && static_cast<std::size_t>(pc) <= lines.steps.size()) {
            lines.current = static_cast<std::size_t>(pc - 1);
        }
    }
    return lines;
}

void ProgramListingView::read(Calculator& calculator) {
    auto lines = linesOf(calculator);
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

void ProgramListingView::showList() {
    list_->setVisible(!shown_.steps.empty());
    empty_->setVisible(shown_.steps.empty());
}

void ProgramListingView::markCurrent() {
    for (int row = 0; row < list_->count(); ++row) {
        list_->item(row)->setData(Qt::FontRole, QVariant());
    }
    if (shown_.current && static_cast<int>(*shown_.current) < list_->count()) {
        QFont bold = list_->font();
        bold.setBold(true);
        list_->item(static_cast<int>(*shown_.current))->setFont(bold);
    }
}

void ProgramListingView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitFont();
}

void ProgramListingView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    fitFont();
}

void ProgramListingView::applyTexts() {
    list_->setAccessibleName(text(translated(Strings::programSteps)));
    empty_->setText(text(translated(Strings::noProgramSteps)));
    shown_ = {};
}

void ProgramListingView::fitFont() {
    // The lines grow and shrink with the widget, as wide as a full line allows.
    QFont font = list_->font();
    const qreal columnWidth = QFontMetricsF(font).horizontalAdvance(QLatin1Char('0'));
    // The widget's own width: the list's is not laid out while it or the widget is hidden. Its
    // viewport is the list less its frame.
    const qreal available = width() - 4 * list_->frameWidth();
    if (columnWidth <= 0 || available <= 0) {
        return;
    }
    const qreal scale = available / (columnWidth * fittedColumns_);
    font.setPointSizeF(std::max(smallestPointSize, font.pointSizeF() * scale));
    list_->setFont(font);
    markCurrent();
}

} // namespace quillet
