/*
 * Keeps in shown_ the indexes of the entries that pass the filter, in their original order, and
 * answers the view's questions through that list. A row is therefore a position in shown_, which
 * entryAt() translates into an index into the entries.
 */
#include "app/dialogs/ProgramListModel.h"

#include <QStringList>
#include <algorithm>

namespace quillet {

ProgramListModel::ProgramListModel(const std::vector<ProgramEntry>& entries, bool withErrors,
                                   QObject* parent)
    : QAbstractListModel(parent), entries_(entries), withErrors_(withErrors) {
    setFilter(QString());
}

void ProgramListModel::setFilter(const QString& text) {
    const QStringList words = text.split(u' ', Qt::SkipEmptyParts);
    beginResetModel();
    shown_.clear();
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        // Without words no title has to be built, which keeps the unfiltered list cheap.
        if (words.isEmpty()) {
            shown_.push_back(i);
            continue;
        }
        const QString title = QString::fromStdString(entries_[i].title());
        // Words may match in any order and inside longer ones: "moon land" finds "Landing on the
        // Moon".
        if (std::all_of(words.begin(), words.end(), [&](const QString& word) {
                return title.contains(word, Qt::CaseInsensitive);
            })) {
            shown_.push_back(i);
        }
    }
    endResetModel();
}

bool ProgramListModel::isChoosable(int row) const {
    // The range is tested first, since entryAt() throws for a row outside shown_.
    return row >= 0 && static_cast<std::size_t>(row) < shown_.size() &&
           (withErrors_ || !entries_[entryAt(row)].error);
}

int ProgramListModel::rowCount(const QModelIndex& parent) const {
    // The list is flat: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : static_cast<int>(shown_.size());
}

QVariant ProgramListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    return QString::fromStdString(entries_[entryAt(index.row())].title());
}

Qt::ItemFlags ProgramListModel::flags(const QModelIndex& index) const {
    if (!index.isValid() || !isChoosable(index.row())) {
        return Qt::NoItemFlags;
    }
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

} // namespace quillet
