#pragma once
#include <QObject>

#include "common/TranslatedTexts.h"

class QAction;
class QActionGroup;
class QMainWindow;
class QMenu;
class QToolBar;

namespace zid::denvola {

/// Every action of the manager's main window with its menus and tool bar `MainBar`. The window
/// connects the handlers; this class only builds and labels. The setup windows come with a later
/// version: their actions are shown, disabled.
class TManagerActions : public QObject {
public:
    TManagerActions(QMainWindow* window, common::TranslatedTexts& texts);

    // File
    QAction *AStart, *AStop, *ASave, *AExecViewer, *AExecBrennic, *AExit;
    // View
    QAction *AShowGraph, *ACloseSpectr;
    // Setup
    QAction *ASetupComm, *ASetCalibFreq, *ATables, *ASetAvg, *ADensitySetup, *ACurOutSettings, *ADigOutSetup,
        *AAnalogin, *ASetupBounds, *ASetAlgoritm, *ASetup;
    // Tools
    QAction *ARecordSet, *AAutoSaveSetup, *ALoadCfg;
    // Tool bar only
    QAction *FastBtn, *AutoRecordBtn, *AutoSaveBtn;
    // Language: English, Russian, German and the hidden Chinese, in language index order.
    QActionGroup* Languages;
    QAction* LanguageItems[4];

    QMenu* FileMenu;
    QToolBar* MainBar;

private:
    QAction* Make(const char* name, common::TranslatedTexts& texts, int entry, const QString& suffix = {});
    QAction* MakeFixed(const char* name, const QString& text);
    void BuildMenus(QMainWindow* window, common::TranslatedTexts& texts);
    void BuildLanguageMenu(QMainWindow* window);
    void BuildToolBar(QMainWindow* window, common::TranslatedTexts& texts);
};

}  // namespace zid::denvola
