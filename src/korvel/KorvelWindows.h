#pragma once
#include <memory>

#include "korvel/StationContext.h"

namespace zid::tables1 {
class TTableForm;
}
namespace zid::widgets {
class TGraphForm;
class TProcessForm;
}  // namespace zid::widgets

namespace zid::korvel {

class TNdxMainForm;
class TNdxMessageForm;
class TGlissForm;
class TDazAboutForm;
class TAutoSaveForm;
class TAutoSaveSetForm;
class TBoundsSetupForm;
class TColorSetupForm;
class TCurrSetupForm;
class THardwareForm;
class TSetClbForm;
class TSetComFrm;
class TSetParamsForm;

/// The station's windows, created in the station's order: the main window first, then the message
/// window, the calibration frequency, scan range, table, current output, connection and search
/// parameter windows, the progress window, the smoothing dialog, the about box, the colour and
/// hardware windows, the results log and autosave dialogs and the moisture graph. They live as
/// long as this object; the program shows the main window and runs the event loop.
class TKorvelWindows {
public:
    explicit TKorvelWindows(TStationContext& context);
    ~TKorvelWindows();

    TNdxMainForm& Main() { return *main_; }
    TNdxMessageForm& Messages() { return *messages_; }
    TSetClbForm& SetClb() { return *setClb_; }
    TBoundsSetupForm& Bounds() { return *bounds_; }
    tables1::TTableForm& Tables() { return *tables_; }
    TCurrSetupForm& CurrSetup() { return *currSetup_; }
    TSetComFrm& Connection() { return *connection_; }
    TSetParamsForm& SetParams() { return *setParams_; }
    widgets::TProcessForm& Process() { return *process_; }
    TColorSetupForm& Colours() { return *colours_; }
    THardwareForm& Hardware() { return *hardware_; }
    TAutoSaveForm& AutoRecord() { return *autoRecord_; }
    TAutoSaveSetForm& AutoSave() { return *autoSave_; }
    widgets::TGraphForm& Graph() { return *graph_; }

private:
    // The main window goes last: the others are its top-level children in name only.
    std::unique_ptr<TNdxMainForm> main_;
    std::unique_ptr<TNdxMessageForm> messages_;
    std::unique_ptr<TSetClbForm> setClb_;
    std::unique_ptr<TBoundsSetupForm> bounds_;
    std::unique_ptr<tables1::TTableForm> tables_;
    std::unique_ptr<TCurrSetupForm> currSetup_;
    std::unique_ptr<TSetComFrm> connection_;
    std::unique_ptr<TSetParamsForm> setParams_;
    std::unique_ptr<widgets::TProcessForm> process_;
    std::unique_ptr<TGlissForm> gliss_;
    std::unique_ptr<TDazAboutForm> about_;
    std::unique_ptr<TColorSetupForm> colours_;
    std::unique_ptr<THardwareForm> hardware_;
    std::unique_ptr<TAutoSaveForm> autoRecord_;
    std::unique_ptr<TAutoSaveSetForm> autoSave_;
    std::unique_ptr<widgets::TGraphForm> graph_;
};

}  // namespace zid::korvel
