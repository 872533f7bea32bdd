/*
 * Builds the autosave dialog and moves a switch, a step in seconds and a folder between it and a
 * TAutoSaveParams record. ShowParams fills the widgets, and Execute shows them modally, writing
 * AutoSave, SaveStep and the folder back only on OK. The name field is read-only and shows an
 * example from meter1::DefaultConfigName at Clock's time. Browse changes the folder and the shown
 * name.
 */
#include "denvola/AutoSaveForm2.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <filesystem>

#include "denvola/ManagerSettings.h"
#include "meter1/ConfigFile.h"
#include "platform/Dialogs.h"
#include "widgets/FieldText.h"
#include "widgets/PeriodSwitchGroup.h"
#include "widgets/ResultsLogFile.h"

namespace zid::denvola {
namespace {

constexpr int kSaveTitle = 4;      // "Save"
constexpr int kAutoSave = 144;     // "AutoSave"
constexpr int kActivate = 148;     // "Activate"
constexpr int kPeriod = 149;       // "Period"
constexpr int kFileGroup = 156;    // "File for storing results"
constexpr int kPathToSave = 166;   // "Path to save"
constexpr int kSaveControl = 167;  // "Save control"
constexpr int kSeconds = 168;      // "sec"

}  // namespace

// The step spin box spans kMinStep..kMaxStep (5..7200 s). Texts are registered in texts_ as
// widgets are built and first applied by ApplyLanguage(0).
TAutoSaveForm2::TAutoSaveForm2(platform::Dialogs& dialogs, QWidget* owner)
    : QDialog(owner), Clock(widgets::LocalTimeNow), dialogs_(dialogs) {
    setObjectName("AutoSaveForm2");
    const auto built = widgets::BuildPeriodSwitchGroup(this, texts_, {kSaveControl, kPeriod, kSeconds},
                                                       "AutoSaveBox", "AutoSaveEdit", kMinStep, kMaxStep);
    QGroupBox* control = built.group;
    activeBox_ = built.active;
    stepEdit_ = built.period;
    texts_.Add(activeBox_, kActivate);

    auto* file = new QGroupBox(this);
    texts_.Add(file, kFileGroup);
    auto* pathLabel = new QLabel(file);
    texts_.Add(pathLabel, kPathToSave, ":");
    directoryLabel_ = new QLabel(file);
    directoryLabel_->setObjectName("Label5");
    directoryLabel_->setWordWrap(true);
    directoryLabel_->setMinimumWidth(320);
    nameEdit_ = new QLineEdit(file);
    nameEdit_->setObjectName("NameEdit");
    // Read-only because no name is returned: Execute copies back only the folder.
    widgets::MakeReadOnly(nameEdit_);
    browseButton_ = new QPushButton(file);
    texts_.Add(browseButton_, common::SuiteText::Browse);
    browseButton_->setObjectName("BrowsBtn");
    browseButton_->setAutoDefault(false);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(nameEdit_, 1);
    nameRow->addWidget(browseButton_);
    auto* column = new QVBoxLayout(file);
    column->addWidget(pathLabel);
    column->addWidget(directoryLabel_);
    column->addLayout(nameRow);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(browseButton_, &QPushButton::clicked, this, [this] { Browse(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(control);
    layout->addWidget(file);
    layout->addWidget(buttons);
    texts_.AddTitle(this, kAutoSave);
    ApplyLanguage(0);
}

// On Cancel neither argument is touched. A folder picked with Browse stays in workDir_ only until
// the next ShowParams replaces it.
bool TAutoSaveForm2::Execute(TAutoSaveParams& params, std::string& workDir) {
    ShowParams(params, workDir);
    if (exec() != QDialog::Accepted)
        return false;
    params.AutoSave = activeBox_->isChecked();
    params.SaveStep = stepEdit_->value();
    workDir = workDir_;
    return true;
}

void TAutoSaveForm2::ShowParams(const TAutoSaveParams& params, const std::string& workDir) {
    workDir_ = workDir;
    activeBox_->setChecked(params.AutoSave);
    // QSpinBox brings a stored SaveStep outside 5..7200 into that range.
    stepEdit_->setValue(params.SaveStep);
    directoryLabel_->setText(QString::fromStdString(workDir));
    // The example name is recomputed from Clock's time on every ShowParams.
    nameEdit_->setText(QString::fromStdString(meter1::DefaultConfigName(Clock())));
}

// Opens in workDir_ with a *.cfg filter. If no file is returned, the folder and name stay as they
// were.
void TAutoSaveForm2::Browse() {
    const std::optional<std::string> file =
        dialogs_.OpenFile(common::T1(kSaveTitle, language_).toStdString(), workDir_, "(*.cfg)");
    if (!file)
        return;
    const std::filesystem::path path(*file);
    // Only the folder counts: autosave names keep their date and time.
    workDir_ = path.parent_path().string();
    directoryLabel_->setText(QString::fromStdString(workDir_));
    nameEdit_->setText(QString::fromStdString(path.stem().string()));
}

void TAutoSaveForm2::ApplyLanguage(int language) {
    // language_ is kept for the title of Browse's file dialog.
    language_ = language;
    texts_.Apply(language);
}

}  // namespace zid::denvola
