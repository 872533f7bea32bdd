/*
 * The workbench's main window. It holds the menus, the left panel with the folder tree, file list
 * and recent folders, and the centre with two calibration views, the chart tabs, checksum and
 * dependence figures, the description memo and the calculator, plus the results panel on the
 * right. It also owns the tool windows. The constructor reads settings before building anything,
 * so placement and splitter sizes can use them, and opens the command-line argument last.
 * ApplyLanguage retitles every part, so it needs all of them built. Closing writes the settings
 * back.
 */
#include "brennic/main/CalibViewForm.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "brennic/charts/CalibChart.h"
#include "brennic/charts/ErrorCharts.h"
#include "brennic/core/BrennicTexts.h"
#include "brennic/main/CalcBox.h"
#include "brennic/main/CalibView.h"
#include "brennic/results/ResultsPanel.h"
#include "brennic/tools/Calc2Form.h"
#include "brennic/tools/ConvertMassToVolForm.h"
#include "brennic/tools/DensCalcForm.h"
#include "brennic/tools/FormMLS.h"
#include "brennic/tools/FormShift.h"
#include "brennic/tools/FormTrans.h"
#include "common/RecentFilesMenu.h"
#include "common/TranslatedTexts.h"
#include "platform/Paths.h"

namespace zid::brennic {

namespace {

/// Room for the title bar and frame the window manager adds around the window.
constexpr int kFrameAllowance = 40;

// Each action gets an object name, so it can be found by name.
QAction* NewAction(QObject* parent, const char* name) {
    auto* action = new QAction(parent);
    action->setObjectName(name);
    return action;
}

QString Text(TBrennicText text, int language) {
    return QString::fromStdString(BrennicText(text, language));
}

}  // namespace

TCalibViewForm::TCalibViewForm(TBrennicContext& context)
    : context_(context), store_(platform::JoinPath(context.SettingsDirectory, "TabDescr.ini")) {
    setObjectName("CalibViewForm");
    // The program directory is set before ReadSettings, so a stored working folder overrides it.
    cfg_.WorkDir = context_.ProgramDirectory;
    ReadSettings();

    // The menus come first because the left panel and the centre put the actions they create into
    // tool bars and context menus.
    BuildMenus();
    splitter_ = new QSplitter(Qt::Horizontal, this);
    splitter_->addWidget(BuildLeftPanel());
    splitter_->addWidget(BuildCentre());
    results_ = new TResultsPanel(*this, splitter_);
    splitter_->addWidget(results_);
    splitter_->setStretchFactor(1, 1);
    setCentralWidget(splitter_);

    // The tool windows must exist before ApplyLanguage below, which retitles them.
    shift_ = std::make_unique<TFormShift>(*this);
    trans_ = std::make_unique<TFormTrans>(*this);
    mls_ = std::make_unique<TFormMLS>(*this);
    densCalc_ = std::make_unique<TDensCalcForm>(*this);
    calc2_ = std::make_unique<TCalc2Form>(*this);
    massToVol_ = std::make_unique<TConvertMassToVolForm>(*this);

    // The stored place, kept on the screen at hand (a smaller screen than last time).
    const auto& p = cfg_.Placement;
    // Without a primary screen, an area of 1440 × 900 is assumed.
    const QRect screen = QGuiApplication::primaryScreen()
                             ? QGuiApplication::primaryScreen()->availableGeometry()
                             : QRect(0, 0, 1440, 900);
    // A stored size is used only above 200 × 150. It is capped to the screen, and the position is
    // clamped to keep the window on it. Example: a screen 1920 wide from x 0 (right() 1919) and a
    // width of 1440 allow a left edge of 0 to 479, so a stored 1000 becomes 479.
    if (p.Width > 200 && p.Height > 150) {
        resize(std::min(p.Width, screen.width()), std::min(p.Height, screen.height()));
        move(std::clamp(p.Left, screen.left(), std::max(screen.left(), screen.right() - width())),
             std::clamp(p.Top, screen.top(), std::max(screen.top(), screen.bottom() - height())));
    } else {
        resize(std::min(1440, screen.width()), std::min(880, screen.height()));
    }
    // The centre gets what the side panels leave, but never less than 400.
    splitter_->setSizes({cfg_.LeftSplitter, std::max(400, width() - cfg_.LeftSplitter - cfg_.RightSplitter),
                         cfg_.RightSplitter});
    // The file list below the folder tree gets the rest of the height, at least 100.
    leftSplitter_->setSizes({cfg_.HorizontalSplitter, std::max(100, height() - cfg_.HorizontalSplitter)});
    ShowCalculator(cfg_.Calculator);
    ShowResultsPanel(cfg_.ResultPanel);
    SetEditMode(false);
    SetTwoCalibrations(false);
    ApplyLanguage();
    // The file or folder named on the command line opens only once the whole window is built.
    StartWith(context_.Argument);
}

TCalibViewForm::~TCalibViewForm() = default;

std::string TCalibViewForm::SettingsFile() const {
    return platform::JoinPath(context_.SettingsDirectory, TCalibViewCfg::kFileName);
}

void TCalibViewForm::ReadSettings() {
    Guard([&] {
        platform::IniFile ini(SettingsFile());
        cfg_.Read(ini);
        recentFolders_.LoadFromIni(SettingsFile(), "RecentFolders");
        recentResults_.LoadFromIni(SettingsFile(), "RecentResults");
    });
    // Checked after reading, so a stored folder that no longer exists falls back to the program
    // directory.
    if (!platform::DirectoryExists(cfg_.WorkDir))
        cfg_.WorkDir = context_.ProgramDirectory;
}

void TCalibViewForm::WriteSettings() {
    Guard([&] {
        cfg_.Placement.Top = y();
        cfg_.Placement.Left = x();
        cfg_.Placement.Width = width();
        cfg_.Placement.Height = height();
        cfg_.Placement.Visible = true;
        const QList<int> sizes = splitter_->sizes();
        cfg_.LeftSplitter = sizes.value(0);
        // A hidden widget in a splitter has size 0, so the results panel's width is stored only
        // while it is visible and otherwise keeps its last value.
        if (results_->isVisible())
            cfg_.RightSplitter = sizes.value(2);
        cfg_.HorizontalSplitter = leftSplitter_->sizes().value(0);
        platform::IniFile ini(SettingsFile());
        // The second argument tells whether the window is in its normal state, neither minimised,
        // maximised nor full screen.
        cfg_.Write(ini, windowState() == Qt::WindowNoState);
        // The settings are written before the recent lists save into the same file.
        ini.UpdateFile();
        recentFolders_.SaveToIni(SettingsFile(), "RecentFolders");
        recentResults_.SaveToIni(SettingsFile(), "RecentResults");
    });
}

// Settings are saved first, then every tool window is hidden, and the close always goes ahead.
void TCalibViewForm::closeEvent(QCloseEvent* event) {
    WriteSettings();
    for (QWidget* tool : std::initializer_list<QWidget*>{shift_.get(), trans_.get(), mls_.get(),
                                                         densCalc_.get(), calc2_.get(), massToVol_.get()})
        tool->hide();
    event->accept();
}

void TCalibViewForm::BuildMenus() {
    ASaveAs = NewAction(this, "ASaveAs");
    AExit = NewAction(this, "AExit");
    ACalc = NewAction(this, "ACalc");
    ACalc->setCheckable(true);
    AResults = NewAction(this, "AResults");
    AResults->setCheckable(true);
    ADouble = NewAction(this, "ADouble");
    ADouble->setCheckable(true);
    ACalc2 = NewAction(this, "ACalc2");
    ACalcDensity = NewAction(this, "ACalcDensity");
    ASaveDrawing = NewAction(this, "ASaveDrawing");
    ASaveResultsPanel = NewAction(this, "ASaveResultsPanel");
    AOpenDBFile = NewAction(this, "AOpenDBFile");
    ACalibrShift = NewAction(this, "ACalibrShift");
    ATrans = NewAction(this, "ATrans");
    AMassToVolConv = NewAction(this, "AMassToVolConv");
    AMLS = NewAction(this, "AMLS");
    AFolderBack = NewAction(this, "AFolderBack");
    AFolderForward = NewAction(this, "AFolderForward");
    ASimpleViewMode = NewAction(this, "ASimpleViewMode");
    ASimpleViewMode->setCheckable(true);
    AChangeModeEnable = NewAction(this, "AChangeModeEnable");
    AChangeModeEnable->setCheckable(true);
    AApply = NewAction(this, "AApply");
    ARefresh = NewAction(this, "ARefresh");
    ARename = NewAction(this, "ARename");

    // The menu titles stay empty until ApplyLanguage fills them.
    menus_[0] = menuBar()->addMenu(QString());
    menus_[0]->addAction(ASaveAs);
    menus_[0]->addSeparator();
    menus_[0]->addAction(AExit);
    menus_[1] = menuBar()->addMenu(QString());
    menus_[1]->addActions({ACalc, AResults});
    menus_[2] = menuBar()->addMenu(QString());
    menus_[2]->addActions({ADouble, ACalc2, ACalcDensity, ASaveDrawing, ASaveResultsPanel, AOpenDBFile});
    menus_[3] = menuBar()->addMenu(QString());
    menus_[3]->addActions({ACalibrShift, ATrans, AMassToVolConv, AMLS});
    // The language menu's title and the language names are fixed, so they read the same in every
    // language.
    menus_[4] = menuBar()->addMenu("Language");
    const char* names[4] = {"English", "Русский", "Deutsch", "中文"};
    for (int language = 0; language < 4; ++language) {
        QAction* action = menus_[4]->addAction(names[language]);
        action->setCheckable(true);
        connect(action, &QAction::triggered, this, [this, language] { SetLanguage(language); });
        ALanguage[static_cast<size_t>(language)] = action;
    }

    connect(ASaveAs, &QAction::triggered, this, [this] { SaveAs(); });
    // Exit goes through close(), so closeEvent still saves the settings.
    connect(AExit, &QAction::triggered, this, &QWidget::close);
    connect(ACalc, &QAction::triggered, this, [this](bool on) { ShowCalculator(on); });
    connect(AResults, &QAction::triggered, this, [this](bool on) { ShowResultsPanel(on); });
    connect(ADouble, &QAction::triggered, this, [this](bool on) { SetTwoCalibrations(on); });
    connect(ASaveDrawing, &QAction::triggered, this, [this] { SaveDrawing(); });
    connect(ASaveResultsPanel, &QAction::triggered, this, [this] { SaveResultsPanelPicture(); });
    connect(AOpenDBFile, &QAction::triggered, this, [this] { MergeDescriptionFile(); });
    connect(ASimpleViewMode, &QAction::triggered, this, [this] { SetEditMode(false); });
    connect(AChangeModeEnable, &QAction::triggered, this, [this] { SetEditMode(true); });
    connect(AApply, &QAction::triggered, this, [this] { Apply(); });
    connect(ARefresh, &QAction::triggered, this, [this] { FillFileList(); });
    connect(ARename, &QAction::triggered, this, [this] { RenameFile(); });
    // raise brings a tool window that is already open to the front.
    auto show = [](QWidget* tool) {
        tool->show();
        tool->raise();
    };
    connect(ACalibrShift, &QAction::triggered, this, [this, show] { show(shift_.get()); });
    connect(ATrans, &QAction::triggered, this, [this, show] { show(trans_.get()); });
    connect(AMassToVolConv, &QAction::triggered, this, [this, show] { show(massToVol_.get()); });
    connect(ACalcDensity, &QAction::triggered, this, [this, show] { show(densCalc_.get()); });
    connect(ACalc2, &QAction::triggered, this, [this, show] { show(calc2_.get()); });
    // Least squares opens through the results panel, not through mls_ directly.
    connect(AMLS, &QAction::triggered, this, [this] { results_->OpenLeastSquares(); });
}

QWidget* TCalibViewForm::BuildLeftPanel() {
    auto* panel = new QWidget(this);
    panel->setMinimumWidth(160);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QToolBar(panel);
    AFolderBack->setText("◀");
    AFolderForward->setText("▶");
    bar->addAction(AFolderBack);
    bar->addAction(AFolderForward);
    recentFoldersButton_ = new QToolButton(bar);
    recentFoldersButton_->setObjectName("RecentFolders");
    recentFoldersButton_->setPopupMode(QToolButton::InstantPopup);
    recentFolderPopup_ = new QMenu(recentFoldersButton_);
    recentFoldersButton_->setMenu(recentFolderPopup_);
    bar->addWidget(recentFoldersButton_);
    layout->addWidget(bar);
    // Choosing a recent folder selects it. Rebuild fills the menu from the list ReadSettings
    // already loaded.
    recentFolderMenu_ = new common::RecentFilesMenu(
        recentFolders_, [this](const std::string& folder) { SelectFolder(folder); }, this);
    recentFolderMenu_->AddMenu(recentFolderPopup_);
    recentFolderMenu_->Rebuild();
    // Back and Forward give an empty name when there is nowhere to go, and that is ignored.
    connect(AFolderBack, &QAction::triggered, this, [this] {
        const std::string folder = recentFolders_.Back();
        if (!folder.empty())
            SelectFolder(folder);
    });
    connect(AFolderForward, &QAction::triggered, this, [this] {
        const std::string folder = recentFolders_.Forward();
        if (!folder.empty())
            SelectFolder(folder);
    });

    leftSplitter_ = new QSplitter(Qt::Vertical, panel);
    folders_ = new QFileSystemModel(this);
    // Only folders and drives, without "." and "..", from the top of the file system.
    folders_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    folders_->setRootPath(QString());
    folderTree_ = new QTreeView(leftSplitter_);
    folderTree_->setObjectName("FolderTree");
    folderTree_->setModel(folders_);
    // Only the name column stays; the size, type and date columns are hidden.
    for (int column = 1; column < folders_->columnCount(); ++column)
        folderTree_->hideColumn(column);
    folderTree_->header()->hide();
    // The tree loads folders as it goes: once the working folder's parents are in, it is shown.
    connect(folders_, &QFileSystemModel::directoryLoaded, this, [this](const QString& path) {
        const QString work = QString::fromStdString(cfg_.WorkDir);
        if (work.startsWith(path)) {
            const QModelIndex index = folders_->index(work);
            folderTree_->setCurrentIndex(index);
            folderTree_->scrollTo(index, QAbstractItemView::PositionAtCenter);
        }
    });
    connect(folderTree_, &QTreeView::clicked, this,
            [this](const QModelIndex& index) { SelectFolder(folders_->filePath(index).toStdString()); });
    fileList_ = new QListWidget(leftSplitter_);
    fileList_->setObjectName("FileList");
    // Right-clicking the file list offers Refresh and Rename.
    fileList_->setContextMenuPolicy(Qt::ActionsContextMenu);
    fileList_->addAction(ARefresh);
    fileList_->addAction(ARename);
    connect(fileList_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { FileClicked(item->text()); });
    // Rename is enabled only while an item is current.
    connect(fileList_, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem* item) { ARename->setEnabled(item != nullptr); });
    layout->addWidget(leftSplitter_, 1);
    return panel;
}

