/*
 * Drives the loader window. Choosing a file stores it in the config and analyses it, and that
 * analysis decides whether Start is enabled. Start checks the ticked groups against the analysed
 * content and the open port before it creates a TCfgLoadRun. The run reports every confirmation,
 * failure or abort through RunChanged, which updates the gauge, the report and the controls, and
 * shows an error once when a load ends without the meter taking it. run_ outlives its load, so its
 * report stays until another file or another start replaces it.
 */
#include "denvola/loader/CfgLoadForm.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <filesystem>

#include "common/DescriptMenager.h"
#include "denvola/QxManageMainForm.h"
#include "denvola/loader/CfgLoadRun.h"
#include "meter2/ZidurivaComm2.h"
#include "platform/Errors.h"
#include "widgets/FieldText.h"

namespace zid::denvola {
namespace {

constexpr int kOpen = 3;  // "Open"
constexpr int kLoadCfg = 17;
using Text = common::SuiteText;

// Joins the lines with newlines for a plain-text box or an error message; an empty list gives an
// empty string.
QString Lines(const std::vector<std::string>& lines) {
    QStringList list;
    for (const std::string& line : lines)
        list << QString::fromStdString(line);
    return list.join('\n');
}

QCheckBox* Box(QWidget* parent, const char* name, bool ticked) {
    auto* box = new QCheckBox(parent);
    box->setObjectName(name);
    box->setChecked(ticked);
    return box;
}

}  // namespace

TCfgLoadForm::TCfgLoadForm(TQxManageMainForm& main) : TManagerDialog(main, "CfgLoadForm") {
    BuildWindow();
    ApplyLanguage(main.Config().Language);
}

TCfgLoadForm::~TCfgLoadForm() = default;

void TCfgLoadForm::BuildWindow() {
    auto& texts = Texts();
    auto* fileLabel = new QLabel(this);
    texts.Add(fileLabel, Text::CfgFilePath);
    FileNameEdit = new QLineEdit(this);
    FileNameEdit->setObjectName("FileNameEdit");
    widgets::MakeReadOnly(FileNameEdit);
    FileNameEdit->setMinimumWidth(360);
    BtnOpen = new QPushButton(this);
    BtnOpen->setObjectName("BtnOpen");
    BtnOpen->setAutoDefault(false);
    texts.Add(BtnOpen, kOpen);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(FileNameEdit, 1);
    fileRow->addWidget(BtnOpen);

    auto* description = new QGroupBox(this);
    texts.Add(description, Text::CfgDescription);
    InfoMem = new QPlainTextEdit(description);
    InfoMem->setObjectName("InfoMem");
    InfoMem->setReadOnly(true);
    InfoMem->setMinimumHeight(120);
    (new QVBoxLayout(description))->addWidget(InfoMem);

    auto* groups = new QGroupBox(this);
    groups->setObjectName("LoadGroup");
    texts.Add(groups, Text::CfgLoadGroups);
    // Main settings and tables start ticked; the three per-table groups start clear.
    BoxMain = Box(groups, "BoxMain", true);
    BoxCalibr = Box(groups, "BoxCalibr", true);
    BoxMsts = Box(groups, "BoxMsts", false);
    BoxCorr = Box(groups, "BoxCorr", false);
    BoxDens = Box(groups, "BoxDens", false);
    texts.Add(BoxMain, Text::CfgMainSettings);
    texts.Add(BoxCalibr, Text::CfgTables);
    texts.Add(BoxMsts, Text::CfgMoistureShifts);
    texts.Add(BoxCorr, Text::CfgCorrections);
    texts.Add(BoxDens, Text::CfgDensities);
    auto* boxes = new QVBoxLayout(groups);
    for (QCheckBox* box : {BoxMain, BoxCalibr, BoxMsts, BoxCorr, BoxDens})
        boxes->addWidget(box);

    StartBtn = new QPushButton(this);
    StartBtn->setObjectName("StartBtn");
    StartBtn->setAutoDefault(false);
    texts.Add(StartBtn, Text::CfgStart);
    AbortBtn = new QPushButton(this);
    AbortBtn->setObjectName("AbortBtn");
    AbortBtn->setAutoDefault(false);
    texts.Add(AbortBtn, Text::AbortButton);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(StartBtn);
    buttons->addWidget(AbortBtn);
    buttons->addStretch(1);
    auto* middle = new QHBoxLayout;
    middle->addWidget(groups, 1);
    middle->addLayout(buttons);

    auto* progress = new QGroupBox(this);
    texts.Add(progress, Text::CfgProgress);
    LoadProgress = new QProgressBar(progress);
    LoadProgress->setObjectName("LoadProgress");
    LoadProgress->setRange(0, 100);
    LoadProgress->setValue(0);
    ReportMem = new QPlainTextEdit(progress);
    ReportMem->setObjectName("ReportMem");
    ReportMem->setReadOnly(true);
    ReportMem->setMinimumHeight(80);
    auto* progressColumn = new QVBoxLayout(progress);
    progressColumn->addWidget(LoadProgress);
    progressColumn->addWidget(ReportMem);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fileLabel);
    layout->addLayout(fileRow);
    layout->addWidget(description, 1);
    layout->addLayout(middle);
    layout->addWidget(progress);
    texts.AddTitle(this, kLoadCfg);

