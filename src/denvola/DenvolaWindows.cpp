/*
 * Builds the manager's main window, binds each setup, table, input/output and loader dialog to the
 * main window's action that opens it, and creates the moisture graph fed from the main window. The
 * main window is created first because every dialog takes it as parent and owner. The graph is
 * handed to the main window before the loader dialog is bound. Teardown runs the other way: the
 * main window lets go of the other windows, then the graph goes, then the main window and with it
 * its dialog children.
 */
#include "denvola/DenvolaWindows.h"

#include <QAction>

#include "denvola/ManagerActions.h"
#include "denvola/ManagerContext.h"
#include "denvola/ManagerDialog.h"
#include "denvola/QxManageMainForm.h"
#include "denvola/io/CurrOutSettingsForm.h"
#include "denvola/io/DazAnalogForm.h"
#include "denvola/io/DgitalOutForm.h"
#include "denvola/loader/CfgLoadForm.h"
#include "denvola/setup/AverageForm.h"
#include "denvola/setup/BoundsSetupForm2.h"
#include "denvola/setup/DensityForm.h"
#include "denvola/setup/SetClbForm2.h"
#include "denvola/setup/SetComFrm2.h"
#include "denvola/setup/SetParamsForm2.h"
#include "denvola/setup/SetupForm.h"
#include "denvola/tables/TableForm2.h"
#include "widgets/GraphForm.h"

namespace zid::denvola {

TDenvolaWindows::TDenvolaWindows(TManagerContext& context)
    : main_(std::make_unique<TQxManageMainForm>(context)) {
    // The graph's sampling lambda keeps this raw pointer, so the destructor must reset graph_
    // before main_ to keep the pointer valid as long as the graph can call it.
    TQxManageMainForm* main = main_.get();
    // The dialogs in their order of creation: link, scan range, averaging, setup, tables,
    // algorithm, calibration frequency, density, analog inputs, current outputs, digital outputs;
    // the logging dialogs belong to the main window; the loader comes after the graph.
    TManagerActions& actions = main_->Actions();
    setComFrm_ = AddDialog(actions.ASetupComm, new TSetComFrm2(*main_));
    boundsSetupForm_ = AddDialog(actions.ASetupBounds, new TBoundsSetupForm2(*main_));
    averageForm_ = AddDialog(actions.ASetAvg, new TAverageForm(*main_));
    setup_ = AddDialog(actions.ASetup, new TSetupForm(*main_));
    tables_ = AddDialog(actions.ATables, new TTableForm2(*main_));
    setParamsForm_ = AddDialog(actions.ASetAlgoritm, new TSetParamsForm2(*main_));
    setClbForm_ = AddDialog(actions.ASetCalibFreq, new TSetClbForm2(*main_));
    density_ = AddDialog(actions.ADensitySetup, new TDensityForm(*main_));
    analogForm_ = AddDialog(actions.AAnalogin, new TDazAnalogForm(*main_));
    currOutSettingsForm_ = AddDialog(actions.ACurOutSettings, new TCurrOutSettingsForm(*main_));
    dgitalOutForm_ = AddDialog(actions.ADigOutSetup, new TDgitalOutForm(*main_));
    // The manager samples its graph once a second, plainly.
    graph_ = std::make_unique<widgets::TGraphForm>(
        context.Timers, [main] { return main->GraphMoisture(); }, main, 1);
    main_->SetGraph(graph_.get());
    cfgLoad_ = AddDialog(main_->Actions().ALoadCfg, new TCfgLoadForm(*main_));
}

// Enabling here is what turns on the actions TManagerActions creates disabled. The dialog is the
// connection's context, so the connection ends when the dialog is deleted. Show, raise and
// activate bring the one long-lived window forward, whether it was hidden or behind others.
void TDenvolaWindows::BindDialog(QAction* action, TManagerDialog* dialog) {
    main_->AddDialog(dialog);
    action->setEnabled(true);
    QObject::connect(action, &QAction::triggered, dialog, [dialog] {
        dialog->show();
        dialog->raise();
        dialog->activateWindow();
    });
}

TDenvolaWindows::~TDenvolaWindows() {
    // Must come first: the main window still holds pointers to the graph and the dialogs, and the
    // two resets below destroy them.
    main_->ReleaseWindows();
    graph_.reset();
    main_.reset();
}

}  // namespace zid::denvola
