#pragma once
#include <memory>

namespace zid::widgets {
class TGraphForm;
}

namespace zid::denvola {

class TQxManageMainForm;
struct TManagerContext;

/// The manager's windows in their order of creation: the main window first, then the moisture
/// graph. They live as long as this object; the main window unbinds the others before they go.
class TDenvolaWindows {
public:
    explicit TDenvolaWindows(TManagerContext& context);
    ~TDenvolaWindows();

    TQxManageMainForm& Main() { return *main_; }
    widgets::TGraphForm& Graph() { return *graph_; }

private:
    std::unique_ptr<TQxManageMainForm> main_;
    std::unique_ptr<widgets::TGraphForm> graph_;
};

}  // namespace zid::denvola