QWidget* TCalibViewForm::BuildCentre() {
    auto* centre = new QWidget(this);
    auto* layout = new QVBoxLayout(centre);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QToolBar(centre);
    bar->addActions({ASimpleViewMode, AChangeModeEnable, ASaveAs, AApply});
    layout->addWidget(bar);

    auto* body = new QSplitter(Qt::Horizontal, centre);
    viewTabs_ = new QTabWidget(body);
    viewTabs_->setObjectName("TabPageControl");
    for (int view = 0; view < 2; ++view) {
        views_[static_cast<size_t>(view)] = new TCalibView(view, viewTabs_);
        viewTabs_->addTab(views_[static_cast<size_t>(view)], QString());
        // The table number passed in is ignored and read again from the view; for a transfer
        // calibration, the choice draws nothing.
        views_[static_cast<size_t>(view)]->OnTableChosen = [this, view](int) {
            if (!Current().IsTransfer())
                DrawTable(view, View(view).SelectedTable());
        };
    }
    // currentChanged gives −1 when no tab is left; that is ignored.
    connect(viewTabs_, &QTabWidget::currentChanged, this, [this](int index) {
        if (index >= 0)
            SelectViewTab(index);
    });
    viewTabs_->setMinimumWidth(230);

    chartTabs_ = new QTabWidget(body);
    chartTabs_->setObjectName("PageControl1");
    chart_ = new TCalibChart(chartTabs_);
    // Asked at the moment of each drag, so points can be dragged only in edit mode.
    chart_->CanDrag = [this] { return editMode_; };
    chart_->OnDrag = [this](int index, double k, double w, bool all) { DragPoint(index, k, w, all); };
    chart_->setContextMenuPolicy(Qt::ActionsContextMenu);
    chart_->addAction(ASaveDrawing);
    chartTabs_->addTab(chart_, QString());
    errorCharts_ = std::make_unique<TErrorCharts>();
    // The calibration chart is tab 0; the error charts follow it.
    for (int chart = 0; chart < TErrorCharts::Count; ++chart)
        chartTabs_->addTab(errorCharts_->View(chart), QString());
    body->addWidget(viewTabs_);
    body->addWidget(chartTabs_);
    body->setStretchFactor(1, 1);
    body->setSizes({260, 600});
    layout->addWidget(body, 1);

    // The bottom row holds the checksum and dependence figures, the memo with its button, and the
    // calculator.
    auto* bottom = new QHBoxLayout;
    auto* figures = new QGridLayout;
    auto* checksumLabel = new QLabel(centre);
    checksumLabel->setObjectName("MainChecksumLabel");
    checksum_ = new QLineEdit(centre);
    checksum_->setObjectName("CheckSum");
    checksum_->setReadOnly(true);
    auto* dependenceLabel = new QLabel(centre);
    dependenceLabel->setObjectName("DependenceLabel");
    dependence_ = new QLineEdit(centre);
    dependence_->setObjectName("TempDependence");
    dependence_->setReadOnly(true);
    for (QLineEdit* figure : {checksum_, dependence_}) {
        figure->setMinimumWidth(70);
        figure->setMaximumWidth(90);
    }
    figures->addWidget(checksumLabel, 0, 0);
    figures->addWidget(checksum_, 0, 1);
    figures->addWidget(dependenceLabel, 1, 0);
    figures->addWidget(dependence_, 1, 1);
    figures->setRowStretch(2, 1);
    bottom->addLayout(figures);
    auto* description = new QVBoxLayout;
    memo_ = new QPlainTextEdit(centre);
    memo_->setObjectName("TableMemo");
    memo_->setMaximumHeight(110);
    addToDb_ = new QPushButton(centre);
    addToDb_->setObjectName("AddToDB");
    connect(addToDb_, &QPushButton::clicked, this, [this] { AddDescription(); });
    description->addWidget(memo_);
    description->addWidget(addToDb_, 0, Qt::AlignLeft);
    bottom->addLayout(description, 1);
    calcBox_ = new TCalcBox(centre);
    connect(calcBox_->ToMoisture, &QPushButton::clicked, this, [this] { CalculateMoisture(); });
    connect(calcBox_->ToK, &QPushButton::clicked, this, [this] { CalculateK(); });
    bottom->addWidget(calcBox_);
    layout->addLayout(bottom);
    return centre;
}

