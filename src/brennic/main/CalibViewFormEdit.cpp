// The workbench's views: drawing, the summary, edit mode, Apply, point dragging, the
// calculator and the two-calibrations mode.
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <cmath>

#include "brennic/charts/CalibChart.h"
#include "brennic/core/BrennicTexts.h"
#include "brennic/main/CalcBox.h"
#include "brennic/main/CalibView.h"
#include "brennic/main/CalibViewForm.h"
#include "brennic/tools/FormShift.h"
#include "brennic/tools/FormTrans.h"
#include "common/NumberText.h"
#include "common/TranslatedTexts.h"
#include "platform/Convert.h"
#include "platform/Errors.h"
#include "platform/WindowsColour.h"

namespace zid::brennic {

using calib::TCalibration;

namespace {

// The largest code a table point or temperature may hold; Code and DragPoint both check against
// it.
constexpr int kMaxCode = 65535;

// Rounds to the nearest integer in the current rounding mode (ties go to even by default), so
// 6172.5 becomes 6172. NaN, infinite, negative and too-large results throw a RangeError that names
// the row; Apply passes row 0 for the temperature.
int32_t Code(double value, int row, int language) {
    const double rounded = std::nearbyint(value);
    if (!std::isfinite(rounded) || rounded < 0 || rounded > kMaxCode)
        throw platform::RangeError(BrennicText(TBrennicText::RowOutOfRange, language, {std::to_string(row)}));
    return static_cast<int32_t>(rounded);
}

}  // namespace

// Draws from a copy, so whatever DetectScale changes never reaches the stored calibration. A
// transfer calibration plots only its PointCount points, any other plots all PointMax. The grid is
// refreshed only when i is the selected table. Passing fit as false lets callers that draw several
// tables fit the chart once at the end.
void TCalibViewForm::DrawTableNow(int view, int i, bool fit) {
    TCalibration& calibration = calibrations_[static_cast<size_t>(view)];
    TCalibView& shown = View(view);
    TCalibration scaled = calibration;
    scaled.DetectScale(i);
    const int points = calibration.IsTransfer() ? calibration.PointCount() : TCalibration::PointMax;
    std::vector<std::pair<double, double>> curve;
    for (int j = 1; j <= points; ++j)
        curve.emplace_back(scaled.PointK(i, j), scaled.PointValue(i, j));
    const QColor colour =
        platform::FromWindowsColour(calibration.TemperatureColor(calibration.TableTemperature(i)));
    chart_->ShowTable(view, i, curve, colour);
    if (i == shown.SelectedTable())
        shown.ShowTable(calibration, i);
    if (fit)
        chart_->Fit();
}

// Because a redraw can target either view, the drag target is set again to the active view's
// selected table afterwards.
void TCalibViewForm::DrawTable(int view, int i) {
    DrawTableNow(view, i, true);
    chart_->SetDragTarget(activeView_, ActiveView().SelectedTable());
}

// Starts from an empty view. A transfer calibration has only table 1; otherwise tables go from
// TableCount down to 1. The vertical axis title names a percentage for ordinary tables and the
// same quantity as the horizontal axis for a transfer.
void TCalibViewForm::DrawAll(int view) {
    chart_->ClearView(view);
    TCalibration& calibration = calibrations_[static_cast<size_t>(view)];
    if (calibration.IsTransfer()) {
        DrawTableNow(view, 1, false);
    } else {
        for (int i = TCalibration::TableCount; i >= 1; --i)
            DrawTableNow(view, i, false);
    }
    View(view).ShowTable(calibration, View(view).SelectedTable());
    chart_->SetTitles(common::Msg(common::MessageTable::T3, 2, cfg_.Language),
                      common::T1(83, cfg_.Language) + ", 1",
                      calibration.IsTransfer() ? common::T1(83, cfg_.Language) + ", 1"
                                               : common::T1(88, cfg_.Language) + ", %");
    chart_->SetDragTarget(activeView_, ActiveView().SelectedTable());
    chart_->Fit();
}

// Temperature dependence and checksum are recomputed before being read. The description is looked
// up in the store by checksum, so any edit that changes the checksum also changes the text shown.
// Tab captions follow because they show the checksum too.
void TCalibViewForm::RefreshSummary() {
    TCalibration& calibration = Current();
    const int l = cfg_.Language;
    calibration.CheckTempDependence();
    calibration.CalcCheckSum();
    dependence_->setText(common::T1(calibration.TempDependent() ? 215 : 128, l));
    checksum_->setText(QString::number(calibration.CheckSum()));
    const QString description = QString::fromStdString(store_.TableDescription(calibration.CheckSum()));
    memo_->setPlainText(description);
    UpdateTabCaptions();
}

// Both tabs are always updated, even in one-calibration mode. An empty calibration gets a
// translated word plus its number; otherwise, for example, view 0 with checksum 4711 reads
// "CS1=4711". The tooltip is prefixed with the view's name only when two calibrations are shown.
void TCalibViewForm::UpdateTabCaptions() {
    const int l = cfg_.Language;
    for (int view = 0; view < 2; ++view) {
        const TCalibration& calibration = calibrations_[static_cast<size_t>(view)];
        const bool empty = calibration.CheckSum() == TCalibration::EmptyCheckSum;
        viewTabs_->setTabText(view,
                              empty ? common::T1(199, l) + QStringLiteral(" %1").arg(view + 1)
                                    : QStringLiteral("CS%1=%2").arg(view + 1).arg(calibration.CheckSum()));
        const QString description = QString::fromStdString(store_.TableDescription(calibration.CheckSum()));
        viewTabs_->setTabToolTip(
            view, cfg_.TwoCalibrations
                      ? common::T1(199, l) + QStringLiteral(" %1: ").arg(view + 1) + description
                      : description);
    }
}

// Only "CheckSum" selects the checksum text; any other name returns the temperature dependence
// text.
QString TCalibViewForm::SummaryText(const char* name) const {
    if (QString(name) == "CheckSum")
        return checksum_->text();
    return dependence_->text();
}

// Only the active view's grid becomes editable, but the temperature fields of both views follow
// the mode. Tool windows are updated only if they have been created.
void TCalibViewForm::SetEditMode(bool on) {
    editMode_ = on;
    ASimpleViewMode->setChecked(!on);
    AChangeModeEnable->setChecked(on);
    AApply->setEnabled(on);
    for (TCalibView* view : views_)
        view->SetEditable(on && view == &ActiveView());
    for (TCalibView* view : views_)
        view->Temperature->setReadOnly(!on);
    if (shift_)
        shift_->SetEditMode(on);
    if (trans_)
        trans_->SetEditMode(on);
}

void TCalibViewForm::Apply() {
    Guard([&] {
        TCalibView& view = ActiveView();
        TCalibration& calibration = Current();
        const bool transfer = view.Transfer->isChecked();
        const int selected = transfer ? 1 : view.SelectedTable();
        // Everything is read and checked before the calibration changes.
        int kelvin = calibration.TableTemperature(selected);
        if (!transfer) {
            // The temperature is rounded to whole degrees Celsius, written back, and then
            // converted with CelsiusOffset; Code checks that the result is in range.
            const double celsius = std::round(ReadNumber(view.Temperature));
            view.Temperature->setText(QString::number(celsius));
            kelvin = Code(celsius + TCalibration::CelsiusOffset, 0, cfg_.Language);
        }
        std::vector<std::pair<double, double>> rows;
        // Reading stops at the first empty K cell. The value cell beside it is not checked for
        // emptiness. Each cell is normalised and written back, so the grid shows what was parsed.
        for (int row = 1; row <= TCalibration::PointMax; ++row) {
            std::string k = view.Cell(row, 0).trimmed().toStdString();
            if (k.empty())
                break;
            common::NormalizeDecimal(k);
            view.SetCell(row, 0, QString::fromStdString(k));
            std::string value = view.Cell(row, 1).trimmed().toStdString();
            common::NormalizeDecimal(value);
            view.SetCell(row, 1, QString::fromStdString(value));
            rows.emplace_back(platform::StrToFloat(k), platform::StrToFloat(value));
        }
        // A transfer needs at least two rows.
        if (transfer && rows.size() < 2)
            throw platform::RangeError(BrennicText(TBrennicText::TransferTooShort, cfg_.Language));
        double largest = 0;
        for (const auto& row : rows)
            largest = std::max(largest, row.first);
        // When the largest K is above 13, the scale is 100; otherwise it is 5000. For example,
        // with 2.5 as the largest K, 2.5 becomes code 12500, and with 20 it becomes 2000. Values
        // are always scaled by 100 except in a transfer, where they share the K scale.
        const double scale = largest > 13 ? 100.0 : 5000.0;
        std::vector<std::pair<int32_t, int32_t>> codes;
        for (size_t r = 0; r < rows.size(); ++r)
            codes.emplace_back(
                Code(rows[r].first * scale, static_cast<int>(r + 1), cfg_.Language),
                Code(rows[r].second * (transfer ? scale : 100.0), static_cast<int>(r + 1), cfg_.Language));

        calibration.SetTransfer(transfer);
        int first = selected;
        int last = selected;
        if (transfer) {
            // In a transfer, the point count becomes exactly the number of rows read, and only one
            // table counts as read.
            calibration.SetPointCount(static_cast<int>(rows.size()));
            calibration.SetTablesRead(1);
        } else {
            calibration.SetTableTemperature(selected, kelvin);
            // With Identical checked, the rows go into tables 1 to TablesRead, or into all
            // TableCount tables while none has been read yet. TablesRead is checked here before
            // the default is applied below.
            if (view.Identical->isChecked()) {
                first = 1;
                last = calibration.TablesRead() > 0 ? calibration.TablesRead() : TCalibration::TableCount;
            }
            if (calibration.TablesRead() == 0)
                calibration.SetTablesRead(TCalibration::TableCount);
            if (calibration.PointCount() == 0)
                calibration.SetPointCount(TCalibration::PointMax);
        }
        // Only the first codes.size() points are overwritten; any later points keep their old
        // codes.
        for (int i = first; i <= last; ++i)
            for (size_t r = 0; r < codes.size(); ++r)
                calibration.SetPoint(i, static_cast<int>(r + 1), codes[r].first, codes[r].second);
        view.SetTransferMode(transfer, cfg_.Language);
        view.SelectTable(selected);
        calcBox_->SetTransferMode(transfer);
        RefreshSummary();
        DrawAll(activeView_);
    });
}

// index is 0-based and j is 1-based. Transfer calibrations are never dragged. The K scale follows
// what DetectScale returns, 5000 or 100, while w is always multiplied by 100; with the 5000 scale,
// k=1.2 and w=15.37 become 6000 and 1537.
void TCalibViewForm::DragPoint(int index, double k, double w, bool allTables) {
    TCalibration& calibration = Current();
    const int selected = ActiveView().SelectedTable();
    const int j = index + 1;
    if (j < 1 || j > TCalibration::PointMax || calibration.IsTransfer())
        return;
    const double scale = calibration.DetectScale(selected) ? 5000.0 : 100.0;
    const double x = std::nearbyint(k * scale);
    const double y = std::nearbyint(w * 100);
    if (!(x >= 0 && x <= kMaxCode && y >= 0 && y <= kMaxCode))
        return;  // the mouse left the range a table holds: the point waits at its last place
    const int first = allTables ? 1 : selected;
    const int last = allTables ? TCalibration::TableCount : selected;
    for (int i = first; i <= last; ++i)
        calibration.SetPoint(i, j, static_cast<int32_t>(x), static_cast<int32_t>(y));
    // Tables are redrawn without refitting the chart. Only the checksum and dependence fields are
    // updated here, not the description or the tab captions.
    for (int i = first; i <= last; ++i)
        DrawTableNow(activeView_, i, false);
    calibration.CheckTempDependence();
    calibration.CalcCheckSum();
    checksum_->setText(QString::number(calibration.CheckSum()));
    dependence_->setText(common::T1(calibration.TempDependent() ? 215 : 128, cfg_.Language));
}

// An empty list removes the line. Otherwise all PointMax points of the work table are taken from a
// scaled copy, as in DrawTableNow.
void TCalibViewForm::SetMiddleLineFromWork(int view, bool show) {
    if (!show) {
        chart_->SetMiddleLine(view, {});
        return;
    }
    TCalibration& calibration = calibrations_[static_cast<size_t>(view)];
    TCalibration scaled = calibration;
    scaled.DetectScale(TCalibration::WorkTable);
    std::vector<std::pair<double, double>> points;
    for (int j = 1; j <= TCalibration::PointMax; ++j)
        points.emplace_back(scaled.PointK(TCalibration::WorkTable, j),
                            scaled.PointValue(TCalibration::WorkTable, j));
    chart_->SetMiddleLine(view, points);
}

namespace {

/// Whether MoistureAt or KAt built the work table for t (t strictly between tables 1 and 4).
bool BuiltWorkTable(const TCalibration& calibration, double t) {
    // With table 1 at 283 and the last table at 313, t=293.15 gives true, while t=313 or t=0 gives
    // false.
    return t > 0 && !calibration.IsTransfer() && t > calibration.TableTemperature(1) &&
           t < calibration.TableTemperature(TCalibration::TableCount);
}

}  // namespace

// With the temperature box unchecked, t is 0, which the calculation receives as no temperature.
// The interpolation choice is stored on the calibration itself, so it stays set after this call.
// The middle line appears only with method two and when a work table was built for t.
void TCalibViewForm::CalculateMoisture() {
    Guard([&] {
        TCalibration& calibration = Current();
        const double t = calcBox_->UseTemperature->isChecked()
                             ? ReadNumber(calcBox_->Temperature) + TCalibration::CelsiusOffset
                             : 0;
        const double k = ReadNumber(calcBox_->K);
        calibration.InterpolateTables = calcBox_->MethodTwo();
        const double w = calibration.MoistureAt(ActiveView().SelectedTable(), t, k);
        calcBox_->W->setText(
            QString::fromStdString(common::FixedText(w, 5, calibration.IsTransfer() ? 4 : 3)));
        chart_->SetCalculatorPoints({{k, w}});
        SetMiddleLineFromWork(activeView_, calcBox_->MethodTwo() && BuiltWorkTable(calibration, t));
    });
}

// This mirrors CalculateMoisture: it reads W, computes K and writes it back, then marks the same
// point and updates the same middle line.
void TCalibViewForm::CalculateK() {
    Guard([&] {
        TCalibration& calibration = Current();
        const double t = calcBox_->UseTemperature->isChecked()
                             ? ReadNumber(calcBox_->Temperature) + TCalibration::CelsiusOffset
                             : 0;
        const double w = ReadNumber(calcBox_->W);
        calibration.InterpolateTables = calcBox_->MethodTwo();
        const double k = calibration.KAt(ActiveView().SelectedTable(), t, w);
        calcBox_->K->setText(QString::fromStdString(common::FixedText(k, 6, 5)));
        chart_->SetCalculatorPoints({{k, w}});
        SetMiddleLineFromWork(activeView_, calcBox_->MethodTwo() && BuiltWorkTable(calibration, t));
    });
}

// Turning the mode on draws the second view only if it holds a calibration. Turning it off clears
// that view from the chart and moves to view 0 through SelectViewTab, so the active view never
// stays on the hidden tab.
void TCalibViewForm::SetTwoCalibrations(bool on) {
    cfg_.TwoCalibrations = on;
    ADouble->setChecked(on);
    viewTabs_->setTabVisible(1, on);
    if (on) {
        if (Second().CheckSum() != TCalibration::EmptyCheckSum)
            DrawAll(1);
    } else {
        chart_->ClearView(1);
        viewTabs_->setCurrentIndex(0);
        SelectViewTab(0);
    }
    UpdateTabCaptions();
}

// Calling SetEditMode again moves grid editability to the newly active view. The calculator's
// transfer mode follows that view's calibration.
void TCalibViewForm::SelectViewTab(int index) {
    activeView_ = index;
    viewTabs_->setCurrentIndex(index);
    calcBox_->SetTransferMode(Current().IsTransfer());
    chart_->SetDragTarget(activeView_, ActiveView().SelectedTable());
    SetEditMode(editMode_);
    RefreshSummary();
}

}  // namespace zid::brennic
