#pragma once
#include <QMainWindow>
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "brennic/core/CalibViewCfg.h"
#include "brennic/main/BrennicContext.h"
#include "calib/Calibration.h"
#include "common/DescriptMenager.h"
#include "common/FileListHolder.h"

class QAction;
class QFileSystemModel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QTabWidget;
class QToolButton;
class QTreeView;

namespace zid::common {
class RecentFilesMenu;
}

namespace zid::brennic {

class TCalcBox;
class TCalibChart;
class TCalibView;
class TErrorCharts;
class TResultsPanel;
class TFormShift;
class TFormTrans;
class TFormMLS;
class TDensCalcForm;
class TCalc2Form;
class TConvertMassToVolForm;

/// The workbench's main window: folder tree and file list on the left, one or two calibration
/// views with the chart, the calculator and the description in the centre, the results panel on
/// the right. It owns the calibrations and creates the tool windows.
class TCalibViewForm : public QMainWindow {
public:
    explicit TCalibViewForm(TBrennicContext& context);
    ~TCalibViewForm() override;

    // The calibrations.
    calib::TCalibration& First() { return calibrations_[0]; }
    calib::TCalibration& Second() { return calibrations_[1]; }
    calib::TCalibration& Current() { return calibrations_[static_cast<size_t>(activeView_)]; }
    calib::TCalibration& Old() { return old_; }
    calib::TCalibration& New() { return new_; }
    calib::TCalibration& Transfer() { return transfer_; }

    // What the tool windows and the results panel use.
    TCalibView& View(int index) { return *views_[static_cast<size_t>(index)]; }
    TCalibView& ActiveView() { return View(activeView_); }
    int ActiveViewIndex() const { return activeView_; }
    TCalibChart& Chart() { return *chart_; }
    TErrorCharts& ErrorCharts() { return *errorCharts_; }
    TCalcBox& CalcBox() { return *calcBox_; }
    TResultsPanel& ResultsPanel() { return *results_; }
    platform::Dialogs& Dialogs() { return context_.Dialogs; }
    common::TDescriptMenager& Store() { return store_; }
    common::TFileListHolder& RecentFolders() { return recentFolders_; }
    common::TFileListHolder& RecentResults() { return recentResults_; }
    const TCalibViewCfg& Cfg() const { return cfg_; }
    int Language() const { return cfg_.Language; }
    bool EditMode() const { return editMode_; }
    /// The last calibration file loaded into the current view; empty after a failed load.
    const std::string& RememberedPath() const { return path_; }
    std::string WorkDir() const { return cfg_.WorkDir; }
    void SetWorkDir(const std::string& folder) { cfg_.WorkDir = folder; }

    TFormShift& Shift() { return *shift_; }
    TFormTrans& Trans() { return *trans_; }
    TFormMLS& MLS() { return *mls_; }
    TDensCalcForm& DensCalc() { return *densCalc_; }
    TCalc2Form& Calc2() { return *calc2_; }
    TConvertMassToVolForm& MassToVol() { return *massToVol_; }

    // Commands, as the user's clicks reach them.
    /// Loads a file into the current view by its extension; false when it did not load.
    bool LoadCalibration(const std::string& path);
    void SelectFolder(const std::string& folder);
    void SetEditMode(bool on);
    void Apply();
    void SaveAs();
    void SelectViewTab(int index);
    void SetTwoCalibrations(bool on);
    void CalculateMoisture();
    void CalculateK();
    void AddDescription();
    void MergeDescriptionFile();
    void SaveDrawing();
    void SaveResultsPanelPicture();
    void RenameFile();
    void SetLanguage(int language);
    void ShowCalculator(bool on);
    void ShowResultsPanel(bool on);
    /// Moves point `index` (0-based) of the selected table, or of all four tables, to (k, w).
    void DragPoint(int index, double k, double w, bool allTables);

