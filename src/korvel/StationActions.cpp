/*
 * Creates every action of the station's main window and arranges them into the menu bar, a
 * language menu and the tool bar. The constructor runs the builders in a fixed order, and the
 * order matters. BuildToolBar reuses actions and the quick-open menu made by BuildFileMenu, and
 * DisableLaterWindows switches off actions from several builders. Make creates each action as a
 * child of this object and registers its caption entry with the shared TranslatedTexts. The View
 * menu borrows the spectrum display's actions by pointer and registers no captions for them.
 */
#include "korvel/StationActions.h"

#include <QAction>
#include <QActionGroup>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

#include "widgets/SpectrumActions.h"

namespace zid::korvel {
namespace {

// Caption suffix passed to Make for actions that open a further window.
const QString kDialog = QStringLiteral("...");

// The Russian title is only the starting text. Callers register a translated entry afterwards,
// except for the language menu, which keeps its fixed title.
QMenu* NamedMenu(QMenuBar* bar, const char* name, const QString& russianTitle) {
    QMenu* menu = bar->addMenu(russianTitle);
    menu->setObjectName(name);
    return menu;
}

}  // namespace

TStationActions::TStationActions(QMainWindow* window, const widgets::TSpectrumActions& spectrum,
                                 common::TranslatedTexts& texts)
    : QObject(window) {
    BuildFileMenu(window, texts);
    BuildViewMenu(window, spectrum, texts);
    BuildSetupMenu(window, texts);
    BuildToolsMenu(window, texts);
    BuildLanguageMenu(window);
    BuildToolBar(window, texts);
    DisableLaterWindows();
}

// The action's parent is this object, which in turn is a child of the window. A negative entry
// skips registration, and the caller then sets the text itself.
QAction* TStationActions::Make(const char* name, common::TranslatedTexts& texts, int entry,
                               const QString& suffix) {
    auto* action = new QAction(this);
    action->setObjectName(name);
    if (entry >= 0)
        texts.Add(action, entry, suffix);
    return action;
}

void TStationActions::BuildFileMenu(QMainWindow* window, common::TranslatedTexts& texts) {
    QStyle* style = window->style();
    AReceive = Make("AReceive", texts, 6);
    AAnalyse = Make("AAnalyse", texts, 7);
    AReceive->setCheckable(true);
    AAnalyse->setCheckable(true);
    AOpenFile = Make("AOpenFile", texts, 3, kDialog);
    AOpenFile->setIcon(style->standardIcon(QStyle::SP_DialogOpenButton));
    AOpenFile->setShortcut(QKeySequence::Open);
    ASaveFileAs = Make("ASaveFileAs", texts, 4, kDialog);
    ASaveFileAs->setIcon(style->standardIcon(QStyle::SP_DialogSaveButton));
    ASaveFileAs->setShortcut(QKeySequence::Save);
    ACloseSpectr = Make("ACloseSpectr", texts, 19);
    ACloseSpectr->setIcon(style->standardIcon(QStyle::SP_DialogCloseButton));
    ASaveFormAsPicture = Make("ASaveFormAsPicture", texts, 236, kDialog);
    AExit = Make("AExit", texts, 21);
    AExit->setShortcut(QKeySequence::Quit);
    // With entry -1 the viewer action is never registered with texts, so only setText below gives
    // it a caption.
    AExecViewer = Make("AExecViewer", texts, -1);
    AExecViewer->setText("Lirast");
    AExecViewer->setIcon(style->standardIcon(QStyle::SP_FileDialogContentsView));

    QMenu* file = NamedMenu(window->menuBar(), "FileMenu", QString::fromUtf8("Файл"));
    texts.Add(file, 5);
    file->addAction(AReceive);
    file->addAction(AAnalyse);
    file->addSeparator();
    file->addAction(AOpenFile);
    // The recent-files submenu starts empty with a blank title; its title comes from entry 20.
    ListItem = file->addMenu(QString());
    ListItem->setObjectName("ListItem");
    texts.Add(ListItem, 20);
    file->addAction(ASaveFileAs);
    file->addAction(ACloseSpectr);
    file->addSeparator();
    file->addAction(ASaveFormAsPicture);
    file->addSeparator();
    file->addAction(AExit);
    // The quick-open menu is parented to the window but placed in no menu here. BuildToolBar
    // attaches it to the open button, so this builder must run first.
    QuickOpenMenu = new QMenu(window);
    QuickOpenMenu->setObjectName("QuickOpenMenu");
}

void TStationActions::BuildViewMenu(QMainWindow* window, const widgets::TSpectrumActions& spectrum,
                                    common::TranslatedTexts& texts) {
    // These actions belong to the display and are only referenced here. None passes through Make,
    // so none is registered with texts.
    ARepaint = spectrum.ARepaint;
    AConPt = spectrum.AConPt;
    AIncScale = spectrum.AIncScale;
    ADecScale = spectrum.ADecScale;
    AAllView = spectrum.AAllView;
    AStandVisir = spectrum.AStandVisir;
    AVisir1 = spectrum.AVisir1;
    AVisir2 = spectrum.AVisir2;
    AGraph = Make("AGraph", texts, 26, kDialog);
    AGraph->setCheckable(true);
    AToolBar = Make("AToolBar", texts, 32);
    AToolBar->setCheckable(true);
    AMessageView = Make("AMessageView", texts, 33);
    AMessageView->setCheckable(true);

    QMenu* view = NamedMenu(window->menuBar(), "ViewMenu", QString::fromUtf8("Вид"));
    texts.Add(view, 8);
    view->addAction(ARepaint);
    view->addSeparator();
    view->addAction(AGraph);
    view->addSeparator();
    view->addAction(AConPt);
    view->addSeparator();
    view->addActions({AIncScale, ADecScale, AAllView});
    view->addSeparator();
    view->addActions({AStandVisir, AVisir1, AVisir2});
    view->addSeparator();
    view->addAction(AToolBar);
    view->addSeparator();
    view->addAction(AMessageView);
}

void TStationActions::BuildSetupMenu(QMainWindow* window, common::TranslatedTexts& texts) {
    ACalibr = Make("ACalibr", texts, 10, kDialog);
    AFBounds = Make("AFBounds", texts, 11, kDialog);
    ATables = Make("ATables", texts, 12, kDialog);
    ACurrSetup = Make("ACurrSetup", texts, 13, kDialog);
    ASetupComm = Make("ASetupComm", texts, 14, kDialog);
    ASetupParams = Make("ASetupParams", texts, 15, kDialog);
    AColorSetup = Make("AColorSetup", texts, 16, kDialog);
    // A checkable switch with no suffix, since it opens no window.
    APrecision = Make("APrecision", texts, 171);
    APrecision->setCheckable(true);
    ALoadCfg = Make("ALoadCfg", texts, 17, kDialog);
    AHardware = Make("AHardware", texts, 173, kDialog);

    QMenu* setup = NamedMenu(window->menuBar(), "SetupMenu", QString::fromUtf8("Настройка"));
    texts.Add(setup, 9);
    setup->addActions({ACalibr, AFBounds, ATables, ACurrSetup, ASetupComm, ASetupParams, AColorSetup});
    setup->addSeparator();
    setup->addAction(APrecision);
    setup->addSeparator();
    setup->addAction(ALoadCfg);
    setup->addSeparator();
    setup->addAction(AHardware);
}

void TStationActions::BuildToolsMenu(QMainWindow* window, common::TranslatedTexts& texts) {
    ARestore = Make("ARestore", texts, 142);
    AGlissSpectr = Make("AGlissSpectr", texts, 141, kDialog);
    AFindMin = Make("AFindMin", texts, 217);
    // Hidden, yet still added to the Tools menu below, so showing it later puts it in place.
    AFindMin->setVisible(false);
    AAutoRecord = Make("AAutoRecord", texts, 164, kDialog);
    AAutoSave = Make("AAutoSave", texts, 144, kDialog);
    AAbout = Make("AAbout", texts, 145, kDialog);

    QMenu* tools = NamedMenu(window->menuBar(), "ToolsMenu", QString::fromUtf8("Инструменты"));
    texts.Add(tools, 140);
    tools->addActions({ARestore, AGlissSpectr, AFindMin, AAutoRecord, AAutoSave});
    tools->addSeparator();
    tools->addAction(AAbout);
}

void TStationActions::BuildLanguageMenu(QMainWindow* window) {
    // Fixed English words in every language, so that a user who cannot read the current one
    // still finds the way back.
    QMenu* language = NamedMenu(window->menuBar(), "LanguageMenu", "Language");
    // A QActionGroup is exclusive by default, so checking one language unchecks the others.
    Languages = new QActionGroup(this);
    static const char* const kNames[] = {"English", "Russian", "German", "Chinese"};
    // The bound 4 matches both kNames and LanguageItems, and setData(i) stores the language index
    // in this order.
    for (int i = 0; i < 4; ++i) {
        LanguageItems[i] = language->addAction(kNames[i]);
        LanguageItems[i]->setObjectName(QString("Language%1").arg(kNames[i]));
        LanguageItems[i]->setCheckable(true);
        LanguageItems[i]->setData(i);
        Languages->addAction(LanguageItems[i]);
    }
    // Chinese is reached only through the stored settings.
    LanguageItems[3]->setVisible(false);
}

void TStationActions::BuildToolBar(QMainWindow* window, common::TranslatedTexts& texts) {
    // FastBtn carries the auto-scan and auto-redraw items as its drop-down menu; both items start
    // disabled.
    FastBtn = Make("FastBtn", texts, 23);
    AutoScanItem = Make("AutoScanItem", texts, 130);
    AutoRedrawItem = Make("AutoRedrawItem", texts, 131);
    AutoScanItem->setCheckable(true);
    AutoRedrawItem->setCheckable(true);
    AutoScanItem->setEnabled(false);
    AutoRedrawItem->setEnabled(false);
    auto* scanMenu = new QMenu(window);
    scanMenu->setObjectName("FastMenu");
    scanMenu->addActions({AutoScanItem, AutoRedrawItem});
    FastBtn->setMenu(scanMenu);
    // These are separate checkable actions from AAutoRecord and AAutoSave: they share caption
    // entries but carry no dialog suffix.
    AutoRecordBtn = Make("AutoRecordBtn", texts, 164);
    AutoSaveBtn = Make("AutoSaveBtn", texts, 144);
    AutoRecordBtn->setCheckable(true);
    AutoSaveBtn->setCheckable(true);

    // An empty title and a fixed position; the toolbar's object name identifies it.
    MainBar = window->addToolBar(QString());
    MainBar->setObjectName("MainBar");
    MainBar->setMovable(false);
    MainBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    MainBar->addAction(ASaveFileAs);
    MainBar->addAction(AOpenFile);
    // widgetForAction returns the button Qt made when the action was added. With MenuButtonPopup a
    // click opens a file and the arrow shows the quick-open list.
    if (auto* openButton = qobject_cast<QToolButton*>(MainBar->widgetForAction(AOpenFile))) {
        openButton->setMenu(QuickOpenMenu);
        openButton->setPopupMode(QToolButton::MenuButtonPopup);
    }
    MainBar->addAction(AExecViewer);
    MainBar->addAction(ACloseSpectr);
    MainBar->addSeparator();
    MainBar->addActions({AReceive, AAnalyse, FastBtn});
    // The button takes FastBtn's menu set above, and this mode keeps the button's main part
    // triggering FastBtn itself.
    if (auto* fastButton = qobject_cast<QToolButton*>(MainBar->widgetForAction(FastBtn)))
        fastButton->setPopupMode(QToolButton::MenuButtonPopup);
    MainBar->addSeparator();
    MainBar->addActions({AutoRecordBtn, AutoSaveBtn});
}

void TStationActions::DisableLaterWindows() {
    // Each action of another window is enabled when the main window is given that window, so that
    // a station built without one offers nothing that does nothing.
    for (QAction* later : {ATables, ACalibr, AFBounds, ACurrSetup, ASetupParams, AHardware, ASetupComm,
                           AColorSetup, AAutoRecord, AAutoSave, AutoRecordBtn, AutoSaveBtn, AGraph})
        later->setEnabled(false);
    // Saving and undoing a smoothing start disabled; nothing in this file enables them again.
    ASaveFileAs->setEnabled(false);
    ARestore->setEnabled(false);
}

}  // namespace zid::korvel
