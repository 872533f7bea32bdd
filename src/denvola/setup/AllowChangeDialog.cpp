#include "denvola/setup/AllowChangeDialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QShowEvent>

namespace zid::denvola {
namespace {

constexpr int kSave = 4;  // "Save"

}  // namespace

TAllowChangeDialog::TAllowChangeDialog(TQxManageMainForm& main, const char* name)
    : TManagerDialog(main, name) {}

QLayout* TAllowChangeDialog::BuildChangeRow(QWidget* parent) {
    allowChange_ = new QCheckBox(parent);
    allowChange_->setObjectName("AllowChange");
    Texts().Add(allowChange_, common::SuiteText::AllowChange);
    btnSave_ = new QPushButton(parent);
    btnSave_->setObjectName("BtnSave");
    btnSave_->setAutoDefault(false);
    Texts().Add(btnSave_, kSave);
    connect(allowChange_, &QCheckBox::toggled, this, [this](bool changing) { ChangeToggled(changing); });
    // Only the user's own untick gives up the edits; the meter's acknowledgement leaves the
    // written values standing until the meter reports them.
    connect(allowChange_, &QCheckBox::clicked, this, [this](bool changing) {
        if (!changing)
            ShowUnchanged();
    });
    connect(btnSave_, &QPushButton::clicked, this, [this] { Save(); });
    allowChange_->setEnabled(hasSettings_);
    auto* row = new QHBoxLayout;
    row->addWidget(allowChange_);
    row->addStretch();
    row->addWidget(btnSave_);
    ChangeToggled(false);
    return row;
}

void TAllowChangeDialog::SettingsArrived() {
    if (hasSettings_)
        return;
    hasSettings_ = true;
    allowChange_->setEnabled(true);
}

void TAllowChangeDialog::AddEditor(QWidget* editor) {
    editors_.push_back(editor);
    editor->setEnabled(Changing());
}

void TAllowChangeDialog::AddMarkedField(QWidget* field) {
    markedFields_.push_back(field);
}

bool TAllowChangeDialog::Changing() const {
    return allowChange_ != nullptr && allowChange_->isChecked();
}

void TAllowChangeDialog::EndChange() {
    allowChange_->setChecked(false);
}

void TAllowChangeDialog::ChangeToggled(bool changing) {
    // The meter's values arrive every half second; typing into a field they may overwrite would
    // be lost, so the fields open only while changing.
    for (QWidget* editor : editors_)
        editor->setEnabled(changing);
    btnSave_->setEnabled(changing);
}

void TAllowChangeDialog::showEvent(QShowEvent* event) {
    TManagerDialog::showEvent(event);
    if (event->spontaneous())
        return;
    allowChange_->setChecked(false);
    Opened();
    ShowUnchanged();
}

void TAllowChangeDialog::ShowUnchanged() {
    for (QWidget* field : markedFields_)
        MarkChanged(field, false);
    if (hasSettings_)
        ShowMeterValues();
}

}  // namespace zid::denvola
