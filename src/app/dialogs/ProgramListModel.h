// The rows of the program chooser: the titles of those entries of a library listing that hold
// every word of a filter, made only for the rows on screen, so that a list of half a million
// programs costs one index a row.
#pragma once

#include "programs/ProgramEntry.h"

#include <QAbstractListModel>
#include <QString>
#include <cstddef>
#include <vector>

namespace quillet {

class ProgramListModel : public QAbstractListModel {
    Q_OBJECT

public:
    // The entries must outlive the model. Entries with an error can be chosen only when
    // withErrors.
    ProgramListModel(const std::vector<ProgramEntry>& entries, bool withErrors,
                     QObject* parent = nullptr);

    // Shows the entries whose title holds every word of the text, case ignored; all for none.
    void setFilter(const QString& text);
    // The index into the entries of a row shown.
    std::size_t entryAt(int row) const { return shown_.at(static_cast<std::size_t>(row)); }
    bool isChoosable(int row) const;
    std::size_t totalCount() const { return entries_.size(); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    const std::vector<ProgramEntry>& entries_;
    bool withErrors_;
    std::vector<std::size_t> shown_;
};

} // namespace quillet
