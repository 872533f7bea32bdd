#pragma once
#include <QObject>

#include "common/TranslatedTexts.h"

class QAction;
class QActionGroup;
class QMainWindow;
class QMenu;
class QToolBar;
class QToolButton;

namespace zid::widgets {
class TSpectrumActions;
}

namespace zid::korvel {

/// Every action of the station's main window with its menus and tool bar, named as the station has
/// always named them. The window connects the handlers; this class only builds and labels.
class TStationActions : public QObject {
public:
    /// Builds the actions, the menu bar and the tool bar `MainBar` of `window`; every translatable
    /// caption is registered in `texts`. The spectrum display's own actions (view range, zoom,
    /// pointers, redraw) join the View menu; the display keeps handling and labelling them.
    TStationActions(QMainWindow* window, const widgets::TSpectrumActions& spectrum,
                    common::TranslatedTexts& texts);

    // File
    QAction *AReceive, *AAnalyse, *AOpenFile, *ASaveFileAs, *ACloseSpectr, *ASaveFormAsPicture, *AExit;
    QAction* AExecViewer;
    QMenu* ListItem;       ///< recent files
    QMenu* QuickOpenMenu;  ///< the same list on the open button's drop-down
    // View; the display's actions are its own, listed here for the menus.
    QAction *ARepaint, *AGraph, *AConPt, *AIncScale, *ADecScale, *AAllView, *AStandVisir, *AVisir1, *AVisir2;
    QAction *AToolBar, *AMessageView;
    // Setup
    QAction *ACalibr, *AFBounds, *ATables, *ACurrSetup, *ASetupComm, *ASetupParams, *AColorSetup;
    QAction *APrecision, *ALoadCfg, *AHardware;
    // Tools
    QAction *ARestore, *AGlissSpectr, *AFindMin, *AAutoRecord, *AAutoSave, *AAbout;
    // Tool bar
    QAction *FastBtn, *AutoScanItem, *AutoRedrawItem, *AutoRecordBtn, *AutoSaveBtn;
    // Language: English, Russian, German and the hidden Chinese, in language index order.
    QActionGroup* Languages;
    QAction* LanguageItems[4];

    QToolBar* MainBar;

private:
    QAction* Make(const char* name, common::TranslatedTexts& texts, int entry, const QString& suffix = {});
    void BuildFileMenu(QMainWindow* window, common::TranslatedTexts& texts);
    void BuildViewMenu(QMainWindow* window, const widgets::TSpectrumActions& spectrum,
                       common::TranslatedTexts& texts);
    void BuildSetupMenu(QMainWindow* window, common::TranslatedTexts& texts);
    void BuildToolsMenu(QMainWindow* window, common::TranslatedTexts& texts);
    void BuildLanguageMenu(QMainWindow* window);
    void BuildToolBar(QMainWindow* window, common::TranslatedTexts& texts);
    void DisableLaterWindows();
};

}  // namespace zid::korvel
