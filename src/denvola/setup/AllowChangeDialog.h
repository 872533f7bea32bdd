#pragma once
#include <vector>

#include "denvola/ManagerDialog.h"

class QCheckBox;
class QLayout;
class QPushButton;

namespace zid::denvola {

/// A manager dialog whose fields follow the meter until the user ticks "Внести изменения"
/// (`AllowChange`): from then on the meter's values no longer reach the fields (measured values
/// still do), the fields open for editing and `BtnSave` is enabled, exactly while it is ticked.
/// Unticking by hand gives the fields the meter's values again; so does opening the dialog, which
/// also unticks and clears the marks of changed fields.
class TAllowChangeDialog : public TManagerDialog {
public:
    /// Whether `AllowChange` is ticked.
    bool Changing() const;
    /// `BtnSave`: converts every field and queues the dialog's writes. Returns false, with a box
    /// naming the field's problem and nothing queued, when a field does not convert.
    virtual bool Save() = 0;

protected:
    TAllowChangeDialog(TQxManageMainForm& main, const char* name);

    /// `AllowChange` and `BtnSave` in one row, for the dialog's layout.
    QLayout* BuildChangeRow(QWidget* parent);
    /// A control that opens only while changing.
    void AddEditor(QWidget* editor);
    /// A field that shows a changed value in the ChangedColor; opening the dialog clears the mark.
    void AddMarkedField(QWidget* field);
    /// The meter's settings have arrived: from now on they may be changed.
    void SettingsArrived();
    bool HasSettings() const { return hasSettings_; }
    /// The meter has taken the dialog's flags: `AllowChange` goes off (and with it `BtnSave`),
    /// the fields keep what was written until the meter reports it.
    void EndChange();

    /// The meter's values as last pushed, into the fields.
    virtual void ShowMeterValues() = 0;
    /// Opening resets a dialog's own marks beyond the fields (the backup buttons).
    virtual void Opened() {}

    void showEvent(QShowEvent* event) override;

private:
    void ChangeToggled(bool changing);
    /// The meter's values in every field, none marked.
    void ShowUnchanged();

    QCheckBox* allowChange_ = nullptr;
    QPushButton* btnSave_ = nullptr;
    std::vector<QWidget*> editors_;
    std::vector<QWidget*> markedFields_;
    bool hasSettings_ = false;
};

}  // namespace zid::denvola
