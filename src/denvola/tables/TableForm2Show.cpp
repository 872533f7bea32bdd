/*
 * Fills the table window from what the meter reports. BlockRead sorts polled register blocks into
 * per-place arrays (corrections, densities, shifts, checksums and the table count) and picks out
 * the active table. TableReceived and CurrentTableChanged load calibration_ for the current place
 * from an image, and ShowTable draws it on the chart, grid and memo. RefreshList rebuilds the
 * list. Meter values replace the shown ones only in FollowMeter mode, and the list takes its count
 * and checksums from file_ while listFromFile_ is set.
 */
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <algorithm>

#include "common/DescriptMenager.h"
#include "denvola/QxManageMainForm.h"
#include "denvola/tables/CalibrationList2.h"
#include "denvola/tables/TableForm2.h"
#include "meter2/RegisterMap.h"
#include "meter2/ValueText.h"
#include "meter2/ZidurivaComm2.h"
#include "platform/Paths.h"
#include "platform/WindowsColour.h"
#include "tables1/TableChart.h"
#include "tables1/TableGrid.h"

namespace zid::denvola {
namespace {

namespace reg = meter2::reg;
using calib::TCalibration;

// Message numbers (T1).
constexpr int kChecksum = 112;
constexpr int kTempDependent = 117;
constexpr int kNotTempDependent = 118;

/// Table place t's value in a per-table block.
uint16_t PlaceValue(std::span<const uint16_t> image, int first, int place) {
    // For example, first 10 and place 3 give index 12; an index past the block's end yields 0.
    const size_t index = static_cast<size_t>(first + place - 1);
    return index < image.size() ? image[index] : 0;
}

}  // namespace

void TTableForm2::BlockRead(uint16_t start, std::span<const uint16_t> image) {
    switch (start) {
        case reg::MeasurementBlock.first:
            // A block too short to reach the active table's register is ignored.
            if (image.size() > reg::ActiveTable)
                ActiveTableRead(image[reg::ActiveTable]);
            break;
        case reg::TableCorrectionsBlock.first:
            // Each place t, from 1 to kTables, takes its value from the block; places past the
            // block's end get 0.
            for (int t = 1; t <= kTables; ++t) {
                corrections_[static_cast<size_t>(t - 1)] = PlaceValue(image, reg::KCorrection(1), t);
                densities_[static_cast<size_t>(t - 1)] = PlaceValue(image, reg::TableDensity(1), t);
            }
            RefreshList();
            // Only in FollowMeter mode do the edit fields take the new values of the current
            // place.
            if (Mode() == FollowMeter)
                ShowTableValues();
            break;
        case reg::MoistureShiftBlock.first:
            for (int t = 1; t <= kTables; ++t)
                shifts_[static_cast<size_t>(t - 1)] = PlaceValue(image, reg::MoistureShift(1), t);
            RefreshList();
            if (Mode() == FollowMeter)
                ShowTableValues();
            break;
        case reg::TableChecksumBlock.first:
            // The meter's count is held to 0..kTables, so a larger reported count becomes kTables.
            meterCount_ = std::clamp<int>(PlaceValue(image, reg::TableCount, 1), 0, kTables);
            for (int t = 1; t <= kTables; ++t)
                meterChecksums_[static_cast<size_t>(t - 1)] = PlaceValue(image, reg::TableChecksum(1), t);
            // While a collection file is shown, the file's own count stays on the list.
            if (!listFromFile_)
                list_->SetCount(meterCount_);
            RefreshList();
            break;
        default:
            break;
    }
}

void TTableForm2::ActiveTableRead(int table) {
    // Editing holds what the user works on; and while the user types a place or waits for the
    // meter to take the new active table, the meter's word must not overwrite it.
    if (Mode() != FollowMeter || table < 1 || table > kTables || table == spinCurClb_->value() ||
        spinCurClb_->hasFocus() || activePending_)
        return;
    spinCurClb_->setValue(table);
}

void TTableForm2::TableReceived(int table, const meter2::TTableImage& image) {
    // The polling cycle reads the tables round and round: an unchanged one is not drawn again.
    if (table != current_ || Mode() != FollowMeter || image == calibration_.Image())
        return;
    calibration_.LoadFromImage(image);
    ShowTable();
}

void TTableForm2::CurrentTableChanged(int value) {
    if (value > kTables || value < 1) {
        // Round the 56 places: past the last comes the first, before the first the last.
        spinCurClb_->setValue(value > kTables ? 1 : kTables);
        return;
    }
    current_ = value;
    // TableStore is indexed by place, so element 0 is not used here.
    calibration_.LoadFromImage(Comm().TableStore[static_cast<size_t>(value)]);
    ShowTable();
    ShowTableValues();
}

void TTableForm2::ShowTable() {
    tableMemo_->clear();
    chart_->ClearAll();
    // Tab index 0 is table 1.
    const int selected = tabBox_->currentIndex() + 1;
    // Every table is drawn on the chart in its temperature colour. Only the selected one fills the
    // temperature field, the colour shape and the grid.
    for (int i = 1; i <= TCalibration::TableCount; ++i) {
        const QColor colour =
            platform::FromWindowsColour(calibration_.TemperatureColor(calibration_.TableTemperature(i)));
        calibration_.DetectScale(i);
        chart_->SetColour(i, colour);
        chart_->ShowTable(i, calibration_.Table(i));
        if (i != selected)
            continue;
        tempEdit_->setText(QString::number(calibration_.TableTemperature(i) - TCalibration::CelsiusOffset));
        QPalette palette = shape1_->palette();
        palette.setColor(QPalette::Window, colour);
        shape1_->setPalette(palette);
        for (int j = 1; j <= TCalibration::PointMax; ++j) {
            // Point j goes to grid row j - 1.
            tab_->SetCellText(j - 1, tables1::TTableGrid::kKColumn,
                              QString::fromStdString(calibration_.PointKText(i, j)));
            tab_->SetCellText(j - 1, tables1::TTableGrid::kMoistureColumn,
                              QString::fromStdString(calibration_.PointValueText(i, j)));
        }
    }
    // Checksum and temperature dependence are computed before ShowMemo, which reads both.
    calibration_.CalcCheckSum();
    calibration_.CheckTempDependence();
    ShowMemo();
}

void TTableForm2::ShowMemo() {
    const int language = Language();
    const QString dependence =
        common::T1(calibration_.TempDependent() ? kTempDependent : kNotTempDependent, language);
    tableMemo_->setPlainText(
        common::T1(kChecksum, language) + "=" + QString::number(calibration_.CheckSum()) + ". (" +
        dependence + ")\n" +
        QString::fromStdString(Main().Descriptions().TableDescription(calibration_.CheckSum())));
}

void TTableForm2::ShowTableValues() {
    const size_t place = static_cast<size_t>(current_ - 1);
    editCorr_->setText(QString::fromStdString(meter2::CorrectionText(corrections_[place])));
    editDens_->setText(QString::fromStdString(meter2::DensityText(densities_[place])));
    moistCorr_->setText(QString::fromStdString(meter2::SignedMoistureText(shifts_[place], Precision())));
    // The fields now show the stored values, so none is marked changed.
    for (QLineEdit* field : {editCorr_, editDens_, moistCorr_})
        MarkChanged(field, false);
}

void TTableForm2::RefreshList() {
    // Without an open file, the meter's count and checksums are used even if listFromFile_ is set.
    const int count = listFromFile_ && file_ ? file_->Count : meterCount_;
    const std::array<uint16_t, kTables> checksums =
        listFromFile_ && file_ ? file_->Checksums : meterChecksums_;
    const int precision = Precision();
    // The shift, correction and density texts come from the meter's arrays for each place,
    // whichever source gives the count and checksums.
    list_->Refresh(count, checksums, [this, precision](int place, uint16_t checksum) {
        const size_t i = static_cast<size_t>(place - 1);
        return TCalibrationList2::TRowTexts{Main().Descriptions().TableDescription(checksum),
                                            meter2::SignedMoistureText(shifts_[i], precision),
                                            meter2::CorrectionText(corrections_[i]),
                                            meter2::DensityText(densities_[i])};
    });
}

std::string TTableForm2::TableDir() {
    std::string& dir = Main().Config().TableDir;
    // dir is a reference, so a missing directory is replaced in the config itself by the current
    // directory.
    if (!platform::DirectoryExists(dir))
        dir = platform::CurrentDirectory();
    return dir;
}

}  // namespace zid::denvola
