#include "denvola/DenvolaWindows.h"

#include <QAction>

#include "denvola/ManagerActions.h"
#include "denvola/ManagerContext.h"
#include "denvola/ManagerDialog.h"
#include "denvola/QxManageMainForm.h"
#include "denvola/loader/CfgLoadForm.h"
#include "widgets/GraphForm.h"

namespace zid::denvola {

TDenvolaWindows::TDenvolaWindows(TManagerContext& context)
    : main_(std::make_unique<TQxManageMainForm>(context)) {
    TQxManageMainForm* main = main_.get();
    // The dialogs in their order of creation: link, scan range, averaging, setup, tables,
    // algorithm, calibration frequency, density, analog inputs, current outputs, digital outputs;
    // the logging dialogs belong to the main window; the loader comes after the graph.
    // The manager samples its graph once a second, plainly.
    graph_ = std::make_unique<widgets::TGraphForm>(
        context.Timers, [main] { return main->GraphMoisture(); }, main, 1);
    main_->SetGraph(graph_.get());
    cfgLoad_ = AddDialog(main_->Actions().ALoadCfg, new TCfgLoadForm(*main_));
}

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
    main_->ReleaseWindows();
    graph_.reset();
    main_.reset();
}

}  // namespace zid::denvola
