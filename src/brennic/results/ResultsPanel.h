#pragma once
#include <QWidget>
#include <array>
#include <string>

#include "brennic/core/ResultsCheck.h"

class QLabel;
class QMenu;
class QTableView;
class QTableWidget;
class QToolButton;
class QAction;

namespace zid::common {
class RecentFilesMenu;
}

namespace zid::brennic {

class TCalibViewForm;
class TCalibrationGroup;
class TResultsModel;

/// The results panel: a results file in a grid, the old calibration that produced its measured
/// moisture (k reconstructed through it), a new calibration to check (w2 through it), the four
/// charts and the statistics of both.
class TResultsPanel : public QWidget {
public:
    TResultsPanel(TCalibViewForm& form, QWidget* parent);
    ~TResultsPanel() override;

    TResultsCheck& Check() { return check_; }
    TCalibrationGroup& OldGroup() { return *old_; }
    TCalibrationGroup& NewGroup() { return *new_; }
    QTableView* Grid() { return grid_; }
    /// A statistics cell: row 1..5, column 1 (old) or 2 (new).
    QString Statistic(int row, int column) const;

    /// Asks for a results file and opens it.
    void OpenResults();
    /// Opens a results file; a file that does not read or whose temperatures do not convert is
    /// refused with a message and the panel keeps what it showed.
    bool OpenResultsFile(const std::string& path);
    void SaveResults();
    void ClearResults();
    void SelectOld();
    void ApplyOld();
    void SelectNew();
    void SetUseCurrent(bool on);
    void ApplyNew();
    /// The least-squares dialog, fed from the grid; on accept the current view is redrawn.
    void OpenLeastSquares();
    void ApplyLanguage(int language);
    /// After the grid or its derived columns changed.
    void Refresh();

private:
    void ShowStatistics(int column, const TErrorStatistics& statistics, bool countOnly = false);
    void ShowOldErrors();
    std::vector<QColor> PointColours(const std::vector<TResultPoint>& points, bool useTemperature);

    TCalibViewForm& form_;
    TResultsCheck check_;
    TResultsModel* model_ = nullptr;
    QLabel* source_ = nullptr;
    QTableView* grid_ = nullptr;
    TCalibrationGroup* old_ = nullptr;
    TCalibrationGroup* new_ = nullptr;
    QTableWidget* statistics_ = nullptr;
    QLabel* statisticsTitle_ = nullptr;
    QAction* AOpenReuslts = nullptr;
    QAction* ASaveResults = nullptr;
    QAction* AClearResult = nullptr;
    QToolButton* recentButton_ = nullptr;
    common::RecentFilesMenu* recentMenu_ = nullptr;
};

}  // namespace zid::brennic
