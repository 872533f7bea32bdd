/*
 * Shows the autosave settings as a modal dialog: a switch with a period spin box made by the
 * shared period-switch builder, and a file group with the working directory and an example file
 * name. Execute fills the widgets from the parameters through ShowParams and runs the modal loop.
 * It copies the switch and the period back through TakeParams only when the user accepts. The
 * example name comes from AutoSaveFilePath for the directory and the time that Clock returns, so a
 * replaced Clock gives a fixed name.
 */
#include "korvel/AutoSaveSetForm.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>
#include <filesystem>

#include "korvel/ResultsLog.h"
#include "widgets/FieldText.h"
#include "widgets/PeriodSwitchGroup.h"

namespace zid::korvel {
namespace {

constexpr int kAutoSave = 144;     // "AutoSave"
constexpr int kActivate = 148;     // "Activate"
constexpr int kPeriod = 149;       // "Period"
constexpr int kFileGroup = 156;    // "File for storing results"
constexpr int kPathToSave = 166;   // "Path to save"
constexpr int kSaveControl = 167;  // "Save control"
constexpr int kSeconds = 168;      // "sec"

}  // namespace

// Clock starts as LocalTimeNow, and ShowParams calls it on every showing, so a replacement set
// after construction takes effect.
TAutoSaveSetForm::TAutoSaveSetForm(QWidget* owner) : QDialog(owner), Clock(LocalTimeNow) {
    setObjectName("AutoSaveSetForm");
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName("Buttons");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(BuildControlGroup());
    layout->addWidget(BuildFileGroup());
    layout->addWidget(buttons);
    texts_.AddTitle(this, kAutoSave);
    // This comes after both groups and the title are registered in texts_, so Apply reaches all of
    // them; the dialog stays in language 0 until ApplyLanguage is called again.
    ApplyLanguage(0);
}

QWidget* TAutoSaveSetForm::BuildControlGroup() {
    const auto built = widgets::BuildPeriodSwitchGroup(this, texts_, {kSaveControl, kPeriod, kSeconds},
                                                       "AutoSaveBox", "AutoSaveEdit", kMinStep, kMaxStep);
    activeBox_ = built.active;
    stepEdit_ = built.period;
    texts_.Add(activeBox_, kActivate);
    return built.group;
}

QWidget* TAutoSaveSetForm::BuildFileGroup() {
    auto* group = new QGroupBox(this);
    texts_.Add(group, kFileGroup);
    auto* pathLabel = new QLabel(group);
    texts_.Add(pathLabel, kPathToSave, ":");
    directoryLabel_ = new QLabel(group);
    directoryLabel_->setObjectName("Label5");
    directoryLabel_->setWordWrap(true);
    // The user can select and copy the directory but cannot edit it.
    directoryLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    directoryLabel_->setMinimumWidth(320);
    exampleEdit_ = new QLineEdit(group);
    exampleEdit_->setObjectName("NameEdit");
    widgets::MakeReadOnly(exampleEdit_);

    auto* column = new QVBoxLayout(group);
    column->addWidget(pathLabel);
    column->addWidget(directoryLabel_);
    column->addWidget(exampleEdit_);
    return group;
}

bool TAutoSaveSetForm::Execute(common::TLogParams& params, const std::string& workDir) {
    ShowParams(params, workDir);
    if (exec() != QDialog::Accepted)
        return false;
    TakeParams(params);
    return true;
}

void TAutoSaveSetForm::ShowParams(const common::TLogParams& params, const std::string& workDir) {
    activeBox_->setChecked(params.AutoSave);
    stepEdit_->setValue(params.SaveStep);
    directoryLabel_->setText(QString::fromStdString(workDir));
    const std::filesystem::path example(AutoSaveFilePath(workDir, Clock()));
    // Only the file name is shown, because the directory is already in the label above.
    exampleEdit_->setText(QString::fromStdString(example.filename().string()));
}

void TAutoSaveSetForm::TakeParams(common::TLogParams& params) const {
    params.AutoSave = activeBox_->isChecked();
    params.SaveStep = stepEdit_->value();
}

void TAutoSaveSetForm::ApplyLanguage(int language) {
    texts_.Apply(language);
}

}  // namespace zid::korvel
