/*
 * Builds the viewer's main window and moves its settings between the ini file, the widgets and the
 * spectrum display's configuration. The constructor follows a fixed order. It reads the settings
 * and the recent-folder list, builds the splitters, browser, spectrum area, menus and status bar,
 * and then creates the result search tool. Only after that does it apply the settings and language
 * and handle the start argument, because those steps use widgets and findRes_ made earlier.
 * Frequencies are held in settings_ as MHz and in display_ as codes of 0.1 MHz, so each transfer
 * multiplies or divides by 10. SaveSettings reverses ApplySettings and runs when the window
 * closes.
 */
#include "lirast/SpectrViewForm.h"

#include <QActionGroup>
#include <QComboBox>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "lirast/FindResForm.h"
#include "lirast/ViewerPanel.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/Paths.h"
#include "widgets/GraphForm.h"
#include "widgets/RangeSelection.h"
#include "widgets/SpectrumActions.h"
#include "widgets/SpectrumView.h"

namespace zid::lirast {

namespace {

constexpr int kRecentFolders = 20;
// Upper limit of both view spin boxes in MHz; the display receives ten times this as a code.
constexpr int kHighestViewMHz = 1200;
// Menu captions indexed by language number; BuildMenus reads entries 0 up to common::LanguageCount
// - 1, so this array needs at least that many entries.
const char* const kLanguages[] = {"English", "Russian", "German", "Chinese"};

/// Windows colour values (0x00BBGGRR) of the viewer's chart: black background, white labels,
/// grey grid; attenuation red, reflected wave green, falling wave yellow.
common::TColorSet ViewerColours() {
    return {0x000000, 0x808080, 0x00FFFF, 0x00FF00, 0xFFFFFF, 0x0000FF, 0x808080, 0xFFFFFF, 0xFFFF00};
}

}  // namespace

TSpectrViewForm::TSpectrViewForm(const TLirastContext& context)
    : context_(context), recentFolders_(kRecentFolders) {
    setObjectName("SpectrViewForm");
    // SaveSettings rebuilds the same path, so the settings and the recent folders share one file
    // under separate sections.
    const std::string ini = platform::JoinPath(context_.SettingsDir, kLirastSettingsFile);
    ReadLirastSettings(platform::IniFile(ini), settings_);
    recentFolders_.LoadFromIni(ini, kRecentFoldersSection);
    // The chart colours are fixed here and are not read from the settings.
    display_.DisplayColors = ViewerColours();
    BuildWindow();
    // The Tools action connected in BuildMenus dereferences findRes_, so the tool must exist
    // before that action can be toggled; nothing toggles it before this line.
    findRes_ = new TFindResForm(this);
    findRes_->OnSearch = [this] { Search(); };
    // Closing the tool unchecks the menu item, which keeps the item's check state in step with the
    // tool's visibility.
    findRes_->OnClose = [this] { showResTool_->setChecked(false); };
    // Runs after BuildWindow and after findRes_ is created, because it sets spin boxes, splitter
    // sizes and the tool's position.
    ApplySettings();
    ApplyLanguage(settings_.Language);
    // Last, so the folder or file named by the argument is shown with the settings and language
    // already in place.
    HandleArgument();
}

TSpectrViewForm::~TSpectrViewForm() = default;

void TSpectrViewForm::BuildWindow() {
    // Layout: mainSplit_ holds the browser on the left and rightSplit_ on the right. rightSplit_
    // stacks the value panel over bottomSplit_, and bottomSplit_ puts the spectrum area beside the
    // graph. ApplySettings and SaveSettings rely on this pane order.
    mainSplit_ = new QSplitter(Qt::Horizontal);
    mainSplit_->addWidget(BuildBrowser());
    rightSplit_ = new QSplitter(Qt::Vertical);
    panel_ = new TViewerPanel;
    rightSplit_->addWidget(panel_);
    bottomSplit_ = new QSplitter(Qt::Horizontal);
    bottomSplit_->addWidget(BuildSpectrumArea());
    // The graph's source lambda always returns std::nullopt and sampling is switched off; its
    // points come from LoadFile through ShowPoints.
    graph_ = new widgets::TGraphForm(context_.Timers, [] { return std::nullopt; });
    graph_->SetSampling(false);
    // Qt::Widget embeds the graph form as a child of the splitter instead of a top-level window.
    graph_->setWindowFlags(Qt::Widget);
    // ActionsContextMenu turns the actions added to the graph, here the picture action, into its
    // right-click menu.
    graph_->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* graphPicture = new QAction(QString::fromUtf8("Сохранить график как картинку..."), graph_);
    connect(graphPicture, &QAction::triggered, this, [this] { SaveGraphPicture(); });
    graph_->addAction(graphPicture);
    bottomSplit_->addWidget(graph_);
    rightSplit_->addWidget(bottomSplit_);
    mainSplit_->addWidget(rightSplit_);
    setCentralWidget(mainSplit_);
    connect(panel_->WorkbenchButton(), &QPushButton::clicked, this, [this] { StartWorkbench(); });
    BuildMenus();
    BuildStatusBar();
    // Default size. ApplySettings replaces it with a saved placement when width and height are
    // positive, and its splitter arithmetic assumes 1400 by 900.
    resize(1400, 900);
}

QWidget* TSpectrViewForm::BuildBrowser() {
    browserSplit_ = new QSplitter(Qt::Vertical);
    folders_ = new QFileSystemModel(this);
    // Only folders and drives appear in the tree; files are listed in fileList_ instead.
    folders_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    folders_->setRootPath("/");
    folderTree_ = new QTreeView;
    folderTree_->setModel(folders_);
    // Columns from 1 on (size, type, date) are hidden, so only the name column remains.
    for (int column = 1; column < folders_->columnCount(); ++column)
        folderTree_->hideColumn(column);
    folderTree_->setHeaderHidden(true);
    connect(folderTree_, &QTreeView::clicked, this,
            [this](const QModelIndex& index) { ChooseFolder(folders_->filePath(index)); });
    browserSplit_->addWidget(folderTree_);
    auto* lower = new QWidget;
    auto* column = new QVBoxLayout(lower);
    column->setContentsMargins(0, 0, 0, 0);
    recentBox_ = new QComboBox;
    recentBox_->setObjectName("RecentFolders");
    connect(recentBox_, &QComboBox::activated, this,
            [this](int index) { ChooseFolder(recentBox_->itemText(index)); });
    // The combo box is rebuilt each time the holder's list changes; the blocker keeps its signals
    // quiet while it is cleared and refilled.
    recentFolders_.OnChanged = [this] {
        const QSignalBlocker block(recentBox_);
        recentBox_->clear();
        for (const std::string& folder : recentFolders_.Files())
            recentBox_->addItem(QString::fromStdString(folder));
    };
    // Called once by hand to fill the box with the folders loaded in the constructor.
    recentFolders_.OnChanged();
    auto* tools = new QHBoxLayout;
    // Two arrow buttons: step -1 goes back in the folder history and +1 goes forward; hints 206
    // and 207 follow the language.
    for (int step : {-1, 1}) {
        auto* button = new QToolButton;
        button->setArrowType(step < 0 ? Qt::LeftArrow : Qt::RightArrow);
        texts_.AddHint(button, step < 0 ? 206 : 207);
        connect(button, &QToolButton::clicked, this, [this, step] { StepFolder(step); });
        tools->addWidget(button);
    }
    tools->addWidget(recentBox_, 1);
    texts_.AddHint(recentBox_, 208);
    column->addLayout(tools);
    fileList_ = new QListWidget;
    fileList_->setObjectName("FileList");
    // An empty name, such as one produced while the list is cleared, is ignored. The path joins
    // the name with settings_.WorkDir, so ShowFolder must set WorkDir before it fills the list.
    connect(fileList_, &QListWidget::currentTextChanged, this, [this](const QString& name) {
        if (!name.isEmpty())
            ChooseFile(QString::fromStdString(platform::JoinPath(settings_.WorkDir, name.toStdString())));
    });
    column->addWidget(fileList_);
    // Needs fileList_, so it runs after the list exists.
    BuildListMenu();
    browserSplit_->addWidget(lower);
    return browserSplit_;
}

QWidget* TSpectrViewForm::BuildSpectrumArea() {
    auto* area = new QWidget;
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(0, 0, 0, 0);
    view_ = new widgets::TSpectrumView(display_, context_.Dialogs);
    view_->setMinimumSize(400, 250);
    column->addWidget(view_, 1);
    auto* strip = new QHBoxLayout;
    minView_ = new QSpinBox;
    maxView_ = new QSpinBox;
    // Both bounds span 0..1200 MHz and step by the view's own step size.
    for (QSpinBox* bound : {minView_, maxView_}) {
        bound->setRange(0, kHighestViewMHz);
        bound->setSingleStep(widgets::kViewStepMHz);
    }
    strip->addWidget(minView_);
    for (size_t k = 0; k < pointerLabels_.size(); ++k) {
        pointerLabels_[k] = new QLabel;
        strip->addWidget(pointerLabels_[k]);
    }
    pairLabel_ = new QLabel;
    // The pair label takes the spare width between the pointer labels and the upper bound.
    strip->addWidget(pairLabel_, 1);
    strip->addWidget(maxView_);
    // A change in either box pushes both values to settings_ and display_ through SetViewRange.
    connect(minView_, &QSpinBox::valueChanged, this, [this] { SetViewRange(); });
    connect(maxView_, &QSpinBox::valueChanged, this, [this] { SetViewRange(); });
    column->addLayout(strip);
    connect(view_, &widgets::TSpectrumView::PointerChanged, this,
            [this](int pointer, int code, const QString&, const QString&) { ShowPointer(pointer, code); });
    connect(view_, &widgets::TSpectrumView::CursorFrequencyChanged, this,
            [this](const QString& text) { status_[3]->setText(text); });
    // When the view changes its own range, the settings and spin boxes follow. The boxes' signals
    // are blocked so setValue does not call SetViewRange and push the range straight back.
    connect(view_, &widgets::TSpectrumView::ViewRangeChanged, this, [this](int minMHz, int maxMHz) {
        settings_.MinViewFreq = minMHz;
        settings_.MaxViewFreq = maxMHz;
        const QSignalBlocker blockMin(minView_), blockMax(maxView_);
        minView_->setValue(minMHz);
        maxView_->setValue(maxMHz);
    });
    return area;
}

// Stored spectra reach up to the end of the display's image, so the viewer's bounds are not held
// to the station's spin edit limits; reversed or equal bounds are the display's to mend.
void TSpectrViewForm::SetViewRange() {
    settings_.MinViewFreq = minView_->value();
    settings_.MaxViewFreq = maxView_->value();
    // Display bounds are codes of 0.1 MHz: 450 MHz in the box becomes 4500.
    display_.ViewMin = minView_->value() * 10;
    display_.ViewMax = maxView_->value() * 10;
    view_->Redraw();
}

void TSpectrViewForm::BuildMenus() {
    // Menus start with empty captions. texts_ records each widget with its message entry and fills
    // the captions whenever Apply runs.
    QMenu* file = menuBar()->addMenu(QString());
    texts_.Add(file, 5);
    QAction* refresh =
        file->addAction(QString(), this, [this] { ChooseFolder(QString::fromStdString(settings_.WorkDir)); });
    texts_.Add(refresh, 191);
    QAction* picture = file->addAction(QString(), this, [this] { SavePicture(); });
    // The picture item is set through a setter lambda and takes entry 5 of table T3, unlike the
    // two-argument Add used for the other items.
    texts_.Add([picture](const QString& t) { picture->setText(t); }, common::MessageTable::T3, 5);
    file->addSeparator();
    // Exit keeps a fixed English caption and goes through close(), so closeEvent still saves the
    // settings.
    file->addAction("Exit", this, &QWidget::close);
    QMenu* view = menuBar()->addMenu(QString());
    texts_.Add(view, 8);
    // The view's own scale and repaint actions are reused, so they act on the view directly.
    const widgets::TSpectrumActions& spectrum = view_->Actions();
    for (QAction* action : {spectrum.AAllView, spectrum.AIncScale, spectrum.ADecScale, spectrum.ARepaint})
        view->addAction(action);
    showPointers_ = view->addAction(QString(), this, [this] { view_->ShowBothPointers(); });
    texts_.Add(showPointers_, 30);
    QMenu* tools = menuBar()->addMenu(QString());
    texts_.Add(tools, 140);
    showResTool_ = tools->addAction(QString());
    showResTool_->setCheckable(true);
    texts_.Add(showResTool_, 217);
    // Checking the item shows the search tool and unchecking it hides the tool.
    connect(showResTool_, &QAction::toggled, this, [this](bool on) { findRes_->setVisible(on); });
    QMenu* languages = menuBar()->addMenu("Language");
    auto* group = new QActionGroup(this);
    // The action group makes the language items mutually exclusive; the item matching
    // settings_.Language starts checked.
    for (int language = 0; language < common::LanguageCount; ++language) {
        QAction* item =
            languages->addAction(kLanguages[language], this, [this, language] { ApplyLanguage(language); });
        item->setCheckable(true);
        item->setChecked(language == settings_.Language);
        group->addAction(item);
    }
}

void TSpectrViewForm::BuildStatusBar() {
    // Seven panels; only panel 6, which holds the checksum text, stretches to take the remaining
    // width.
    for (size_t k = 0; k < status_.size(); ++k) {
        status_[k] = new QLabel;
        status_[k]->setObjectName(QString("StatusPanel%1").arg(k));
        statusBar()->addWidget(status_[k], k == 6 ? 1 : 0);
    }
}

void TSpectrViewForm::ApplySettings() {
    // MHz to display codes: 320.5 MHz becomes 3205.
    display_.ViewMin = static_cast<int32_t>(settings_.MinViewFreq * 10);
    display_.ViewMax = static_cast<int32_t>(settings_.MaxViewFreq * 10);
    display_.Visir1 = settings_.Visir1Visible;
    display_.Visir2 = settings_.Visir2Visible;
    // Positions are clamped to codes 0..11999 before narrowing to uint16_t. A stored 1300 MHz
    // becomes 13000, then 11999 (1199.9 MHz), and a negative value becomes 0.
    display_.VisKoord1 = static_cast<uint16_t>(std::clamp(settings_.Visir1Position * 10, 0.0, 11999.0));
    display_.VisKoord2 = static_cast<uint16_t>(std::clamp(settings_.Visir2Position * 10, 0.0, 11999.0));
    display_.WorkDir = settings_.WorkDir;
    {
        // The signals are blocked because SetViewRange would otherwise write the truncated
        // integers back into settings_ and display_, losing a fractional bound such as 320.5.
        const QSignalBlocker blockMin(minView_), blockMax(maxView_);
        minView_->setValue(static_cast<int>(settings_.MinViewFreq));
        maxView_->setValue(static_cast<int>(settings_.MaxViewFreq));
    }
    // Each splitter gets its stored first-pane size, and the other pane gets the rest of the
    // default 1400 by 900 window. bottomSplit_ stores its second pane against a total of 1000, so
    // 300 gives {700, 300}.
    mainSplit_->setSizes({settings_.VerticalSplitter, 1400 - settings_.VerticalSplitter});
    browserSplit_->setSizes({settings_.HorizontalSplitter, 900 - settings_.HorizontalSplitter});
    rightSplit_->setSizes({settings_.HorizontalSplitter2, 900 - settings_.HorizontalSplitter2});
    bottomSplit_->setSizes({1000 - settings_.VerticalSplitter2, settings_.VerticalSplitter2});
    const common::TWindowPlacement& p = settings_.Position;
    // A zero width or height means no placement was saved, so the default size stays.
    if (p.Width > 0 && p.Height > 0)
        setGeometry(p.Left, p.Top, p.Width, p.Height);
    findRes_->move(settings_.MinWindow.Left, settings_.MinWindow.Top);
}

void TSpectrViewForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Only the first show loads the saved search settings into the tool; later shows keep whatever
    // was changed in the tool since.
    if (shownOnce_)
        return;
    shownOnce_ = true;
    findRes_->ShowSettings(settings_.MinimumFinder);
}

