#include "tamrik/TamrikWindows.h"

#include <optional>

#include "meter1/RegisterMap.h"
#include "meter1/ZidurivaComm.h"
#include "tables1/TableForm.h"
#include "tamrik/QxMainForm.h"
#include "widgets/GraphForm.h"
#include "widgets/ProcessForm.h"

namespace zid::tamrik {
namespace {

/// A moisture register the reader of a configuration file has just emptied holds no measurement.
constexpr uint16_t kNoValue = 0xFFFF;

}  // namespace

TTamrikWindows::TTamrikWindows(TTamrikContext& context) {
    main_ = std::make_unique<TQxMainForm>(context);
    TQxMainForm* main = main_.get();
    tables_ = std::make_unique<tables1::TTableForm>(main->Comm(), main->Config(), context.Dialogs,
                                                    main->Descriptions(), main);
    // An aborted job is forgotten with its command; the window says whether one was already sent.
    process_ = std::make_unique<widgets::TProcessForm>(
        [main] {
            const bool onLine = main->Comm().AbortJob();
            return QString::fromStdString(meter1::AbortText(onLine, main->Config().Language));
        },
        main);
    graph_ = std::make_unique<widgets::TGraphForm>(
        context.Timers,
        [main]() -> std::optional<double> {
            const meter1::TZidurivaComm& comm = main->Comm();
            const uint16_t moisture = comm.MeterImage[meter1::reg::Moisture];
            if (!comm.IsOpen() || moisture == kNoValue)
                return std::nullopt;
            return moisture / 100.0;
        },
        main);
    main_->SetWindows({tables_.get(), process_.get(), graph_.get()});
}

TTamrikWindows::~TTamrikWindows() {
    // Children of the main window that are destroyed first leave it by themselves.
    graph_.reset();
    process_.reset();
    tables_.reset();
    main_.reset();
}

}  // namespace zid::tamrik
