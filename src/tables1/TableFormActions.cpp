// TTableForm: what the user's clicks do.
#include <QButtonGroup>
#include <QLineEdit>
#include <QRadioButton>
#include <filesystem>
#include <optional>

#include "common/StationSettings.h"
#include "common/SuiteTexts.h"
#include "common/TranslatedTexts.h"
#include "meter1/RegisterMap.h"
#include "meter1/ZidurivaComm.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/Paths.h"
#include "tables1/TableChart.h"
#include "tables1/TableFile.h"
#include "tables1/TableForm.h"
#include "tables1/TableGrid.h"

namespace zid::tables1 {
namespace {

// Jobs of the protocol object.
constexpr uint8_t kWriteTablesJob = 9;
// Only the select job needs data besides its number: SelectCalibration puts the calibration number
// in the ActiveCalibration register of the target image before starting it.
constexpr uint8_t kAddCalibrationJob = 21;
constexpr uint8_t kDeleteCalibrationJob = 23;
constexpr uint8_t kSelectCalibrationJob = 25;

// The save dialog is given both the filter and the default suffix; the open dialog only the
// filter.
constexpr char kTableFilter[] = "*.csv (*.csv)";
constexpr char kTableSuffix[] = "csv";

// Message numbers (T1 unless marked).
constexpr int kSaveToFile = 86;
constexpr int kLoadFromFile = 87;
constexpr int kAttention = 97;
constexpr int kError = 121;
constexpr int kWarning = 245;
constexpr int kChangeDeviceCalibration = 1;  // T2

std::string T1Text(int entry, int language) {
    return common::T1(entry, language).toStdString();
}

// The directory remembered after a save or an open: "/data/t1.csv" gives "/data", and a bare file
// name gives an empty string.
std::string DirectoryOf(const std::string& path) {
    return std::filesystem::path(path).parent_path().string();
}

std::string NameOf(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

}  // namespace

// A click on the current table's button does nothing. A click on another table first applies the
// pending edit; if that is refused, the current table's button is checked again.
void TTableForm::TableSelected(int n) {
    if (n == current_)
        return;
    if (!ApplyPendingEdit()) {
        // The refused text stays in the grid of its own table, for the user to correct.
        tableItems_[static_cast<size_t>(current_ - 1)]->setChecked(true);
        return;
    }
    // SelectTable makes n current and fills the grid from the set before TableRead can replace the
    // table from the meter image.
    SelectTable(n);
    TableRead(n);  // loads from the meter image only while waiting
}

void TTableForm::ModeSelected(int item) {
    SetMode(item == 1);
}

void TTableForm::ChartPressed() {
    if (ApplyPendingEdit())
        ShowTable(current_);
}

// An open cell editor is committed first, so text still in it is counted before edited_ is tested.
// When nothing was typed, there is nothing to refuse.
bool TTableForm::ApplyPendingEdit() {
    grid_->CommitOpenEdit();
    if (!edited_)
        return true;
    if (!ApplyGrid())
        return false;
    // Taken: the grid now matches the table, the set differs from the meter, and the chart shows
    // the new values.
    edited_ = false;
    unwritten_ = true;
    chart_->ShowTable(current_, set_.Table(current_));
    return true;
}

// Conversion and range failures from ApplyTable are shown as errors, and a non-empty returned
// warning as a warning. Either one refuses the edit. Other exceptions pass to the caller.
bool TTableForm::ApplyGrid() {
    std::optional<std::string> problem;
    bool error = false;
    try {
        const std::string warning = set_.ApplyTable(
            current_, tempEdit_->text().toStdString(), grid_->ColumnTexts(TTableGrid::kKColumn),
            grid_->ColumnTexts(TTableGrid::kMoistureColumn), language_);
        if (!warning.empty())
            problem = warning;
    } catch (const platform::ConvertError& failure) {
        problem = failure.what();
        error = true;
    } catch (const platform::RangeError& failure) {
        problem = failure.what();
        error = true;
    }
    RefreshMemo();  // the temperature is taken even when the rows are refused
    if (!problem)
        return true;
    if (error)
        ShowError(*problem);
    else
        Warn(*problem);
    return false;
}

// The protocol object is asked once, and its reason is shown as a warning, so the warning and the
// result come from the same answer.
bool TTableForm::CanStartJob() {
    const meter1::JobRefusal refusal = comm_.JobStartRefusal();
    if (refusal != meter1::JobRefusal::None)
        Warn(meter1::JobRefusalText(refusal, language_));
    return refusal == meter1::JobRefusal::None;
}

void TTableForm::SaveBtnClick() {
    if (!ApplyPendingEdit() || !CanStartJob())
        return;
    // Selecting each table in turn leaves table kTables current, shown in the grid and chart,
    // before the set is stored.
    for (int n = 1; n <= kTables; ++n)
        SelectTable(n);
    // StoreTables gets both images and fills the target image that the write job sends. unwritten_
    // is cleared as soon as the job starts, not when it ends.
    set_.StoreTables(comm_.MeterImage, comm_.TargetImage);
    comm_.StartJob(kWriteTablesJob);
    unwritten_ = false;
}

void TTableForm::UseTableDirectory() {
    // A table directory that no longer exists falls back to the process's current directory, so
    // the dialog opens in an existing directory.
    if (!platform::DirectoryExists(cfg_.TableDir))
        cfg_.TableDir = platform::CurrentDirectory();
}

void TTableForm::SaveFileBtnClick() {
    if (!ApplyPendingEdit())
        return;
    UseTableDirectory();
    const std::optional<std::string> path =
        dialogs_.SaveFile(T1Text(kSaveToFile, language_), cfg_.TableDir, kTableFilter, kTableSuffix);
    if (!path)
        return;
    // Table 1 becomes current before the write. The directory is remembered only when the write
    // succeeded.
    SelectTable(1);
    try {
        WriteTableFile(*path, set_);
    } catch (const platform::FileError& failure) {
        ShowError(failure.what());
        return;
    }
    cfg_.TableDir = DirectoryOf(*path);
}

void TTableForm::OpenFileBtnClick() {
    UseTableDirectory();
    const std::optional<std::string> path =
        dialogs_.OpenFile(T1Text(kLoadFromFile, language_), cfg_.TableDir, kTableFilter);
    if (!path)
        return;
    // Failures are only collected here and reported after the set is shown, so the box appears
    // over the loaded tables.
    std::string warning;
    std::string error;
    try {
        const TTableFileResult result = ReadTableFile(*path, set_, language_);
        warning = result.Message;
    } catch (const platform::ConvertError& failure) {
        error = failure.what();
    } catch (const platform::RangeError& failure) {
        error = failure.what();
    } catch (const platform::FileError& failure) {
        error = failure.what();
    }
    // Tables read before a fault keep their new contents, so the set is shown whatever happened.
    for (int n = kTables; n > 1; --n)
        ShowTable(n);
    // The loop above drew tables kTables down to 2 in the chart. SelectTable(1) then makes table 1
    // current and fills the grid and chart.
    SelectTable(1);
    RefreshMemo();
    SetCaption(QString::fromStdString(common::SuiteMessage(common::SuiteText::FileCaption, language_) +
                                      NameOf(*path)));
    cfg_.TableDir = DirectoryOf(*path);
    // unwritten_ is set only when the file loaded without an error or a warning.
    if (!error.empty())
        ShowError(error);
    else if (!warning.empty())
        Warn(warning);
    else
        unwritten_ = true;
}

bool TTableForm::SelectCalibration(uint16_t number) {
    if (!CanStartJob())
        return false;
    comm_.TargetImage[meter1::reg::ActiveCalibration] = number;
    comm_.StartJob(kSelectCalibrationJob);
    StartWaiting();  // the selected calibration's tables replace the set
    return true;
}

void TTableForm::AddCalibration() {
    if (CanStartJob())
        comm_.StartJob(kAddCalibrationJob);
}

void TTableForm::DeleteCalibration() {
    // Deleting cannot be undone in the meter, so the user confirms it.
    const platform::MessageAnswer answer = dialogs_.Message(
        T1Text(kAttention, language_),
        common::Msg(common::MessageTable::T2, kChangeDeviceCalibration, language_).toStdString(),
        platform::MessageKind::Confirmation, platform::MessageButtons::YesNo);
    if (answer != platform::MessageAnswer::Yes || !CanStartJob())
        return;
    comm_.StartJob(kDeleteCalibrationJob);
    StartWaiting();  // another calibration becomes active: its tables replace the set
}

void TTableForm::Warn(const std::string& text) {
    dialogs_.Message(T1Text(kWarning, language_), text, platform::MessageKind::Warning,
                     platform::MessageButtons::Ok);
}

void TTableForm::ShowError(const std::string& text) {
    dialogs_.ShowError(T1Text(kError, language_), text);
}

}  // namespace zid::tables1
