#pragma once
#include <QDialog>
#include <array>
#include <cstdint>
#include <string>

#include "common/TranslatedTexts.h"
#include "tables1/CalibrationSet.h"

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace zid::common {
struct TNdxCfg;
class TDescriptMenager;
}  // namespace zid::common
namespace zid::meter1 {
class TZidurivaComm;
}
namespace zid::platform {
class Dialogs;
}

namespace zid::tables1 {

class TCalibrationSelector;
class TTableCalculator;
class TTableChart;
class TTableGrid;

/// The calibration table editor: the four tables of a first-generation meter in a grid and a
/// chart, read from the meter, edited, written back with the table job (9), saved to and loaded
/// from table files; the meter's stored calibrations (select, add, delete); a k ↔ moisture
/// calculator. It never talks to the meter itself: it fills the protocol object's target image,
/// sets its job, and hears of tables through TableRead, which the owner binds to OnTable.
///
/// A typed value is never dropped: writing to the meter, changing the table and saving to a file
/// apply an edit still pending in the grid first, and stop when the edit is refused.
class TTableForm : public QDialog {
public:
    static constexpr int kTables = TCalibrationSet::TableCount;

    /// `comm`, `cfg` (its TableDir), `dialogs` and `descriptions` must outlive the window.
    TTableForm(meter1::TZidurivaComm& comm, common::TNdxCfg& cfg, platform::Dialogs& dialogs,
               const common::TDescriptMenager& descriptions, QWidget* parent = nullptr);
    ~TTableForm() override;

    /// Shows the window (which starts waiting in read mode) and then the four tables of the
    /// meter image at once, so that a meter being polled shows its tables without delay.
    void Open();

    /// The protocol object's OnTable: table n (1..4) has been read into the meter image.
    void TableRead(int table);
    /// The next complete round of tables from the meter replaces the set; the chart is emptied.
    /// Also the reset when a configuration file is opened in the main window.
    void StartWaiting();
    void StopWaiting() { waiting_ = false; }
    bool Waiting() const { return waiting_; }
    /// The calibration-selection group from the meter image (on show and on every algorithm block).
    void RefreshCalibrations();
    /// Runs the table-received step for tables 1..4 on the current meter image.
    void ShowMeterTables();

    /// The set's checksum, for the main window's status bar.
    uint16_t CheckSum() const { return set_.CheckSum(); }
    const TCalibrationSet& Set() const { return set_; }
    int CurrentTable() const { return current_; }
    bool EditMode() const;

    void ApplyLanguage(int language);
    int Language() const { return language_; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Building and texts (TableForm.cpp).
    QGroupBox* BuildTableSelector();
    QGroupBox* BuildTableBox();
    QGroupBox* BuildModeGroup();
    QWidget* BuildButtons();
    QWidget* BuildMemoAndCalculator();
    void ConnectParts();
    void RegisterTexts();
    void SetCaption(const QString& caption);
    void CentreOnScreen();

    // Showing (TableForm.cpp).
    void ShowTable(int n);
    void RefreshMemo();
    void ShowCorrection();
    void SelectTable(int n);
    void SetShapeColour(int n);
    void SetMode(bool edit);
    void ShowMemoOrCalculator(bool calculator);

    // User actions (TableFormActions.cpp).
    void TableSelected(int n);
    void ModeSelected(int item);
    void GridPressed();
    void ChartPressed();
    void SaveBtnClick();
    void SaveFileBtnClick();
    void OpenFileBtnClick();
    bool SelectCalibration(uint16_t number);
    void AddCalibration();
    void DeleteCalibration();
    /// Applies the temperature and grid texts to the current table when the user changed them;
    /// false when they were refused (a box has told the user why).
    bool ApplyPendingEdit();
    /// Applies the texts now; false, after a box, when they are refused.
    bool ApplyGrid();
    /// False, after a box, when the port is closed or another job is running.
    bool CanStartJob();
    void UseTableDirectory();
    void Warn(const std::string& text);
    void ShowError(const std::string& text);

    meter1::TZidurivaComm& comm_;
    common::TNdxCfg& cfg_;
    platform::Dialogs& dialogs_;
    const common::TDescriptMenager& descriptions_;
    TCalibrationSet set_;

    QButtonGroup* tableButtons_ = nullptr;  ///< RG1
    std::array<QRadioButton*, kTables> tableItems_{};
    QGroupBox* tableBox_ = nullptr;
    QLineEdit* tempEdit_ = nullptr;
    QLabel* shape1_ = nullptr;
    TTableGrid* grid_ = nullptr;
    QLabel* corrLbl_ = nullptr;
    QButtonGroup* modeButtons_ = nullptr;  ///< ModGroup: 0 read, 1 edit
    QPushButton* saveBtn_ = nullptr;
    QPushButton* saveFileBtn_ = nullptr;
    QPushButton* openFileBtn_ = nullptr;
    TTableChart* chart_ = nullptr;
    TCalibrationSelector* selector_ = nullptr;
    QStackedWidget* memoPlace_ = nullptr;
    QPlainTextEdit* tableMemo_ = nullptr;
    TTableCalculator* calculator_ = nullptr;
    common::TranslatedTexts texts_;

    int language_ = 0;
    int current_ = 1;
    bool waiting_ = true;
    std::array<bool, kTables> received_{};
    bool edited_ = false;     ///< the grid or the temperature holds text the current table has not taken
    bool unwritten_ = false;  ///< the set was edited or loaded from a file and not written to the meter
    bool placed_ = false;     ///< centred on the first show
};

}  // namespace zid::tables1
