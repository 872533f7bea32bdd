#include "korvel/KorvelWindows.h"

#include "korvel/DazAboutForm.h"
#include "korvel/GlissForm.h"
#include "korvel/NdxMainForm.h"
#include "korvel/NdxMessageForm.h"
#include "meter1/ZidurivaComm.h"
#include "widgets/ProcessForm.h"

namespace zid::korvel {

TKorvelWindows::TKorvelWindows(TStationContext& context) {
    main_ = std::make_unique<TNdxMainForm>(context);
    TNdxMainForm* main = main_.get();
    messages_ = std::make_unique<TNdxMessageForm>();
    // Aborting a job is the protocol object's idle state; the meter finishes a command it has.
    process_ = std::make_unique<widgets::TProcessForm>([main] { main->Comm().SetJobState(0); }, main);
    gliss_ = std::make_unique<TGlissForm>(main);
    about_ = std::make_unique<TDazAboutForm>(main);
    main_->SetWindows({messages_.get(), process_.get(), gliss_.get(), about_.get()});
}

TKorvelWindows::~TKorvelWindows() {
    // Children of the main window that are destroyed first leave it by themselves.
    about_.reset();
    gliss_.reset();
    process_.reset();
    messages_.reset();
    main_.reset();
}

}  // namespace zid::korvel
