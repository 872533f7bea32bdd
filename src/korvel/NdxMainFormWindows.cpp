// The main window's part in the station's other windows: the meter settings, connection and colour
// windows, the table editor, results logging and autosave with their dialogs, and the moisture
// graph.
#include <QAction>
#include <QToolBar>
#include <algorithm>
#include <exception>
#include <initializer_list>

#include "common/DescriptMenager.h"
#include "korvel/AutoSaveForm.h"
#include "korvel/AutoSaveSetForm.h"
#include "korvel/BottomPanel.h"
#include "korvel/BoundsSetupForm.h"
#include "korvel/ColorSetupForm.h"
#include "korvel/CurrSetupForm.h"
#include "korvel/DazAboutForm.h"
#include "korvel/GlissForm.h"
#include "korvel/HardwareForm.h"
#include "korvel/LoggingControls.h"
#include "korvel/NdxMainForm.h"
#include "korvel/NdxMessageForm.h"
#include "korvel/NdxStatusBar.h"
#include "korvel/SetClbForm.h"
#include "korvel/SetComFrm.h"
#include "korvel/SetParamsForm.h"
#include "korvel/StationActions.h"
#include "korvel/StationFiles.h"
#include "korvel/StationLogger.h"
#include "korvel/StationReadouts.h"
#include "meter1/ZidurivaComm.h"
#include "tables1/TableForm.h"
#include "widgets/GraphForm.h"
#include "widgets/ProcessForm.h"
#include "widgets/SpectrumView.h"
#include "widgets/WindowPlacing.h"

