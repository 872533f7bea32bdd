/*
 * Handles the editing buttons of the table window: reading and writing the current calibration as
 * a CSV file, writing it to the meter at the current place, writing the place's correction,
 * density and moisture shift registers and the active table, and converting between K and moisture
 * on a selected temperature table. Each meter write first clears Comm's queue. Its success
 * callback then resets the field's changed mark or writes a result into tableMemo_. Handlers that
 * turn typed text into values run inside RunSave.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <filesystem>

#include "common/NumberText.h"
#include "denvola/QxManageMainForm.h"
#include "denvola/tables/TableForm2.h"
#include "meter2/RegisterMap.h"
#include "meter2/ValueText.h"
#include "meter2/ZidurivaComm2.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "tables1/TableChart.h"

namespace zid::denvola {
namespace {

namespace reg = meter2::reg;
using common::SuiteText;

// Message numbers (T1).
constexpr int kWriteCalibration = 85;
constexpr int kSaveCalibration = 86;
constexpr int kLoadCalibration = 87;
constexpr int kInvalidFormat = 216;

constexpr char kTableFilter[] = "*.csv (*.csv)";
constexpr char kTableSuffix[] = "csv";

// For a bare file name the parent path, and so the result, is an empty string.
std::string DirectoryOf(const std::string& path) {
    return std::filesystem::path(path).parent_path().string();
}

}  // namespace

void TTableForm2::OpenFileBtnClick() {
    const std::optional<std::string> file = Main().Context().Dialogs.OpenFile(
        common::T1(kLoadCalibration, Language()).toStdString(), TableDir(), kTableFilter);
    if (!file)
        return;
    bool loaded = false;
    try {
        // False means the file was read but its format was refused; an unreadable file throws
        // FileError instead.
        loaded = calibration_.LoadFromTextFile(*file, Language());
    } catch (const platform::FileError& error) {
        ShowError(error.what());
        return;
    }
    // The directory is kept even when the format is refused, since the file itself could be
    // opened.
    Main().Config().TableDir = DirectoryOf(*file);
    // The window is redrawn in either case, so the chart, grid and memo show what calibration_ now
    // holds.
    ShowTable();
    // A refused file leaves the calibration as it was, and the window says why.
    if (!loaded)
        ShowError(common::T1(kInvalidFormat, Language()).toStdString() + ": " + calibration_.LoadMessage());
}

void TTableForm2::SaveFileBtnClick() {
    const std::optional<std::string> file = Main().Context().Dialogs.SaveFile(
        common::T1(kSaveCalibration, Language()).toStdString(), TableDir(), kTableFilter, kTableSuffix);
    if (!file)
        return;
    try {
        calibration_.SaveToTextFile(*file);
    } catch (const platform::FileError& error) {
        ShowError(error.what());
    }
}

void TTableForm2::LoadBtnClick() {
    // The meter holds four temperature tables per place: a transfer table has no image there.
    if (calibration_.IsTransfer()) {
        ShowError(common::T1(kInvalidFormat, Language()).toStdString());
        return;
    }
    calibration_.CalcCheckSum();
    const meter2::TTableImage image = calibration_.Image();
    // current_ is copied so that the write and the read-back below address the same place.
    const int table = current_;
    Comm().ClearQueue();
    Comm().WriteTable(
        table, image,
        [this](int, int) {
            tableMemo_->setPlainText(
                QString::fromStdString(common::SuiteMessage(SuiteText::TablesLoaded, Language())));
        },
        [this](uint8_t code) {
            tableMemo_->setPlainText(QString::fromStdString(common::FormatText(
                common::SuiteMessage(SuiteText::TablesNotLoaded, Language()), {std::to_string(code)})));
        });
    // Read back at once, so that the store and the display show what the meter holds.
    Comm().RequestTable(table);
    // This text stands until the write's callback replaces it with the loaded or not-loaded
    // message.
    tableMemo_->setPlainText(common::T1(kWriteCalibration, Language()));
}

// A successful write clears the field's changed mark; a failure goes to FailureNotice().
void TTableForm2::SaveRegister(QLineEdit* field, uint16_t index, uint16_t code) {
    Comm().ClearQueue();
    Comm().WriteRegister(
        index, code, [this, field](int, int) { MarkChanged(field, false); }, FailureNotice());
}

void TTableForm2::BtnSaveCorrClick() {
    RunSave([this] {
        const uint16_t code = meter2::CorrectionCode(NormalizedText(editCorr_));
        SaveRegister(editCorr_, static_cast<uint16_t>(reg::KCorrection(current_)), code);
    });
}

void TTableForm2::BtnSaveDensClick() {
    RunSave([this] {
        const uint16_t code = meter2::DensityCode(NormalizedText(editDens_));
        SaveRegister(editDens_, static_cast<uint16_t>(reg::TableDensity(current_)), code);
    });
}

void TTableForm2::BtnSaveMoistCorClick() {
    RunSave([this] {
        const std::string text = NormalizedText(moistCorr_);
        // For example, a code of 40000 would read back as 40000 - 65536 = -25536, which the check
        // below refuses for a positive value.
        const uint16_t code = meter2::MoistureCode(text, Precision());
        // The shift is signed: a positive value past 32767 codes would read back as negative.
        if (meter2::TextValue(text) > 0 && code > INT16_MAX)
            throw platform::RangeError("'" + text + "' is out of range");
        SaveRegister(moistCorr_, static_cast<uint16_t>(reg::MoistureShift(current_)), code);
    });
}

void TTableForm2::AccBtnClick() {
    const int table = spinCurClb_->value();
    // The spin box stays marked and activePending_ stays set until the write answers, so
    // ActiveTableRead does not move the spin box back in the meantime. Success and failure both
    // clear the flag.
    MarkChanged(spinCurClb_, true);
    activePending_ = true;
    Comm().ClearQueue();
    Comm().WriteRegister(
        reg::ActiveTable, static_cast<uint16_t>(table),
        [this](int, int) {
            activePending_ = false;
            MarkChanged(spinCurClb_, false);
        },
        FailureNotice([this] { activePending_ = false; }));
}

// Unchecked gives 0.0. Otherwise the typed value is shifted by CelsiusOffset, the same offset
// ShowTable subtracts for display.
double TTableForm2::CalcTemperature() {
    if (!checkT_->isChecked())
        return 0.0;
    return meter2::TextValue(NormalizedText(editT_)) + calib::TCalibration::CelsiusOffset;
}

void TTableForm2::BtnKWClick() {
    RunSave([this] {
        const double k = meter2::TextValue(NormalizedText(editK_));
        const double t = CalcTemperature();
        // Method index 1 switches on interpolation between tables. The tab index plus 1 is the
        // table number, counted from 1.
        calibration_.InterpolateTables = meth_->currentIndex() == 1;
        const double w = calibration_.MoistureAt(tabBox_->currentIndex() + 1, t, k);
        editW_->setText(QString::fromStdString(common::FixedText(w, 15, 2)));
        chart_->SetMark(QPointF(k, w));
    });
}

void TTableForm2::BtnWKClick() {
    RunSave([this] {
        const double w = meter2::TextValue(NormalizedText(editW_));
        const double t = CalcTemperature();
        calibration_.InterpolateTables = meth_->currentIndex() == 1;
        // This is the inverse of BtnKWClick: moisture goes in and K comes out, with the same
        // temperature and method.
        const double k = calibration_.KAt(tabBox_->currentIndex() + 1, t, w);
        editK_->setText(QString::fromStdString(common::FixedText(k, 15, 4)));
        chart_->SetMark(QPointF(k, w));
    });
}

}  // namespace zid::denvola
