#pragma once
#include <memory>

#include "korvel/StationContext.h"

namespace zid::widgets {
class TProcessForm;
}

namespace zid::korvel {

class TNdxMainForm;
class TNdxMessageForm;
class TGlissForm;
class TDazAboutForm;

/// The station's windows, created in the station's order: the main window first, then the message
/// window, the progress window, the smoothing dialog and the about box. They live as long as this
/// object; the program shows the main window and runs the event loop.
class TKorvelWindows {
public:
    explicit TKorvelWindows(TStationContext& context);
    ~TKorvelWindows();

    TNdxMainForm& Main() { return *main_; }
    TNdxMessageForm& Messages() { return *messages_; }
    widgets::TProcessForm& Process() { return *process_; }

private:
    // The main window goes last: the others are its top-level children in name only.
    std::unique_ptr<TNdxMainForm> main_;
    std::unique_ptr<TNdxMessageForm> messages_;
    std::unique_ptr<widgets::TProcessForm> process_;
    std::unique_ptr<TGlissForm> gliss_;
    std::unique_ptr<TDazAboutForm> about_;
};

}  // namespace zid::korvel
