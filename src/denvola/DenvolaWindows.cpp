#include "denvola/DenvolaWindows.h"

#include "denvola/ManagerContext.h"
#include "denvola/QxManageMainForm.h"
#include "widgets/GraphForm.h"

namespace zid::denvola {

TDenvolaWindows::TDenvolaWindows(TManagerContext& context)
    : main_(std::make_unique<TQxManageMainForm>(context)) {
    TQxManageMainForm* main = main_.get();
    // The manager samples its graph once a second, plainly.
    graph_ = std::make_unique<widgets::TGraphForm>(
        context.Timers, [main] { return main->GraphMoisture(); }, main, 1);
    main_->SetGraph(graph_.get());
}

TDenvolaWindows::~TDenvolaWindows() {
    main_->ReleaseWindows();
    graph_.reset();
    main_.reset();
}

}  // namespace zid::denvola