namespace zid::korvel {

// The pointers are copied before the Bind steps, since each of those steps reads windows_. When
// the user closes the message window, its close handler keeps the menu check and the stored
// visibility in step. The table action is enabled only when a table editor exists.
void TNdxMainForm::SetWindows(const TStationWindows& windows) {
    windows_ = windows;
    if (windows_.Messages) {
        windows_.Messages->OnClose = [this] {
            actions_->AMessageView->setChecked(false);
            cfg_.MsgPlacement.Visible = false;
        };
    }
    actions_->ATables->setEnabled(windows_.Tables != nullptr);
    BindSettingsWindows();
    BindLogging();
    BindGraph();
}

// Clears every callback that captures this or a window pointer. It destroys the logging controls,
// which hold the two logging dialogs by reference, then empties windows_ so every later null check
// skips the windows.
void TNdxMainForm::ReleaseWindows() {
    comm_->OnTable = nullptr;
    if (windows_.Connection)
        windows_.Connection->OnReconnect = nullptr;
    logger_->SaveGraph = nullptr;
    logging_.reset();
    if (windows_.Messages)
        windows_.Messages->OnClose = nullptr;
    if (windows_.Graph)
        windows_.Graph->OnClose = nullptr;
    windows_ = {};
}

// Each settings action is enabled only when its window exists.
void TNdxMainForm::BindSettingsWindows() {
    actions_->ACalibr->setEnabled(windows_.SetClb != nullptr);
    actions_->AFBounds->setEnabled(windows_.Bounds != nullptr);
    actions_->ACurrSetup->setEnabled(windows_.CurrSetup != nullptr);
    actions_->ASetupParams->setEnabled(windows_.SetParams != nullptr);
    actions_->AHardware->setEnabled(windows_.Hardware != nullptr);
    actions_->ASetupComm->setEnabled(windows_.Connection != nullptr);
    actions_->AColorSetup->setEnabled(windows_.Colours != nullptr);
    // New port settings take effect as AReceive would: the port reopens, the cycle restarts from
    // its first step, a fast spectrum ends, and the status bar tells the port and rate.
    if (windows_.Connection)
        windows_.Connection->OnReconnect = [this] { ReceiveExecute(); };
}

// show, raise and activate together bring a window that is already open to the front and give it
// focus.
void TNdxMainForm::ShowSettingsWindow(QWidget* window) {
    if (!window)
        return;
    window->show();
    window->raise();
    window->activateWindow();
}

// The view is redrawn only when the colour dialog reports that it was accepted.
void TNdxMainForm::ColourSetupExecute() {
    if (windows_.Colours && windows_.Colours->Execute())
        view_->Redraw();
}

// Only the four meter settings windows are cleared; the hardware window is not among them.
void TNdxMainForm::ClearActualValues() {
    if (windows_.SetClb)
        windows_.SetClb->ClearActualValues();
    if (windows_.Bounds)
        windows_.Bounds->ClearActualValues();
    if (windows_.CurrSetup)
        windows_.CurrSetup->ClearActualValues();
    if (windows_.SetParams)
        windows_.SetParams->ClearActualValues();
}

// Both logging dialogs are required. Without either, logging_ stays null and ApplyWindowsLanguage
// skips it.
void TNdxMainForm::BindLogging() {
    if (!windows_.AutoRecord || !windows_.AutoSave)
        return;
    const TLoggingActions loggingActions{actions_->AAutoRecord, actions_->AAutoSave, actions_->AutoRecordBtn,
                                         actions_->AutoSaveBtn, actions_->MainBar};
    logging_ = std::make_unique<TLoggingControls>(*logger_, cfg_, loggingActions, *windows_.AutoRecord,
                                                  *windows_.AutoSave, context_.Dialogs, this);
}

// The SaveGraph lambda captures the graph pointer itself, which is why ReleaseWindows must clear
// it before the graph is destroyed. Closing the graph unchecks its menu action.
void TNdxMainForm::BindGraph() {
    widgets::TGraphForm* graph = windows_.Graph;
    actions_->AGraph->setEnabled(graph != nullptr);
    if (!graph)
        return;
    // Every autosaved configuration carries the graph, as a saved one does.
    logger_->SaveGraph = [graph](const std::string& fileName) { graph->WritePoints(fileName); };
    graph->OnClose = [this] { actions_->AGraph->setChecked(false); };
}

// Placed only on its first show; after that it opens wherever it was left.
void TNdxMainForm::GraphExecute(bool shown) {
    widgets::TGraphForm* graph = windows_.Graph;
    if (!graph)
        return;
    if (shown && !graphPlaced_)
        PlaceGraphBesideWindow();
    graph->setVisible(shown);
    if (shown)
        graph->raise();
}

void TNdxMainForm::PlaceGraphBesideWindow() {
    // Never placed before, the graph would open wherever the window system puts a new window,
    // often over the menu bar.
    graphPlaced_ = true;
    widgets::PlaceBesideWindow(windows_.Graph, this);
}

void TNdxMainForm::SetGraphSampling(bool on) {
    if (windows_.Graph)
        windows_.Graph->SetSampling(on);
}

// Reads the graph points from a configuration file and reports a read error in a box instead of
// passing it on.
void TNdxMainForm::LoadGraph(const std::string& fileName) {
    // Only a configuration file is an ini text with a graph section; a spectrum file has none.
    if (!windows_.Graph || !TStationFiles::HasKind(fileName, "CFG"))
        return;
    try {
        windows_.Graph->ReadPoints(fileName);
    } catch (const std::exception& error) {
        // The points read before the fault stay on the graph.
        context_.Dialogs.ShowError(kCaption, error.what());
    }
}

// Unlike LoadGraph, any exception from WritePoints is not caught here.
void TNdxMainForm::SaveGraph(const std::string& fileName) {
    // A failure goes to the file action, which reports it with the file's name.
    if (windows_.Graph)
        windows_.Graph->WritePoints(fileName);
}

void TNdxMainForm::TablesExecute() {
    if (windows_.Tables)
        windows_.Tables->Open();
}

void TNdxMainForm::ResetTableEditor() {
    if (windows_.Tables)
        windows_.Tables->StartWaiting();
}

// The same checksum both forms the text and selects the table description shown beside it.
void TNdxMainForm::ShowTableChecksum() {
    if (!windows_.Tables)
        return;
    const uint16_t checksum = windows_.Tables->CheckSum();
    statusBar_->SetText(
        TNdxStatusBar::ChecksumPanel,
        QString::fromStdString(TableChecksumText(checksum, descriptions_->TableDescription(checksum))));
}

// Every window that exists is hidden; null entries are skipped.
void TNdxMainForm::HideOtherWindows() {
    const TStationWindows& w = windows_;
    for (QWidget* window : std::initializer_list<QWidget*>{
             w.Messages, w.SetClb, w.Bounds, w.Tables, w.CurrSetup, w.Connection, w.SetParams, w.Process,
             w.Gliss, w.About, w.Colours, w.Hardware, w.AutoRecord, w.AutoSave, w.Graph})
        if (window)
            window->hide();
}

// Passes the language to every window that exists and to the logging controls, if they were
// created.
void TNdxMainForm::ApplyWindowsLanguage(int language) {
    if (windows_.Messages)
        windows_.Messages->ApplyLanguage(language);
    if (windows_.SetClb)
        windows_.SetClb->ApplyLanguage(language);
    if (windows_.Bounds)
        windows_.Bounds->ApplyLanguage(language);
    if (windows_.Tables)
        windows_.Tables->ApplyLanguage(language);
    if (windows_.CurrSetup)
        windows_.CurrSetup->ApplyLanguage(language);
    if (windows_.Connection)
        windows_.Connection->ApplyLanguage(language);
    if (windows_.SetParams)
        windows_.SetParams->ApplyLanguage(language);
    if (windows_.Process)
        windows_.Process->ApplyLanguage(language);
    if (windows_.Gliss)
        windows_.Gliss->ApplyLanguage(language);
    if (windows_.About)
        windows_.About->ApplyLanguage(language);
    if (windows_.Colours)
        windows_.Colours->ApplyLanguage(language);
    if (windows_.Hardware)
        windows_.Hardware->ApplyLanguage(language);
    if (windows_.AutoRecord)
        windows_.AutoRecord->ApplyLanguage(language);
    if (windows_.AutoSave)
        windows_.AutoSave->ApplyLanguage(language);
    if (logging_)
        logging_->ApplyLanguage(language);
    if (windows_.Graph)
        windows_.Graph->ApplyLanguage(language);
}

}  // namespace zid::korvel
