/*
 * Builds the shift tool window, which has one row for k and one for moisture, each with a button,
 * a delta field and two spin boxes that bound a range of table rows, plus one check box per table.
 * A click reads that row's delta and range and the ticked tables, and passes them to
 * ShiftCoefficients or ShiftMoisture on the current calibration. It then redraws the active view.
 * The buttons start disabled, and SetEditMode turns them on.
 */
#include "brennic/tools/FormShift.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "brennic/core/CalibrationTools.h"
#include "brennic/main/CalibView.h"
#include "brennic/main/CalibViewForm.h"
#include "common/TranslatedTexts.h"
#include "platform/LocaleFormats.h"

namespace zid::brennic {

namespace {

// "%1" takes the locale's decimal separator, so the text reads "0.00" or "0,00" and the initial
// delta matches the user's number format.
QString ZeroText() {
    return QStringLiteral("0%100").arg(QChar(platform::CurrentLocale().decimalSeparator));
}

}  // namespace

TFormShift::TFormShift(TCalibViewForm& form) : TToolWindow(form, "FormShift") {
    auto* layout = new QVBoxLayout(this);
    group_ = new QGroupBox(this);
    auto* grid = new QGridLayout(group_);
    // Fills one grid row. Its labels go to rowLabels_ at row*2+end, so indices 0 and 1 belong to
    // the k row and 2 and 3 to the moisture row; ApplyLanguage depends on this order.
    auto addRow = [&](int row, QPushButton*& button, QLineEdit*& delta, std::array<QSpinBox*, 2>& rows) {
        button = new QPushButton(group_);
        delta = new QLineEdit(ZeroText(), group_);
        delta->setMaximumWidth(80);
        grid->addWidget(button, row, 0);
        grid->addWidget(delta, row, 1);
        for (int end = 0; end < 2; ++end) {
            auto* label = new QLabel(group_);
            rowLabels_[static_cast<size_t>(row * 2 + end)] = label;
            rows[static_cast<size_t>(end)] = new QSpinBox(group_);
            // The bounds span the 15 points of a table, and the defaults 1 and 15 cover the whole
            // table.
            rows[static_cast<size_t>(end)]->setRange(1, 15);
            rows[static_cast<size_t>(end)]->setValue(end == 0 ? 1 : 15);
            grid->addWidget(label, row, 2 + end * 2);
            grid->addWidget(rows[static_cast<size_t>(end)], row, 3 + end * 2);
        }
    };
    addRow(0, ChangeK, DeltaK, KRows);
    addRow(1, ChangeW, DeltaW, WRows);
    ChangeK->setObjectName("ChangeK");
    ChangeW->setObjectName("ChangeW");
    layout->addWidget(group_);
    tablesGroup_ = new QGroupBox(this);
    auto* tables = new QHBoxLayout(tablesGroup_);
    // Every table starts ticked, so a shift changes all of them unless the user unticks some.
    for (size_t i = 0; i < Tables.size(); ++i) {
        Tables[i] = new QCheckBox(tablesGroup_);
        Tables[i]->setChecked(true);
        tables->addWidget(Tables[i]);
    }
    layout->addWidget(tablesGroup_);
    connect(ChangeK, &QPushButton::clicked, this, [this] { Shift(true); });
    connect(ChangeW, &QPushButton::clicked, this, [this] { Shift(false); });
    // The buttons stay off until the workbench turns edit mode on.
    SetEditMode(false);
}

void TFormShift::SetEditMode(bool on) {
    ChangeK->setEnabled(on);
    ChangeW->setEnabled(on);
}

void TFormShift::Shift(bool coefficient) {
    Guard([&] {
        // Runs inside Guard, so a throw from reading the delta or from the shift is reported
        // instead of escaping the click handler.
        const double delta = Read(coefficient ? DeltaK : DeltaW);
        const auto& rows = coefficient ? KRows : WRows;
        TTableChoice choice{};
        for (size_t i = 0; i < choice.size(); ++i)
            choice[i] = Tables[i]->isChecked();
        // The check boxes map one to one, by index, onto the table choice.
        auto& calibration = form_.Current();
        if (coefficient)
            ShiftCoefficients(calibration, choice, rows[0]->value(), rows[1]->value(), delta,
                              form_.Language());
        else
            ShiftMoisture(calibration, choice, rows[0]->value(), rows[1]->value(), delta, form_.Language());
        // Redraws after the change so the views show the shifted tables.
        form_.DrawAll(form_.ActiveViewIndex());
    });
}

void TFormShift::ApplyLanguage(int language) {
    using common::T1;
    setWindowTitle(T1(213, language));
    group_->setTitle(T1(213, language));
    ChangeK->setText(T1(225, language));
    ChangeW->setText(T1(226, language));
    for (size_t i = 0; i < rowLabels_.size(); ++i)
        rowLabels_[i]->setText(T1(i % 2 == 0 ? 227 : 228, language));
    tablesGroup_->setTitle(QString::fromStdString(BrennicText(TBrennicText::TablesToChange, language)));
    for (size_t i = 0; i < Tables.size(); ++i)
        Tables[i]->setText(T1(74 + static_cast<int>(i), language));
}

}  // namespace zid::brennic