void TCalibViewForm::SetLanguage(int language) {
    // Kept in cfg_, so the language is written with the settings.
    cfg_.Language = language;
    ApplyLanguage();
}

void TCalibViewForm::ApplyLanguage() {
    using common::T1;
    const int l = cfg_.Language;
    // Exactly the chosen language's action is checked.
    for (int language = 0; language < 4; ++language)
        ALanguage[static_cast<size_t>(language)]->setChecked(language == l);
    menus_[0]->setTitle(T1(5, l));
    menus_[1]->setTitle(T1(8, l));
    menus_[2]->setTitle(T1(140, l));
    menus_[3]->setTitle(T1(221, l));
    ASaveAs->setText(Text(TBrennicText::SaveAs, l));
    AExit->setText(T1(21, l));
    ACalc->setText(T1(222, l));
    AResults->setText(T1(223, l));
    ADouble->setText(T1(229, l));
    ACalc2->setText(T1(230, l));
    ACalcDensity->setText(T1(231, l));
    AMassToVolConv->setText(T1(232, l));
    ASaveDrawing->setText(common::Msg(common::MessageTable::T3, 4, l));
    ASaveResultsPanel->setText(common::Msg(common::MessageTable::T3, 7, l));
    AOpenDBFile->setText(common::Msg(common::MessageTable::T3, 6, l));
    ACalibrShift->setText(T1(213, l));
    ATrans->setText(T1(214, l));
    AMLS->setText(T1(224, l));
    AFolderBack->setToolTip(T1(206, l));
    AFolderForward->setToolTip(T1(207, l));
    recentFoldersButton_->setText(T1(208, l));
    ASimpleViewMode->setText(Text(TBrennicText::ViewMode, l));
    AChangeModeEnable->setText(Text(TBrennicText::EditMode, l));
    AApply->setText(T1(52, l));
    ARefresh->setText(T1(191, l));
    ARename->setText(T1(242, l));
    // The five chart tabs take consecutive text numbers from 199.
    for (int chart = 0; chart < 5; ++chart)
        chartTabs_->setTabText(chart, T1(199 + chart, l));
    for (TCalibView* view : views_)
        view->ApplyLanguage(l);
    findChild<QLabel*>("MainChecksumLabel")->setText(T1(112, l));
    findChild<QLabel*>("DependenceLabel")->setText(T1(209, l));
    addToDb_->setText(T1(218, l));
    calcBox_->ApplyLanguage(l);
    errorCharts_->ApplyLanguage(l);
    results_->ApplyLanguage(l);
    shift_->ApplyLanguage(l);
    trans_->ApplyLanguage(l);
    mls_->ApplyLanguage(l);
    densCalc_->ApplyLanguage(l);
    calc2_->ApplyLanguage(l);
    massToVol_->ApplyLanguage(l);
    UpdateTabCaptions();
    // A transfer calibration plots k against k; otherwise the axis shows moisture in %.
    chart_->SetTitles(common::Msg(common::MessageTable::T3, 2, l), T1(83, l) + ", 1",
                      Current().IsTransfer() ? T1(83, l) + ", 1" : T1(88, l) + ", %");
    RefreshSummary();
}

void TCalibViewForm::ShowCalculator(bool on) {
    // The state goes into cfg_ and the action is checked to match, also when the call does not
    // come from the action.
    cfg_.Calculator = on;
    ACalc->setChecked(on);
    calcBox_->setVisible(on);
}

void TCalibViewForm::ShowResultsPanel(bool on) {
    cfg_.ResultPanel = on;
    AResults->setChecked(on);
    results_->setVisible(on);
    if (on) {
        QList<int> sizes = splitter_->sizes();
        // A panel narrower than 100 gets the stored width, at least 250, taken from the centre,
        // which keeps at least 300. Example: sizes {200, 900, 0} with a stored 0 give {200, 650,
        // 250}.
        if (sizes.value(2) < 100) {
            const int width = std::max(cfg_.RightSplitter, 250);
            sizes[1] = std::max(300, sizes[1] - width);
            sizes[2] = width;
            splitter_->setSizes(sizes);
        }
    }
}

}  // namespace zid::brennic
