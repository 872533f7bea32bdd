#include "korvel/KorvelWindows.h"

#include <optional>

#include "korvel/AutoSaveForm.h"
#include "korvel/AutoSaveSetForm.h"
#include "korvel/BoundsSetupForm.h"
#include "korvel/ColorSetupForm.h"
#include "korvel/CurrSetupForm.h"
#include "korvel/DazAboutForm.h"
#include "korvel/GlissForm.h"
#include "korvel/HardwareForm.h"
#include "korvel/NdxMainForm.h"
#include "korvel/NdxMessageForm.h"
#include "korvel/SetClbForm.h"
#include "korvel/SetComFrm.h"
#include "korvel/SetParamsForm.h"
#include "meter1/RegisterMap.h"
#include "meter1/ZidurivaComm.h"
#include "tables1/TableForm.h"
#include "widgets/GraphForm.h"
#include "widgets/ProcessForm.h"

namespace zid::korvel {

TKorvelWindows::TKorvelWindows(TStationContext& context) {
    main_ = std::make_unique<TNdxMainForm>(context);
    TNdxMainForm* main = main_.get();
    meter1::TZidurivaComm& comm = main->Comm();
    common::TNdxCfg& cfg = main->Config();
    messages_ = std::make_unique<TNdxMessageForm>();
    setClb_ = std::make_unique<TSetClbForm>(comm, cfg, context.Dialogs, main);
    bounds_ = std::make_unique<TBoundsSetupForm>(comm, cfg, context.Dialogs, main);
    tables_ = std::make_unique<tables1::TTableForm>(comm, cfg, context.Dialogs, main->Descriptions(), main);
    currSetup_ = std::make_unique<TCurrSetupForm>(comm, cfg, context.Dialogs, main);
    connection_ =
        std::make_unique<TSetComFrm>(comm, main->SlavePort(), cfg, context.Dialogs, context.Timers, main);
    setParams_ = std::make_unique<TSetParamsForm>(comm, cfg, context.Dialogs, main);
    // An aborted job is forgotten with its command; the window says whether one was already sent.
    process_ = std::make_unique<widgets::TProcessForm>(
        [main] {
            const bool onLine = main->Comm().AbortJob();
            return QString::fromStdString(meter1::AbortText(onLine, main->Config().Language));
        },
        main);
    gliss_ = std::make_unique<TGlissForm>(main);
    about_ = std::make_unique<TDazAboutForm>(main);
    colours_ = std::make_unique<TColorSetupForm>(cfg, context.Dialogs, main);
    hardware_ = std::make_unique<THardwareForm>(comm, cfg, context.Dialogs, main);
    autoRecord_ = std::make_unique<TAutoSaveForm>(context.Dialogs, main);
    autoSave_ = std::make_unique<TAutoSaveSetForm>(main);
    // The graph samples the moisture register (hundredths of a percent) while the port is open.
    graph_ = std::make_unique<widgets::TGraphForm>(
        context.Timers,
        [main]() -> std::optional<double> {
            meter1::TZidurivaComm& meter = main->Comm();
            if (!meter.IsOpen())
                return std::nullopt;
            return meter.MeterImage[meter1::reg::Moisture] / 100.0;
        },
        main);
    main_->SetWindows({.Messages = messages_.get(),
                       .SetClb = setClb_.get(),
                       .Bounds = bounds_.get(),
                       .Tables = tables_.get(),
                       .CurrSetup = currSetup_.get(),
                       .Connection = connection_.get(),
                       .SetParams = setParams_.get(),
                       .Process = process_.get(),
                       .Gliss = gliss_.get(),
                       .About = about_.get(),
                       .Colours = colours_.get(),
                       .Hardware = hardware_.get(),
                       .AutoRecord = autoRecord_.get(),
                       .AutoSave = autoSave_.get(),
                       .Graph = graph_.get()});
}

TKorvelWindows::~TKorvelWindows() {
    // Nothing of the main window may reach a window that is gone; children of the main window that
    // are destroyed first leave it by themselves. The main window, with the protocol object and
    // the slave port that the others use, goes last.
    main_->ReleaseWindows();
    graph_.reset();
    autoSave_.reset();
    autoRecord_.reset();
    hardware_.reset();
    colours_.reset();
    about_.reset();
    gliss_.reset();
    process_.reset();
    setParams_.reset();
    connection_.reset();
    currSetup_.reset();
    tables_.reset();
    bounds_.reset();
    setClb_.reset();
    messages_.reset();
    main_.reset();
}

}  // namespace zid::korvel