    /// Redraws table i of a view (chart, grid when it is the selected table).
    void DrawTable(int view, int i);
    /// Tables 4, 3, 2 (F tables) and 1 of a view, then the selected table again.
    void DrawAll(int view);
    /// The checksum, temperature dependence and description of the current calibration.
    void RefreshSummary();
    void SetMiddleLineFromWork(int view, bool show);
    QString SummaryText(const char* name) const;
    QListWidget* FileList() { return fileList_; }
    QPlainTextEdit* Memo() { return memo_; }

    /// Runs `action` and shows what it throws in an error box above this window.
    void Guard(const std::function<void()>& action);
    /// The text of a number field with "." or "," as typed, normalised and written back.
    double ReadNumber(QLineEdit* edit);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildMenus();
    QWidget* BuildLeftPanel();
    QWidget* BuildCentre();
    void ReadSettings();
    void WriteSettings();
    void ApplyLanguage();
    void FillFileList();
    void FileClicked(const QString& name);
    void StartWith(const std::string& argument);
    void UpdateTabCaptions();
    void SetCaption(const std::string& path);
    void DrawTableNow(int view, int i, bool fit);
    std::string SettingsFile() const;

    TBrennicContext& context_;
    TCalibViewCfg cfg_;
    std::array<calib::TCalibration, 2> calibrations_;
    calib::TCalibration old_;
    calib::TCalibration new_;
    calib::TCalibration transfer_;
    common::TDescriptMenager store_;
    common::TFileListHolder recentFolders_{20};
    common::TFileListHolder recentResults_{15};
    std::string path_;
    bool editMode_ = false;
    int activeView_ = 0;

    QSplitter* splitter_ = nullptr;
    QSplitter* leftSplitter_ = nullptr;
    QFileSystemModel* folders_ = nullptr;
    QTreeView* folderTree_ = nullptr;
    QListWidget* fileList_ = nullptr;
    QTabWidget* viewTabs_ = nullptr;
    std::array<TCalibView*, 2> views_{};
    QTabWidget* chartTabs_ = nullptr;
    TCalibChart* chart_ = nullptr;
    std::unique_ptr<TErrorCharts> errorCharts_;
    QLineEdit* checksum_ = nullptr;
    QLineEdit* dependence_ = nullptr;
    QPlainTextEdit* memo_ = nullptr;
    QPushButton* addToDb_ = nullptr;
    TCalcBox* calcBox_ = nullptr;
    TResultsPanel* results_ = nullptr;
    common::RecentFilesMenu* recentFolderMenu_ = nullptr;
    QMenu* recentFolderPopup_ = nullptr;
    QMenu* menus_[5] = {};
    QToolButton* recentFoldersButton_ = nullptr;

public:
    // Actions, named as the user sees them in menus and tool bars.
    QAction* ACalc = nullptr;
    QAction* AResults = nullptr;
    QAction* ADouble = nullptr;
    QAction* ACalc2 = nullptr;
    QAction* ACalcDensity = nullptr;
    QAction* ASaveDrawing = nullptr;
    QAction* ASaveResultsPanel = nullptr;
    QAction* AOpenDBFile = nullptr;
    QAction* ACalibrShift = nullptr;
    QAction* ATrans = nullptr;
    QAction* AMassToVolConv = nullptr;
    QAction* AMLS = nullptr;
    QAction* AFolderBack = nullptr;
    QAction* AFolderForward = nullptr;
    QAction* ASimpleViewMode = nullptr;
    QAction* AChangeModeEnable = nullptr;
    QAction* ASaveAs = nullptr;
    QAction* AApply = nullptr;
    QAction* ARefresh = nullptr;
    QAction* ARename = nullptr;
    QAction* AExit = nullptr;
    std::array<QAction*, 4> ALanguage{};

private:
    std::unique_ptr<TFormShift> shift_;
    std::unique_ptr<TFormTrans> trans_;
    std::unique_ptr<TFormMLS> mls_;
    std::unique_ptr<TDensCalcForm> densCalc_;
    std::unique_ptr<TCalc2Form> calc2_;
    std::unique_ptr<TConvertMassToVolForm> massToVol_;
};

}  // namespace zid::brennic