    connect(BtnOpen, &QPushButton::clicked, this, [this] { OpenExecute(); });
    connect(StartBtn, &QPushButton::clicked, this, [this] { StartExecute(); });
    connect(AbortBtn, &QPushButton::clicked, this, [this] { AbortExecute(); });
    // No file has been analysed yet and no run exists, so only Open and the group boxes start
    // enabled: Start needs a Loadable result and Abort needs a running load.
    EnableControls();
}

bool TCfgLoadForm::Loading() const {
    // A run that has finished, failed or been aborted stays in run_ for its report but no longer
    // counts as loading.
    return run_ && run_->State() == TCfgLoadRun::TState::Loading;
}

void TCfgLoadForm::showEvent(QShowEvent* event) {
    TManagerDialog::showEvent(event);
    // The file may have changed since the last look; a running load keeps what it loads.
    if (!Loading())
        Analyse(Main().Config().CurCfgFileToLoad);
}

void TCfgLoadForm::hideEvent(QHideEvent* event) {
    // Closing the window ends its load; a window hidden with a minimised main window does not.
    if (!event->spontaneous())
        AbortExecute();
    TManagerDialog::hideEvent(event);
}

void TCfgLoadForm::OpenExecute() {
    // Open is disabled while loading, but the method is public, so it checks again.
    if (Loading())
        return;
    const auto suite = [this](Text entry) { return common::SuiteMessage(entry, Language()); };
    // Three filter entries, each with its translated name: *.cfg, *.daz, then both; the dialog
    // starts in CfgDir.
    const std::string filter = suite(Text::ConfigurationFiles) + " (*.cfg);;" + suite(Text::SpectrumFiles) +
                               " (*.daz);;" + suite(Text::AllFiles) + " (*.cfg *.daz)";
    TQxMngrCfg& cfg = Main().Config();
    const std::optional<std::string> file =
        Main().Context().Dialogs.OpenFile(common::T1(kOpen, Language()).toStdString(), cfg.CfgDir, filter);
    if (!file)
        return;
    // The chosen folder becomes the next starting folder, and the file becomes the one showEvent
    // analyses again.
    cfg.CfgDir = std::filesystem::path(*file).parent_path().string();
    cfg.CurCfgFileToLoad = *file;
    // Dropping the previous run lets Analyse reset the gauge to 0; that run's queued callbacks
    // hold only weak pointers and do nothing after this.
    run_.reset();
    Analyse(*file);
}

void TCfgLoadForm::Analyse(const std::string& fileName) {
    // The describe callback captures the descriptions by reference and is used only during this
    // AnalyseCfgFile call.
    common::TDescriptMenager& descriptions = Main().Descriptions();
    analysis_ = AnalyseCfgFile(
        fileName, [&descriptions](uint16_t checksum) { return descriptions.TableDescription(checksum); },
        Language());
    FileNameEdit->setText(QString::fromStdString(fileName));
    ShowAnalysis();
    // A surviving run keeps its gauge, so analysing again on show does not hide the last load's
    // progress.
    if (!run_)
        LoadProgress->setValue(0);
    EnableControls();
}

