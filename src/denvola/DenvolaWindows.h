#pragma once
#include <memory>

class QAction;

namespace zid::widgets {
class TGraphForm;
}

namespace zid::denvola {

class TAverageForm;
class TBoundsSetupForm2;
class TCurrOutSettingsForm;
class TDazAnalogForm;
class TDgitalOutForm;
class TDensityForm;
class TCfgLoadForm;
class TManagerDialog;
class TQxManageMainForm;
class TSetClbForm2;
class TSetComFrm2;
class TSetParamsForm2;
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
    TDazAnalogForm& AnalogForm() { return *analogForm_; }
    TCurrOutSettingsForm& CurrOutSettingsForm() { return *currOutSettingsForm_; }
    TDgitalOutForm& DgitalOutForm() { return *dgitalOutForm_; }
    TSetupForm& Setup() { return *setup_; }
    TDensityForm& Density() { return *density_; }
    TTableForm2& Tables() { return *tables_; }
    TSetComFrm2& SetComFrm() { return *setComFrm_; }
    TBoundsSetupForm2& BoundsSetupForm() { return *boundsSetupForm_; }
    TAverageForm& AverageForm() { return *averageForm_; }
    TSetParamsForm2& SetParamsForm() { return *setParamsForm_; }
    TSetClbForm2& SetClbForm() { return *setClbForm_; }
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
    // Children of the main window, which frees them.
    TDazAnalogForm* analogForm_ = nullptr;
    TCurrOutSettingsForm* currOutSettingsForm_ = nullptr;
    TDgitalOutForm* dgitalOutForm_ = nullptr;
    TSetupForm* setup_ = nullptr;
    TDensityForm* density_ = nullptr;
    TTableForm2* tables_ = nullptr;
    TSetComFrm2* setComFrm_ = nullptr;
    TBoundsSetupForm2* boundsSetupForm_ = nullptr;
    TAverageForm* averageForm_ = nullptr;
    TSetParamsForm2* setParamsForm_ = nullptr;
    TSetClbForm2* setClbForm_ = nullptr;
    TCfgLoadForm* cfgLoad_ = nullptr;
};

}  // namespace zid::denvola
