// TTableForm: tables arriving from the meter, and showing the set.
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <algorithm>

#include "common/DescriptMenager.h"
#include "common/NumberText.h"
#include "common/SuiteTexts.h"
#include "meter1/RegisterMap.h"
#include "meter1/ZidurivaComm.h"
#include "platform/Dialogs.h"
#include "tables1/CalibrationSelector.h"
#include "tables1/TableChart.h"
#include "tables1/TableForm.h"
#include "tables1/TableGrid.h"

namespace zid::tables1 {
namespace {

// Table temperatures are held offset by 273 and shown in °C: a stored 293 shows as 20.
constexpr int kCelsiusOffset = 273;
constexpr int kShapeSize = 16;  ///< the table's colour dot, pixels
/// Above firmware 33 the correction register counts in 1/100000 and is shown with 5 decimals.
constexpr uint16_t kLastCoarseCorrectionFirmware = 33;

// Message numbers (T1).
constexpr int kCalibrationTables = 12;
constexpr int kCorrection = 91;
constexpr int kAttentionEntry = 97;  // "Attention"
constexpr int kWaitingForData = 94;

QString FromStd(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

// Clearing every mark makes TableRead take a fresh copy of every table before the round counts as
// complete.
void TTableForm::StartWaiting() {
    waiting_ = true;
    chart_->ClearAll();
    SetCaption(common::T1(kCalibrationTables, language_) + " (" + common::T1(kWaitingForData, language_) +
               "...)");
    received_.fill(false);
}

void TTableForm::RefreshCalibrations() {
    selector_->Refresh(comm_.MeterImage);
}

// Numbers outside 1..kTables are ignored. While not waiting, or while a job is running, only the
// plain caption is restored and the set is left untouched.
void TTableForm::TableRead(int table) {
    if (table < 1 || table > kTables)
        return;
    if (!waiting_ || comm_.JobState() != 0) {
        SetCaption(common::T1(kCalibrationTables, language_));
        return;
    }
    ShowCorrection();
    SetCaption(
        common::T1(kCalibrationTables, language_) +
        QString::fromStdString(common::FormatText(
            common::SuiteMessage(common::SuiteText::TableReceived, language_), {std::to_string(table)})));
    // The table is copied from the meter image into the set and marked received. Waiting stops and
    // the set is recalculated only once every mark is set, whatever the arrival order, e.g. 3, 1,
    // 4, 2.
    set_.LoadTable(table, comm_.MeterImage);
    received_[static_cast<size_t>(table - 1)] = true;
    ShowTable(table);
    if (std::all_of(received_.begin(), received_.end(), [](bool mark) { return mark; })) {
        StopWaiting();
        set_.Recalculate();
        RefreshMemo();
        ShowTable(current_);
    }
}

// When waiting with no job running, these calls complete a round at once. In edit mode waiting
// then stays off, so the meter no longer overwrites the set.
void TTableForm::ShowMeterTables() {
    for (int n = 1; n <= kTables; ++n)
        TableRead(n);
    if (!EditMode() && !waiting_) {
        // Read mode follows the meter: the next complete round replaces what the image held.
        waiting_ = true;
        received_.fill(false);
    }
}

void TTableForm::Open() {
    grid_->CommitOpenEdit();
    // Reopening shows the meter's tables; a set the user edited and never wrote is not thrown
    // away without asking.
    const bool keep =
        isHidden() && (unwritten_ || edited_) &&
        dialogs_.Message(common::MessageText(common::MessageTable::T1, kAttentionEntry, language_),
                         common::SuiteMessage(common::SuiteText::DiscardEditedTables, language_),
                         platform::MessageKind::Confirmation,
                         platform::MessageButtons::YesNo) != platform::MessageAnswer::Yes;
    // keep was decided while the window was still hidden. The question is asked only then, and
    // only when the set holds unwritten or unapplied changes; any answer but Yes reloads from the
    // meter.
    show();
    raise();
    activateWindow();
    if (keep)
        return;
    unwritten_ = false;
    ShowMeterTables();
}

void TTableForm::ShowTable(int n) {
    const TCalibrationTable& table = set_.Table(n);
    chart_->ShowTable(n, table);
    // The grid always holds the current table, so an edit can only ever reach the table it was
    // typed for.
    if (n != current_)
        return;
    tempEdit_->setText(QString::number(table.Temperature - kCelsiusOffset));
    for (int row = 1; row <= TCalibrationTable::RowCount; ++row) {
        grid_->SetCellText(row - 1, TTableGrid::kKColumn, FromStd(table.KText(row)));
        grid_->SetCellText(row - 1, TTableGrid::kMoistureColumn, FromStd(table.MoistureText(row)));
    }
    // The grid now matches the table, so no edit is pending.
    edited_ = false;
}

// current_ is set before ShowTable, because ShowTable fills the grid only for the current table.
void TTableForm::SelectTable(int n) {
    tableItems_[static_cast<size_t>(n - 1)]->setChecked(true);
    tableBox_->setTitle(tableItems_[static_cast<size_t>(n - 1)]->text());
    current_ = n;
    SetShapeColour(n);
    ShowTable(n);
}

void TTableForm::SetShapeColour(int n) {
    // The dot is drawn at the screen's pixel ratio so it stays sharp; its colour is also stored as
    // a property of the label.
    const qreal ratio = devicePixelRatioF();
    QPixmap dot(QSize(kShapeSize, kShapeSize) * ratio);
    dot.setDevicePixelRatio(ratio);
    dot.fill(Qt::transparent);
    QPainter painter(&dot);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(TTableChart::Colour(n));
    painter.drawEllipse(QRectF(1, 1, kShapeSize - 2, kShapeSize - 2));
    painter.end();
    shape1_->setPixmap(dot);
    shape1_->setProperty("colour", TTableChart::Colour(n));
}

// The description is looked up by the set's checksum, so it follows every change that alters the
// checksum.
void TTableForm::RefreshMemo() {
    tableMemo_->setPlainText(FromStd(set_.CheckSumLine(language_)) + "\n" +
                             FromStd(descriptions_.TableDescription(set_.CheckSum())));
}

void TTableForm::ShowCorrection() {
    const double correction = TCalibrationSet::CorrectionCoefficient(comm_.MeterImage);
    // Firmware above 33 shows the coefficient with 5 decimals; 33 or below shows it with 4.
    const bool fine = comm_.MeterImage[meter1::reg::FirmwareVersion] > kLastCoarseCorrectionFirmware;
    corrLbl_->setText(common::T1(kCorrection, language_) + "=" +
                      FromStd(common::FixedText(correction, 6, fine ? 5 : 4)));
}

}  // namespace zid::tables1
