#pragma once
#include <memory>

class QAction;

namespace zid::widgets {
class TGraphForm;
}

namespace zid::denvola {

class TCfgLoadForm;
class TManagerDialog;
class TQxManageMainForm;
struct TManagerContext;

/// The manager's windows in their order of creation: the main window first, then its dialogs,
/// then the moisture graph. They live as long as this object; the main window unbinds the others before they
/// go.
class TDenvolaWindows {
public:
    explicit TDenvolaWindows(TManagerContext& context);
    ~TDenvolaWindows();

    TQxManageMainForm& Main() { return *main_; }
    widgets::TGraphForm& Graph() { return *graph_; }
    TCfgLoadForm& CfgLoad() { return *cfgLoad_; }

private:
    /// Hands `dialog` the main window's blocks and languages and lets `action` show it. The dialog
    /// is a child of the main window and goes with it.
    template <typename Dialog>
    Dialog* AddDialog(QAction* action, Dialog* dialog) {
        BindDialog(action, dialog);
        return dialog;
    }
    void BindDialog(QAction* action, TManagerDialog* dialog);

    std::unique_ptr<TQxManageMainForm> main_;
    std::unique_ptr<widgets::TGraphForm> graph_;
    TCfgLoadForm* cfgLoad_ = nullptr;  ///< a child of the main window
};

}  // namespace zid::denvola
