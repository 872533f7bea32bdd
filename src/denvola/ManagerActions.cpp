/*
 * Creates every QAction of the manager's main window as a child of one object, captions most of
 * them through TranslatedTexts entries so they follow the language, and places them in the File,
 * View, Setup and Tools menus, a Language menu and the text-only tool bar. The constructor creates
 * all actions before the Build methods run, because those only add the existing pointers to menus
 * and the bar. The window-opening actions start disabled; binding a window to one enables it.
 */
#include "denvola/ManagerActions.h"

#include <QAction>
#include <QActionGroup>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

namespace zid::denvola {
namespace {

// Appended after the caption of each action that opens a window.
const QString kMore = "...";

// Entry numbers of captions in the translated text tables, handed to TranslatedTexts::Add; a wrong
// number gives the action another caption in every language.
constexpr int kSave = 4;
constexpr int kFile = 5;
constexpr int kView = 8;
constexpr int kSetup = 9;
constexpr int kCalibrationFrequency = 10;
constexpr int kExit = 21;           // "Выход" in Russian
constexpr int kMoistureGraph = 26;  // "График влажности" in Russian
constexpr int kScanRange = 11;
constexpr int kTables = 12;
constexpr int kCurrentOut = 13;
constexpr int kConnection = 14;
constexpr int kAlgorithm = 15;
constexpr int kLoadConfiguration = 17;
constexpr int kFastSpectrum = 23;  // "Быстрый спектр" in Russian, as the station's button
constexpr int kClear = 25;         // "Очистить" in Russian
constexpr int kTools = 140;
constexpr int kAutoSave = 144;
constexpr int kSpectrumAutoSave = 146;
constexpr int kRecordControl = 147;
constexpr int kAutoRecord = 164;
constexpr int kHardware = 173;
constexpr int kStop = 219;
constexpr int kStart = 220;
constexpr int kAnalogInputs = 233;
constexpr int kDensity = 234;
constexpr int kProcessing = 244;

}  // namespace

// Parented to the window, so the actions, group and this object go with the window.
TManagerActions::TManagerActions(QMainWindow* window, common::TranslatedTexts& texts) : QObject(window) {
    AStart = Make("AStart", texts, kStart);
    AStop = Make("AStop", texts, kStop);
    AStart->setCheckable(true);
    AStop->setCheckable(true);
    ASave = Make("ASave", texts, kSave, kMore);
    ASave->setShortcut(QKeySequence::Save);
    // These two carry fixed captions that are never registered with `texts`, so a language change
    // leaves them as they are.
    AExecViewer = MakeFixed("AExecViewer", "Lirast");
    AExecBrennic = MakeFixed("AExecBrennic", "Brennic");
    AExit = Make("AExit", texts, kExit);
    AShowGraph = Make("AShowGraph", texts, kMoistureGraph, kMore);
    AShowGraph->setCheckable(true);
    ACloseSpectr = Make("ACloseSpectr", texts, kClear);
    ASetupComm = Make("ASetupComm", texts, kConnection, kMore);
    ASetCalibFreq = Make("ASetCalibFreq", texts, kCalibrationFrequency, kMore);
    ATables = Make("ATables", texts, kTables, kMore);
    ASetAvg = Make("ASetAvg", texts, kProcessing, kMore);
    ADensitySetup = Make("ADensitySetup", texts, kDensity, kMore);
    ACurOutSettings = Make("ACurOutSettings", texts, kCurrentOut, kMore);
    // Its window's caption, which the first version had in Russian only, follows the language.
    ADigOutSetup = MakeFixed("ADigOutSetup", QString());
    // Created with empty text and captioned through a SuiteText entry, so Make's numbered entry
    // does not fit here.
    texts.Add(ADigOutSetup, common::SuiteText::DigitalOutputs, kMore);
    AAnalogin = Make("AAnalogin", texts, kAnalogInputs, kMore);
    ASetupBounds = Make("ASetupBounds", texts, kScanRange, kMore);
    ASetAlgoritm = Make("ASetAlgoritm", texts, kAlgorithm, kMore);
    ASetup = Make("ASetup", texts, kHardware, kMore);
    ARecordSet = Make("ARecordSet", texts, kRecordControl, kMore);
    AAutoSaveSetup = Make("AAutoSaveSetup", texts, kSpectrumAutoSave, kMore);
    ALoadCfg = Make("ALoadCfg", texts, kLoadConfiguration, kMore);
    FastBtn = Make("FastBtn", texts, kFastSpectrum);
    FastBtn->setCheckable(true);
    AutoRecordBtn = Make("AutoRecordBtn", texts, kAutoRecord);
    AutoSaveBtn = Make("AutoSaveBtn", texts, kAutoSave);
    AutoRecordBtn->setCheckable(true);
    AutoSaveBtn->setCheckable(true);
    // Each is enabled when its window is bound to it (TDenvolaWindows), so none opens nothing.
    for (QAction* later : {ASetupComm, ASetCalibFreq, ATables, ASetAvg, ADensitySetup, ACurOutSettings,
                           ADigOutSetup, AAnalogin, ASetupBounds, ASetAlgoritm, ASetup, ALoadCfg})
        later->setEnabled(false);
    BuildMenus(window, texts);
    BuildLanguageMenu(window);
    BuildToolBar(window, texts);
}

// The action gets no text of its own; its caption comes from entry `entry` of `texts`, with
// `suffix` after it.
QAction* TManagerActions::Make(const char* name, common::TranslatedTexts& texts, int entry,
                               const QString& suffix) {
    auto* action = new QAction(this);
    action->setObjectName(name);
    texts.Add(action, entry, suffix);
    return action;
}

QAction* TManagerActions::MakeFixed(const char* name, const QString& text) {
    auto* action = new QAction(text, this);
    action->setObjectName(name);
    return action;
}

// The menus are added with empty titles that `texts` fills. Only FileMenu is kept as a member; the
// other menus live on as children of the menu bar. The add order here is the left-to-right order
// in the menu bar, and the Language menu, added afterwards, comes last.
void TManagerActions::BuildMenus(QMainWindow* window, common::TranslatedTexts& texts) {
    QMenuBar* bar = window->menuBar();
    FileMenu = bar->addMenu(QString());
    FileMenu->setObjectName("FileMenu");
    texts.Add(FileMenu, kFile);
    FileMenu->addActions({AStart, AStop});
    FileMenu->addSeparator();
    FileMenu->addAction(ASave);
    FileMenu->addSeparator();
    FileMenu->addActions({AExecViewer, AExecBrennic});
    FileMenu->addSeparator();
    FileMenu->addAction(AExit);

    QMenu* view = bar->addMenu(QString());
    view->setObjectName("ViewMenu");
    texts.Add(view, kView);
    view->addActions({AShowGraph, ACloseSpectr});

    QMenu* setup = bar->addMenu(QString());
    setup->setObjectName("SetupMenu");
    texts.Add(setup, kSetup);
    setup->addAction(ASetupComm);
    setup->addSeparator();
    setup->addActions({ASetCalibFreq, ATables, ASetAvg, ADensitySetup});
    setup->addSeparator();
    setup->addActions({ACurOutSettings, ADigOutSetup, AAnalogin});
    setup->addSeparator();
    setup->addActions({ASetupBounds, ASetAlgoritm, ASetup});

    QMenu* tools = bar->addMenu(QString());
    tools->setObjectName("ToolsMenu");
    texts.Add(tools, kTools);
    tools->addActions({ARecordSet, AAutoSaveSetup, ALoadCfg});
}

void TManagerActions::BuildLanguageMenu(QMainWindow* window) {
    // A literal, untranslated title, so the language menu reads the same whatever language is
    // active.
    QMenu* menu = window->menuBar()->addMenu("Language");
    menu->setObjectName("LanguageMenu");
    Languages = new QActionGroup(this);
    // The array position is the language index (0 English, 1 Russian, 2 German, 3 Chinese), and it
    // is stored as the action's data. The loop bound 4 matches both this array and LanguageItems.
    const char* names[] = {"English", "Russian", "German", "Chinese"};
    for (int i = 0; i < 4; ++i) {
        LanguageItems[i] = new QAction(names[i], this);
        LanguageItems[i]->setObjectName(QString("Language%1").arg(names[i]));
        LanguageItems[i]->setCheckable(true);
        LanguageItems[i]->setData(i);
        Languages->addAction(LanguageItems[i]);
        menu->addAction(LanguageItems[i]);
    }
    // Hidden but kept in the exclusive group, so index 3 stays a valid language and can still be
    // checked from code.
    LanguageItems[3]->setVisible(false);
}

// `texts` is unused: the buttons show the captions of the actions they share with the menus, and
// ToolButtonTextOnly makes the text the whole face.
void TManagerActions::BuildToolBar(QMainWindow* window, common::TranslatedTexts&) {
    MainBar = window->addToolBar("MainBar");
    MainBar->setObjectName("MainBar");
    MainBar->setMovable(false);
    MainBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    MainBar->addActions({ASave, AExecViewer, AExecBrennic, ACloseSpectr});
    MainBar->addSeparator();
    MainBar->addActions({AStart, AStop});
    MainBar->addSeparator();
    MainBar->addAction(FastBtn);
    MainBar->addSeparator();
    MainBar->addActions({AutoRecordBtn, AutoSaveBtn});
}

}  // namespace zid::denvola