// Returns the first reason found, in this order: a non-loadable analysis (with its own lines), no
// group ticked, registers missing from the file, then a closed port.
std::string TCfgLoadForm::StartRefusal() {
    const int language = Language();
    if (analysis_.Result != TCfgAnalysis::Loadable)
        return Lines(AnalysisLines(analysis_, language)).toStdString();
    const bool tables = BoxCalibr->isChecked();
    const bool perTable[] = {BoxMsts->isChecked(), BoxCorr->isChecked(), BoxDens->isChecked()};
    if (!BoxMain->isChecked() && !tables && !perTable[0] && !perTable[1] && !perTable[2])
        return common::SuiteMessage(Text::CfgNoGroup, language);
    // Registers the file does not give would be written as zeros.
    const calib::TConfigImage2& content = analysis_.Content;
    const int count = content.Tables.Count;
    const int firsts[] = {meter2::reg::MoistureShift(1), meter2::reg::KCorrection(1),
                          meter2::reg::TableDensity(1)};
    // Main settings count only when ticked, and then need every register from kLoadMainFirst to
    // kLoadMainLast.
    bool complete = !BoxMain->isChecked() || content.Holds(meter2::kLoadMainFirst, meter2::kLoadMainLast);
    // Each ticked per-table group needs one register per table, starting at that group's first
    // register; for example, with 3 tables and a first register F it checks F to F+2. A file with
    // no tables needs none.
    for (int i = 0; i < 3; ++i)
        complete =
            complete && (!perTable[i] || count == 0 || content.Holds(firsts[i], firsts[i] + count - 1));
    if (!complete)
        return common::SuiteMessage(Text::InFilePrefix, language) + analysis_.FileName +
               common::SuiteMessage(Text::FileIncompleteRegisters, language);
    // The port is checked last, so problems in the file are reported even while the port is
    // closed.
    if (!Comm().IsOpen())
        return common::SuiteMessage(Text::JobPortClosed, language);
    return {};
}

void TCfgLoadForm::StartExecute() {
    if (Loading())
        return;
    if (const std::string refusal = StartRefusal(); !refusal.empty()) {
        ShowError(common::FormatText(common::SuiteMessage(Text::CfgStartRefused, Language()), {refusal}));
        return;
    }
    meter2::TLoadGroups groups;
    groups.Main = BoxMain->isChecked();
    groups.Tables = BoxCalibr->isChecked();
    groups.MoistureShifts = BoxMsts->isChecked();
    groups.Corrections = BoxCorr->isChecked();
    groups.Densities = BoxDens->isChecked();
    // The old run is dropped before the new one is built, so its late answers cannot reach
    // RunChanged; clearing reported_ lets the new run's end be announced once.
    run_.reset();
    reported_ = false;
    LoadProgress->setValue(0);
    // When RunSave returns false nothing more happens here; the run's constructor clears the queue
    // and throws if a step cannot be queued.
    if (!RunSave([&] {
            run_ = std::make_unique<TCfgLoadRun>(Comm(), analysis_.Content, groups, [this] { RunChanged(); });
        }))
        return;
    // The run calls back only on answers, so this first call shows the starting gauge and the
    // Loading report, and disables the controls.
    RunChanged();
}

void TCfgLoadForm::AbortExecute() {
    if (Loading())
        run_->Abort();
}

void TCfgLoadForm::RunChanged() {
    if (!run_)
        return;
    LoadProgress->setValue(run_->Gauge());
    ShowReport();
    EnableControls();
    if (Loading())
        return;
    // reported_ keeps the end announced once, because confirmations that arrive after an abort
    // still call back and may even turn the run Done.
    if (reported_)
        return;
    reported_ = true;
    // A load the meter did not take is an error, and says so above the window.
    const TCfgLoadRun::TState state = run_->State();
    // Done and Aborted show no error box; their outcome shows only in the report.
    if (state == TCfgLoadRun::TState::Failed || state == TCfgLoadRun::TState::Interrupted)
        ShowError(Lines(run_->Report(Language())).toStdString());
}

void TCfgLoadForm::ShowAnalysis() {
    InfoMem->setPlainText(Lines(AnalysisLines(analysis_, Language())));
}

void TCfgLoadForm::ShowReport() {
    ReportMem->setPlainText(run_ ? Lines(run_->Report(Language())) : QString());
}

void TCfgLoadForm::EnableControls() {
    const bool loading = Loading();
    BtnOpen->setEnabled(!loading);
    // Start also needs a Loadable analysis, which keeps StartRefusal's first check from firing
    // through the button.
    StartBtn->setEnabled(!loading && analysis_.Result == TCfgAnalysis::Loadable);
    AbortBtn->setEnabled(loading);
    for (QCheckBox* box : {BoxMain, BoxCalibr, BoxMsts, BoxCorr, BoxDens})
        box->setEnabled(!loading);
}

// Both boxes are rebuilt from the analysis and the run, so they follow the new language.
void TCfgLoadForm::LanguageChanged() {
    ShowAnalysis();
    ShowReport();
}

}  // namespace zid::denvola
