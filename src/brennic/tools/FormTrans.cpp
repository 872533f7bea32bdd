/*
 * Puts a calibration-choosing group in a tool window that converts the current calibration through
 * the workbench's transfer calibration. Select loads a calibration into the transfer slot and adds
 * a memo note when it is not a transfer table. Apply runs only when SetEditMode has enabled it,
 * which needs edit mode and a loaded transfer. It converts the coefficients, refreshes the summary
 * and redraws.
 */
#include "brennic/tools/FormTrans.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "brennic/core/CalibrationTools.h"
#include "brennic/main/CalibViewForm.h"
#include "brennic/results/CalibrationGroup.h"
#include "common/TranslatedTexts.h"

namespace zid::brennic {

TFormTrans::TFormTrans(TCalibViewForm& form) : TToolWindow(form, "FormTrans") {
    auto* layout = new QVBoxLayout(this);
    group_ = new TCalibrationGroup(false, false, this);
    layout->addWidget(group_);
    connect(group_->Select, &QPushButton::clicked, this, [this] { Select(); });
    connect(group_->Apply, &QPushButton::clicked, this, [this] { Apply(); });
}

void TFormTrans::Select() {
    const int language = form_.Language();
    // The note is added only when Choose reports success and the loaded calibration is not a
    // transfer.
    if (group_->Choose(form_.Transfer(), form_.RememberedPath(), form_.Store(), language, true) &&
        !form_.Transfer().IsTransfer())
        group_->Memo->appendPlainText(
            QString::fromStdString(BrennicText(TBrennicText::NotTransfer, language)));
}

void TFormTrans::SetEditMode(bool on) {
    // The button's state is set only here, so it reflects the transfer as of the last call.
    group_->Apply->setEnabled(on && form_.Transfer().IsTransfer());
}

void TFormTrans::Apply() {
    Guard([&] {
        TransferCoefficients(form_.Current(), form_.Transfer(), form_.Language());
        // Each table keeps its own converted values: the summary is refreshed without writing
        // the grid (which shows one table) back into the tables.
        form_.RefreshSummary();
        form_.DrawAll(form_.ActiveViewIndex());
    });
}

void TFormTrans::ApplyLanguage(int language) {
    setWindowTitle(common::T1(214, language));
    group_->ApplyLanguage(language, common::T1(212, language));
}

}  // namespace zid::brennic
