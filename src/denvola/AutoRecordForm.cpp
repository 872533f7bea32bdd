/*
 * Builds the results-log dialog and moves values between it and a TAutoSaveParams record.
 * ShowParams fills the widgets and a private copy, shown_, from the record. Execute points params_
 * at the caller's record only while the modal exec runs, so each column check box writes its flag
 * to shown_ (for the header preview) and straight into the caller's record. Only on OK are the
 * switch, period, trimmed file name and folder copied back. Browse changes the folder held in
 * workDir_ and the name, and ApplyLanguage re-texts every widget registered in texts_.
 */
#include "denvola/AutoRecordForm.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <filesystem>

#include "denvola/ManagerLog.h"
#include "platform/Dialogs.h"
#include "platform/LocaleFormats.h"
#include "widgets/FieldText.h"
#include "widgets/PeriodSwitchGroup.h"
#include "widgets/ResultsLogFile.h"

namespace zid::denvola {
namespace {

// Message entry numbers, either registered with texts_ or looked up through T1.
constexpr int kSaveTitle = 4;        // "Save"
constexpr int kDeceleration = 83;    // "Deceleration rate"
constexpr int kMoisture = 88;        // "Moisture"
constexpr int kTemperature = 92;     // "Temperature"
constexpr int kRecordControl = 147;  // "Record control"
constexpr int kPeriod = 149;         // "Period"
constexpr int kRecordContent = 150;  // "Record content"
constexpr int kIndex = 151;          // "Index"
constexpr int kDate = 152;           // "Date"
constexpr int kTime = 153;           // "Time"
constexpr int kRelativeTime = 154;   // "Relative time"
constexpr int kResonance = 155;      // "Resonant frequency"
constexpr int kFileGroup = 156;      // "File for storing results"
constexpr int kAutoRecord = 164;     // "AutoRecord"
constexpr int kHeaderContent = 165;  // "Header content in result file csv"
constexpr int kPathToSave = 166;     // "Path to save"
constexpr int kSeconds = 168;        // "sec"

// The platform's short date, a space, then its long time; ResultsFileProposal turns this into a
// proposed file name.
std::string DateTime(const std::tm& now) {
    return platform::FormatShortDate(now) + " " + platform::FormatLongTime(now);
}

}  // namespace

// Every translatable text is registered in texts_ while the widgets are built; the final
// ApplyLanguage(0) then gives them all their first text.
TAutoRecordForm::TAutoRecordForm(platform::Dialogs& dialogs, QWidget* owner)
    : QDialog(owner), Clock(widgets::LocalTimeNow), dialogs_(dialogs) {
    setObjectName("AutoRecordForm");
    // The period spin box spans kMinPeriod..kMaxPeriod (1..7200 s). A stored RecordStep outside
    // that range is brought into it by QSpinBox when ShowParams sets it.
    const auto built = widgets::BuildPeriodSwitchGroup(this, texts_, {kRecordControl, kPeriod, kSeconds},
                                                       "AutoRecordBox", "IntrvEdit", kMinPeriod, kMaxPeriod);
    QGroupBox* control = built.group;
    activeBox_ = built.active;
    periodEdit_ = built.period;
    // The station's switch reads "Включить" in Russian; here it follows the language like there.
    texts_.Add(activeBox_, common::SuiteText::Enable);

    auto* content = new QGroupBox(this);
    texts_.Add(content, kRecordContent);
    auto* grid = new QGridLayout(content);
    const std::pair<QCheckBox*, int> boxes[] = {
        {ColumnBox("NumberBox", kIndex, &TAutoSaveParams::Number, content), 0},
        {ColumnBox("DateBox", kDate, &TAutoSaveParams::Date, content), 1},
        {ColumnBox("TimeBox", kTime, &TAutoSaveParams::Time, content), 2},
        {ColumnBox("RelativeTimeBox", kRelativeTime, &TAutoSaveParams::RelativeTime, content), 3},
        {ColumnBox("TemperatureBox", kTemperature, &TAutoSaveParams::Temperature, content), 4},
        {ColumnBox("FreqBox", kResonance, &TAutoSaveParams::Freq, content), 5},
        {ColumnBox("KoefBox", kDeceleration, &TAutoSaveParams::Koef, content), 6},
        {ColumnBox("MoistureBox", kMoisture, &TAutoSaveParams::Moisture, content), 7}};
    // index % 4 is the row and index / 4 the column. Slots 0..3 fill column 0 and slots 4..7 fill
    // column 1, so TemperatureBox (4) lands at row 0, column 1. Rows 4 and 5 then hold the header
    // label and preview across both columns.
    for (const auto& [box, index] : boxes)
        grid->addWidget(box, index % 4, index / 4);
    auto* headerLabel = new QLabel(content);
    texts_.Add(headerLabel, kHeaderContent, ":");
    headerEdit_ = new QLineEdit(content);
    headerEdit_->setObjectName("Header");
    // The header line is only a preview computed from the flags, so it cannot be edited.
    widgets::MakeReadOnly(headerEdit_);
    grid->addWidget(headerLabel, 4, 0, 1, 2);
    grid->addWidget(headerEdit_, 5, 0, 1, 2);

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
    // A log without a name would be a hidden ".csv" in the folder.
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    // The OK state follows every textChanged, including the one caused by ShowParams setting the
    // proposed name.
    connect(nameEdit_, &QLineEdit::textChanged, ok,
            [ok](const QString& name) { ok->setEnabled(!name.trimmed().isEmpty()); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(control);
    layout->addWidget(content);
    layout->addWidget(file);
    layout->addWidget(buttons);
    texts_.AddTitle(this, kAutoRecord);
    ApplyLanguage(0);
}

// columns_ lets ShowParams set each box from its flag member pointer. The toggled handler always
// updates shown_, but writes the caller's record only while params_ is set (during Execute's
// exec). It then rebuilds the preview.
QCheckBox* TAutoRecordForm::ColumnBox(const char* name, int entry, bool TAutoSaveParams::*flag,
                                      QWidget* parent) {
    auto* box = new QCheckBox(parent);
    box->setObjectName(name);
    texts_.Add(box, entry);
    columns_.emplace_back(box, flag);
    connect(box, &QCheckBox::toggled, this, [this, flag](bool on) {
        shown_.*flag = on;
        if (params_ != nullptr)
            params_->*flag = on;
        UpdateHeader();
    });
    return box;
}

// ShowParams runs with params_ null, and params_ is reset right after exec. This way, check boxes
// toggled outside the dialog's run never reach the caller's record.
bool TAutoRecordForm::Execute(TAutoSaveParams& params, std::string& workDir) {
    ShowParams(params, workDir);
    params_ = &params;
    const bool accepted = exec() == QDialog::Accepted;
    params_ = nullptr;
    if (!accepted)
        return false;
    // Column flags are not copied here; they were already written as each box toggled.
    params.AutoRecord = activeBox_->isChecked();
    params.RecordStep = periodEdit_->value();
    // Trimmed to match the OK button's rule, which only enables it for a name with non-blank text.
    params.FileName = nameEdit_->text().trimmed().toStdString();
    workDir = workDir_;
    return true;
}

void TAutoRecordForm::ShowParams(const TAutoSaveParams& params, const std::string& workDir) {
    // setChecked emits toggled only for boxes whose state changes. With params_ cleared and shown_
    // already assigned, those handlers write matching values into shown_ alone.
    params_ = nullptr;
    shown_ = params;
    workDir_ = workDir;
    periodEdit_->setValue(params.RecordStep);
    for (const auto& [box, flag] : columns_)
        box->setChecked(params.*flag);
    directoryLabel_->setText(QString::fromStdString(workDir));
    // A fresh proposal from Clock's time each time the dialog is shown.
    nameEdit_->setText(QString::fromStdString(widgets::ResultsFileProposal(DateTime(Clock()))));
    // Called explicitly because, when no box changed state, no toggled handler updated the
    // preview.
    UpdateHeader();
}

void TAutoRecordForm::UpdateHeader() {
    headerEdit_->setText(QString::fromStdString(ManagerLogHeader(shown_)));
}

// Proposes the current-time name plus ".csv" inside workDir_. For a chosen "/data/run.csv",
// workDir_ becomes "/data" and the name "run". A cancelled file dialog (no value) changes nothing,
// and the new folder reaches the caller only through Execute on OK.
void TAutoRecordForm::Browse() {
    const std::string proposal = widgets::ResultsFileProposal(DateTime(Clock())) + ".csv";
    const std::optional<std::string> file = dialogs_.OpenFile(common::T1(kSaveTitle, language_).toStdString(),
                                                              workDir_ + "/" + proposal, "(*.csv)");
    if (!file)
        return;
    const std::filesystem::path path(*file);
    workDir_ = path.parent_path().string();
    directoryLabel_->setText(QString::fromStdString(workDir_));
    nameEdit_->setText(QString::fromStdString(path.stem().string()));
}

// language_ is kept for the title of Browse's file dialog.
void TAutoRecordForm::ApplyLanguage(int language) {
    language_ = language;
    texts_.Apply(language);
}

}  // namespace zid::denvola
