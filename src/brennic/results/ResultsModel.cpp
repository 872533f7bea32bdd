/*
 * Exposes the results check's table to a view shifted by one cell: view row r and column c are
 * table cell (r+1, c+1). Table row 0 supplies the column titles and table column 0 is never shown.
 * Edits write straight into the check and signal only the changed cell.
 */
#include "brennic/results/ResultsModel.h"

namespace zid::brennic {

int TResultsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : check_.Rows();
}

int TResultsModel::columnCount(const QModelIndex& parent) const {
    // std::max keeps an empty table at zero columns instead of minus one.
    return parent.isValid() ? 0 : std::max(check_.Columns() - 1, 0);
}

QVariant TResultsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return QString::fromStdString(check_.Cell(index.row() + 1, index.column() + 1));
}

bool TResultsModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    check_.SetCell(index.row() + 1, index.column() + 1, value.toString().toStdString());
    emit dataChanged(index, index);
    return true;
}

QVariant TResultsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    return QString::fromStdString(check_.Cell(0, section + 1));
}

Qt::ItemFlags TResultsModel::flags(const QModelIndex& index) const {
    return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

void TResultsModel::Reset() {
    beginResetModel();
    endResetModel();
}

}  // namespace zid::brennic
