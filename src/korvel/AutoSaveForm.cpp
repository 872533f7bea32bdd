/*
 * Builds the results log dialog in code: a period spin box, eight column check boxes with a
 * read-only preview of the CSV header, and a file name with a browse button and the resulting full
 * path. Each captioned widget is registered in texts_ with its message number, so ApplyLanguage
 * re-captions them all at once. Execute copies the parameters into the controls, runs the dialog
 * modally and copies them back only on OK. While the dialog is open, each check box toggle redraws
 * the header and each name edit redraws the path. logDirectory_ carries the directory from
 * ShowParams through Browse to TakeParams.
 */
#include "korvel/AutoSaveForm.h"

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
#include <optional>

#include "korvel/ResultsLog.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "widgets/FieldText.h"

namespace zid::korvel {
namespace {

constexpr int kOpen = 3;                 // "Open"
constexpr int kTemperature = 92;         // "Temperature"
constexpr int kDecelerationRate = 83;    // "Deceleration rate"
constexpr int kMoisture = 88;            // "Moisture"
constexpr int kRecordControl = 147;      // "Record control"
constexpr int kPeriod = 149;             // "Period"
constexpr int kRecordContent = 150;      // "Record content"
constexpr int kIndex = 151;              // "Index"
constexpr int kDate = 152;               // "Date"
constexpr int kTime = 153;               // "Time"
constexpr int kRelativeTime = 154;       // "Relative time"
constexpr int kResonantFrequency = 155;  // "Resonant frequency"
constexpr int kFileGroup = 156;          // "File for storing results"
constexpr int kAutoRecord = 164;         // "AutoRecord"
constexpr int kHeaderContent = 165;      // "Header content in result file csv"
constexpr int kPathToSave = 166;         // "Path to save"
constexpr int kSeconds = 168;            // "sec"

QString FromStd(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

TAutoSaveForm::TAutoSaveForm(platform::Dialogs& dialogs, QWidget* owner)
    : QDialog(owner, Qt::Tool), Clock(LocalTimeNow), dialogs_(dialogs) {
    setObjectName("AutoSaveForm");
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName("Buttons");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(BuildControlGroup());
    layout->addWidget(BuildContentGroup());
    layout->addWidget(BuildFileGroup());
    layout->addWidget(buttons);
    texts_.AddTitle(this, kAutoRecord);
    // Captions start in language 0 until the owner calls ApplyLanguage with another.
    ApplyLanguage(0);
}

QWidget* TAutoSaveForm::BuildControlGroup() {
    auto* group = new QGroupBox(this);
    texts_.Add(group, kRecordControl);
    periodEdit_ = new QSpinBox(group);
    periodEdit_->setObjectName("IntrvEdit");
    // A stored period outside 1..7200 seconds is clamped by the spin box when ShowParams sets it.
    periodEdit_->setRange(kMinPeriod, kMaxPeriod);
    auto* periodLabel = new QLabel(group);
    // The buddy lets the label's shortcut, if its caption has one, move focus to the spin box.
    periodLabel->setBuddy(periodEdit_);
    texts_.Add(periodLabel, kPeriod);
    auto* unitLabel = new QLabel(group);
    texts_.Add(unitLabel, kSeconds);

    auto* row = new QHBoxLayout(group);
    row->addWidget(periodLabel);
    row->addWidget(periodEdit_);
    row->addWidget(unitLabel);
    row->addStretch();
    return group;
}

QCheckBox* TAutoSaveForm::AddColumnBox(const char* name, int entry) {
    // The box is created on the dialog and moves into the group when the group's grid layout adds
    // it.
    auto* box = new QCheckBox(this);
    box->setObjectName(name);
    texts_.Add(box, entry);
    // Every toggle rebuilds the header preview from the current boxes.
    connect(box, &QCheckBox::toggled, this, [this] { UpdateHeader(); });
    return box;
}

QWidget* TAutoSaveForm::BuildContentGroup() {
    auto* group = new QGroupBox(this);
    texts_.Add(group, kRecordContent);
    numberBox_ = AddColumnBox("NumberBox", kIndex);
    dateBox_ = AddColumnBox("DateBox", kDate);
    timeBox_ = AddColumnBox("TimeBox", kTime);
    relativeTimeBox_ = AddColumnBox("RelativeTimeBox", kRelativeTime);
    temperatureBox_ = AddColumnBox("TemperatureBox", kTemperature);
    freqBox_ = AddColumnBox("FreqBox", kResonantFrequency);
    koefBox_ = AddColumnBox("KoefBox", kDecelerationRate);
    moistureBox_ = AddColumnBox("MoistureBox", kMoisture);
    headerEdit_ = new QLineEdit(group);
    headerEdit_->setObjectName("Header");
    widgets::MakeReadOnly(headerEdit_);
    auto* headerLabel = new QLabel(group);
    headerLabel->setBuddy(headerEdit_);
    texts_.Add(headerLabel, kHeaderContent);

    // Two columns in record order: the first four down the left, the rest down the right.
    auto* grid = new QGridLayout(group);
    QCheckBox* const order[] = {numberBox_,      dateBox_, timeBox_, relativeTimeBox_,
                                temperatureBox_, freqBox_, koefBox_, moistureBox_};
    // Each box goes to row i % 4, column i / 4; for example, i = 5, the frequency box, lands in
    // row 1 of the right column.
    for (int i = 0; i < 8; ++i)
        grid->addWidget(order[i], i % 4, i / 4);
    // The header label and preview span both columns below the boxes.
    grid->addWidget(headerLabel, 4, 0, 1, 2);
    grid->addWidget(headerEdit_, 5, 0, 1, 2);
    return group;
}

QWidget* TAutoSaveForm::BuildFileGroup() {
    auto* group = new QGroupBox(this);
    texts_.Add(group, kFileGroup);
    nameEdit_ = new QLineEdit(group);
    nameEdit_->setObjectName("NameEdit");
    // The button keeps its caption in every language, as the station always had it.
    browseButton_ = new QPushButton(group);
    texts_.Add(browseButton_, common::SuiteText::Browse);
    browseButton_->setObjectName("Button1");
    // The button is not auto-default, so it does not become the dialog's default button when it
    // has focus.
    browseButton_->setAutoDefault(false);
    auto* pathLabel = new QLabel(group);
    // The caption gets a colon after the translated text.
    texts_.Add(pathLabel, kPathToSave, ":");
    fileLabel_ = new QLabel(group);
    fileLabel_->setObjectName("Label5");
    fileLabel_->setWordWrap(true);
    // The path can be selected with the mouse and copied.
    fileLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    fileLabel_->setMinimumWidth(320);

    auto* grid = new QGridLayout(group);
    grid->addWidget(nameEdit_, 0, 0);
    grid->addWidget(browseButton_, 0, 1);
    grid->addWidget(pathLabel, 1, 0, 1, 2);
    grid->addWidget(fileLabel_, 2, 0, 1, 2);
    connect(nameEdit_, &QLineEdit::textChanged, this, [this] { UpdateFileLabel(); });
    connect(browseButton_, &QPushButton::clicked, this, [this] { Browse(); });
    return group;
}

bool TAutoSaveForm::Execute(common::TLogParams& params, std::string& logDirectory) {
    ShowParams(params, logDirectory);
    // On Cancel TakeParams is skipped, so params and logDirectory are left untouched.
    if (exec() != QDialog::Accepted)
        return false;
    TakeParams(params, logDirectory);
    // Accepting always switches logging on, whatever it was before.
    params.Enable = true;
    return true;
}

void TAutoSaveForm::ShowParams(const common::TLogParams& params, const std::string& logDirectory) {
    // This is set first because UpdateFileLabel below builds the path from it.
    logDirectory_ = logDirectory;
    periodEdit_->setValue(params.Period);
    numberBox_->setChecked(params.Number);
    dateBox_->setChecked(params.Date);
    timeBox_->setChecked(params.Time);
    relativeTimeBox_->setChecked(params.RelativeTime);
    temperatureBox_->setChecked(params.Temperature);
    freqBox_->setChecked(params.Freq);
    koefBox_->setChecked(params.Koef);
    moistureBox_->setChecked(params.Moisture);
    nameEdit_->setText(FromStd(params.FileName));
    // setChecked with an unchanged state emits no toggled signal, so the header is rebuilt here as
    // well.
    UpdateHeader();
    UpdateFileLabel();
}

common::TLogParams TAutoSaveForm::ColumnFlags() const {
    // Only the eight column flags are set; the rest of flags keeps the defaults of TLogParams.
    common::TLogParams flags;
    flags.Number = numberBox_->isChecked();
    flags.Date = dateBox_->isChecked();
    flags.Time = timeBox_->isChecked();
    flags.RelativeTime = relativeTimeBox_->isChecked();
    flags.Temperature = temperatureBox_->isChecked();
    flags.Freq = freqBox_->isChecked();
    flags.Koef = koefBox_->isChecked();
    flags.Moisture = moistureBox_->isChecked();
    return flags;
}

void TAutoSaveForm::TakeParams(common::TLogParams& params, std::string& logDirectory) const {
    // Fields are copied one by one, so Enable and any other field of params that the dialog does
    // not show keep their values.
    const common::TLogParams flags = ColumnFlags();
    params.Period = periodEdit_->value();
    params.FileName = nameEdit_->text().toStdString();
    params.Number = flags.Number;
    params.Date = flags.Date;
    params.Time = flags.Time;
    params.RelativeTime = flags.RelativeTime;
    params.Temperature = flags.Temperature;
    params.Freq = flags.Freq;
    params.Koef = flags.Koef;
    params.Moisture = flags.Moisture;
    logDirectory = logDirectory_;
}

void TAutoSaveForm::UpdateHeader() {
    headerEdit_->setText(FromStd(LogHeaderLine(ColumnFlags())));
}

void TAutoSaveForm::UpdateFileLabel() {
    fileLabel_->setText(FromStd(LogFilePath(logDirectory_, nameEdit_->text().toStdString())));
}

void TAutoSaveForm::Browse() {
    // The proposed path joins logDirectory_ with a name built from Clock's time plus .csv.
    const std::string proposal = platform::JoinPath(logDirectory_, ResultsFileProposal(Clock()) + ".csv");
    const std::optional<std::string> chosen = dialogs_.OpenFile(
        common::MessageText(common::MessageTable::T1, kOpen, language_), proposal, "(*.csv)");
    if (!chosen)
        return;
    const std::filesystem::path path(*chosen);
    // For example, choosing /data/run.csv sets logDirectory_ to /data and the name field to run.
    logDirectory_ = path.parent_path().string();
    nameEdit_->setText(FromStd(path.stem().string()));
    // setText updates the label only if the name changed, so this call covers a new directory with
    // the same name.
    UpdateFileLabel();
}

void TAutoSaveForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Focus goes to the period after the base class has shown the dialog.
    periodEdit_->setFocus();
}

void TAutoSaveForm::ApplyLanguage(int language) {
    // The language is kept for the title of Browse's file dialog.
    language_ = language;
    texts_.Apply(language);
}

}  // namespace zid::korvel