void TSpectrViewForm::ApplyLanguage(int language) {
    // Stored so SaveSettings writes it and later message lookups use it.
    settings_.Language = language;
    texts_.Apply(language);
    panel_->ApplyLanguage(language);
    findRes_->ApplyLanguage(language);
    graph_->ApplyLanguage(language);
    view_->ApplyLanguage(language);
    // The panel and status texts are built from the file through language-dependent tables, so a
    // loaded file is reformatted; with no valid file there is nothing to rebuild.
    if (file_.Version != TViewerFile::Format::Invalid)
        ShowFileValues();
}

void TSpectrViewForm::SaveSettings() {
    // Inverse of ApplySettings: display code 3205 becomes 320.5 MHz.
    settings_.Visir1Position = display_.VisKoord1 / 10.0;
    settings_.Visir2Position = display_.VisKoord2 / 10.0;
    settings_.Visir1Visible = display_.Visir1;
    settings_.Visir2Visible = display_.Visir2;
    // QList::value returns 0 for a missing pane. The indices mirror ApplySettings, with
    // bottomSplit_ storing its second pane.
    settings_.VerticalSplitter = mainSplit_->sizes().value(0);
    settings_.HorizontalSplitter = browserSplit_->sizes().value(0);
    settings_.HorizontalSplitter2 = rightSplit_->sizes().value(0);
    settings_.VerticalSplitter2 = bottomSplit_->sizes().value(1);
    // Positional aggregate initialisation: y, x, height, width and visibility must follow
    // TWindowPlacement's member order, which ApplySettings reads by name.
    settings_.Position = {y(), x(), height(), width(), isVisible(), 0, 0};
    settings_.MinWindow.Top = findRes_->y();
    settings_.MinWindow.Left = findRes_->x();
    const std::string path = platform::JoinPath(context_.SettingsDir, kLirastSettingsFile);
    // A platform::FileError from reading, writing or saving the recent list is shown in a message
    // box, and closing still goes on.
    try {
        platform::IniFile ini(path);
        WriteLirastSettings(ini, settings_);
        ini.UpdateFile();
        recentFolders_.SaveToIni(path, kRecentFoldersSection);
    } catch (const platform::FileError& error) {
        ShowError(error.what());
    }
}

void TSpectrViewForm::closeEvent(QCloseEvent* event) {
    // Saving first records the tool's position and the window placement, with isVisible() still
    // true, before anything is hidden.
    SaveSettings();
    findRes_->hide();
    QMainWindow::closeEvent(event);
}

QString TSpectrViewForm::StatusText(int panel) const {
    // panel is an index from 0 to 6 into the status labels.
    return status_[static_cast<size_t>(panel)]->text();
}

QString TSpectrViewForm::PointerText(int pointer) const {
    // pointer is 1 or 2, which maps to label 0 or 1.
    return pointerLabels_[static_cast<size_t>(pointer - 1)]->text();
}

}  // namespace zid::lirast
