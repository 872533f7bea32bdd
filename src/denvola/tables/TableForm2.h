#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "calib/Calibration.h"
#include "calib/Collection.h"
#include "denvola/ManagerDialog.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace zid::tables1 {
class TTableChart;
class TTableGrid;
}  // namespace zid::tables1

namespace zid::denvola {

class TCalibrationList2;

/// The manager's window for the meter's calibration tables: any table shown as grid and chart with
/// its per-table values, the calculator, a table file written into a table place, the active table
/// chosen, and the list of all places with collections moved between the meter and files. It
/// follows the meter (mode 0) or holds what the user edits (mode 1); the table images themselves
/// live in the protocol object's table store.
///
/// The files: TableForm2.cpp building and texts, TableForm2Show.cpp what the meter sends and the
/// display, TableForm2Edit.cpp the editing buttons and the calculator, TableForm2Collection.cpp
/// the list page's buttons.
class TTableForm2 : public TManagerDialog {
public:
    static constexpr int kTables = 56;
    enum TMode { FollowMeter = 0, Editing = 1 };

    explicit TTableForm2(TQxManageMainForm& main);

    void BlockRead(uint16_t start, std::span<const uint16_t> image) override;
    void TableReceived(int table, const meter2::TTableImage& image) override;

    int Mode() const;
    int CurrentTable() const { return current_; }
    const calib::TCalibration& Calibration() const { return calibration_; }
    /// Whether a collection load is running (its gauge shows).
    bool CollectionLoading() const { return load_.has_value(); }

protected:
    void LanguageChanged() override;

private:
    // Building (TableForm2.cpp).
    QWidget* BuildTablePage();
    QWidget* BuildValuesBox();
    QGroupBox* BuildCalcBox();
    void ConnectButtons();
    void ApplyMode();

    // What the meter sends, and showing a table (TableForm2Show.cpp).
    void ActiveTableRead(int table);
    void CurrentTableChanged(int value);
    void ShowTable();
    void ShowMemo();
    void ShowTableValues();
    void RefreshList();
    std::string TableDir();

    // Editing (TableForm2Edit.cpp).
    void OpenFileBtnClick();
    void SaveFileBtnClick();
    void LoadBtnClick();
    void BtnSaveCorrClick();
    void BtnSaveDensClick();
    void BtnSaveMoistCorClick();
    void AccBtnClick();
    void SaveRegister(QLineEdit* field, uint16_t reg, uint16_t code);
    void BtnKWClick();
    void BtnWKClick();
    double CalcTemperature();

    // Collections (TableForm2Collection.cpp).
    void SaveCollectionBtnClick();
    void OpenCollectionBtnClick();
    void DeviceColBtnClick();
    void LoadCollectionBtnClick();
    void BtnEraseAllClick();
    void LoadStep(int job);
    void LoadFailed(int job, int table, uint8_t code);
    void EndLoad();
    /// A box after the protocol object's event has returned: never a modal loop inside it.
    void InformLater(const std::string& text, bool error);

    calib::TCalibration calibration_;
    int current_ = 1;
    std::array<uint16_t, kTables> corrections_{};
    std::array<uint16_t, kTables> densities_{};
    std::array<uint16_t, kTables> shifts_{};
    /// The list: the meter's checksums, or those of the collection file last opened.
    bool listFromFile_ = false;
    int meterCount_ = 0;
    std::array<uint16_t, kTables> meterChecksums_{};
    std::optional<calib::TCollection> file_;
    std::string fileName_;

    /// A running collection load: one request at a time, the next queued when the last is done.
    struct TLoad {
        int Job = 0;
        int Steps = 0;
        std::vector<calib::TCalibration::TImage> Images;
    };
    std::optional<TLoad> load_;
    int loadJobs_ = 0;

    // Widgets.
    QTabWidget* pages_ = nullptr;
    QGroupBox* modGroup_ = nullptr;
    QRadioButton* followMode_ = nullptr;
    QRadioButton* editMode_ = nullptr;
    QSpinBox* spinCurClb_ = nullptr;
    QComboBox* tabBox_ = nullptr;
    QLineEdit* tempEdit_ = nullptr;
    QFrame* shape1_ = nullptr;
    QPlainTextEdit* tableMemo_ = nullptr;
    tables1::TTableGrid* tab_ = nullptr;
    tables1::TTableChart* chart_ = nullptr;
    QLineEdit* editCorr_ = nullptr;
    QLineEdit* editDens_ = nullptr;
    QLineEdit* moistCorr_ = nullptr;
    QPushButton* btnSaveCorr_ = nullptr;
    QPushButton* btnSaveDens_ = nullptr;
    QPushButton* btnSaveMoistCor_ = nullptr;
    QPushButton* accBtn_ = nullptr;
    QPushButton* loadBtn_ = nullptr;
    QPushButton* openFileBtn_ = nullptr;
    QPushButton* saveFileBtn_ = nullptr;
    QCheckBox* checkT_ = nullptr;
    QLineEdit* editT_ = nullptr;
    QLineEdit* editK_ = nullptr;
    QLineEdit* editW_ = nullptr;
    QComboBox* meth_ = nullptr;
    QPushButton* btnKW_ = nullptr;
    QPushButton* btnWK_ = nullptr;
    TCalibrationList2* list_ = nullptr;
    bool activePending_ = false;  ///< AccBtn's write not yet acknowledged
};

}  // namespace zid::denvola
