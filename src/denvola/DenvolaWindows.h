#pragma once
#include <memory>

class QAction;

namespace zid::widgets {
class TGraphForm;
}

namespace zid::denvola {

namespace io {
class TCurrOutSettingsForm;
class TDazAnalogForm;
class TDgitalOutForm;
}  // namespace io

class TDensityForm;
class TManagerDialog;
class TQxManageMainForm;
class TSetupForm;
class TTableForm2;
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
    io::TDazAnalogForm& AnalogForm() { return *analogForm_; }
    io::TCurrOutSettingsForm& CurrOutSettingsForm() { return *currOutSettingsForm_; }
    io::TDgitalOutForm& DgitalOutForm() { return *dgitalOutForm_; }
    TSetupForm& Setup() { return *setup_; }
    TDensityForm& Density() { return *density_; }
    TTableForm2& Tables() { return *tables_; }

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
    // Children of the main window, which frees them.
    io::TDazAnalogForm* analogForm_ = nullptr;
    io::TCurrOutSettingsForm* currOutSettingsForm_ = nullptr;
    io::TDgitalOutForm* dgitalOutForm_ = nullptr;
    TSetupForm* setup_ = nullptr;      ///< a child of the main window
    TDensityForm* density_ = nullptr;  ///< a child of the main window
    TTableForm2* tables_ = nullptr;  ///< a child of the main window
};

}  // namespace zid::denvola
