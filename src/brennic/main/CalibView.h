#pragma once
#include <QWidget>
#include <functional>

#include "calib/Calibration.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace zid::brennic {

/// One table tab of the workbench: the temperature of the selected table, its colour, the grid
/// of its points, the table choice and the two check boxes.
class TCalibView : public QWidget {
public:
    explicit TCalibView(int index, QWidget* parent = nullptr);

    QLineEdit* Temperature = nullptr;
    QLabel* Swatch = nullptr;
    QTableWidget* Grid = nullptr;
    QComboBox* TableChoice = nullptr;
    QCheckBox* Transfer = nullptr;
    QCheckBox* Identical = nullptr;

    int Index() const { return index_; }
    int SelectedTable() const;
    void SelectTable(int table);
    /// The grid, temperature field and swatch show table i of the calibration.
    void ShowTable(const calib::TCalibration& calibration, int i);
    void ClearGrid();
    /// Titles, choice and check boxes for a transfer table or for F tables.
    void SetTransferMode(bool transfer, int language);
    void SetEditable(bool editable);
    void ApplyLanguage(int language);
    /// A cell's text.
    QString Cell(int row, int column) const;
    void SetCell(int row, int column, const QString& text);

    /// The user chose another table.
    std::function<void(int table)> OnTableChosen;

private:
    int index_;
    bool transfer_ = false;
};

}  // namespace zid::brennic
