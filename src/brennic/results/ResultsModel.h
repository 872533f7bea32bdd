#pragma once
#include <QAbstractTableModel>

#include "brennic/core/ResultsCheck.h"

namespace zid::brennic {

/// The results grid over the check's table: columns 1.. of the table, row numbers as the
/// vertical header, titles as the horizontal one; cells are edited in place.
class TResultsModel : public QAbstractTableModel {
public:
    explicit TResultsModel(TResultsCheck& check, QObject* parent = nullptr)
        : QAbstractTableModel(parent), check_(check) {}

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    /// After the check's table changed as a whole.
    void Reset();

private:
    TResultsCheck& check_;
};

}  // namespace zid::brennic
