#pragma once
#include <memory>

#include "tamrik/TamrikContext.h"

namespace zid::tables1 {
class TTableForm;
}
namespace zid::widgets {
class TGraphForm;
class TProcessForm;
}  // namespace zid::widgets

namespace zid::tamrik {

class TQxMainForm;

/// The configurator's windows, created in its order: the main window, the calibration table
/// window, the progress window and the moisture graph. They live as long as this object; the
/// program shows the main window and runs the event loop.
class TTamrikWindows {
public:
    explicit TTamrikWindows(TTamrikContext& context);
    ~TTamrikWindows();

    TQxMainForm& Main() { return *main_; }
    tables1::TTableForm& Tables() { return *tables_; }
    widgets::TProcessForm& Process() { return *process_; }
    widgets::TGraphForm& Graph() { return *graph_; }

private:
    std::unique_ptr<TQxMainForm> main_;
    std::unique_ptr<tables1::TTableForm> tables_;
    std::unique_ptr<widgets::TProcessForm> process_;
    std::unique_ptr<widgets::TGraphForm> graph_;
};

}  // namespace zid::tamrik
