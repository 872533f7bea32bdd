#pragma once
#include <memory>
#include <string>

#include "denvola/ManagerDialog.h"
#include "denvola/loader/CfgAnalysis.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace zid::platform {
class Timer;
}

namespace zid::denvola {

class TCfgLoadRun;

/// The configuration loader: analyses a configuration file saved by the manager, lists what it
/// holds and writes the chosen groups of it into the meter through the request queue, with a
/// gauge and, at the end, a report of what the meter now holds. A load stops at the first write
/// the meter does not confirm; Abort (or closing the window) forgets the rest.
class TCfgLoadForm : public TManagerDialog {
public:
    explicit TCfgLoadForm(TQxManageMainForm& main);
    ~TCfgLoadForm() override;

    // The user's controls, for the tests that drive the window.
    QLineEdit* FileNameEdit = nullptr;
    QPushButton* BtnOpen = nullptr;
    QPlainTextEdit* InfoMem = nullptr;
    QCheckBox* BoxMain = nullptr;
    QCheckBox* BoxCalibr = nullptr;
    QCheckBox* BoxMsts = nullptr;
    QCheckBox* BoxCorr = nullptr;
    QCheckBox* BoxDens = nullptr;
    QPushButton* StartBtn = nullptr;
    QPushButton* AbortBtn = nullptr;
    QProgressBar* LoadProgress = nullptr;
    QPlainTextEdit* ReportMem = nullptr;

    /// `BtnOpen`: chooses a file in CfgDir and analyses it.
    void OpenExecute();
    /// `StartBtn`: queues the load of the ticked groups.
    void StartExecute();
    /// `AbortBtn`: forgets the requests of the load not yet sent.
    void AbortExecute();
    bool Loading() const;
    bool Busy() const override { return Loading(); }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void LanguageChanged() override;

private:
    void BuildWindow();
    void Analyse(const std::string& fileName);
    /// Why the ticked groups cannot be loaded from the analysed file, or nothing.
    std::string StartRefusal();
    void RunChanged();
    void ShowAnalysis();
    void ShowReport();
    void EnableControls();

    TCfgAnalysis analysis_;
    std::unique_ptr<TCfgLoadRun> run_;
    bool reported_ = false;  ///< the end of the current run was announced
};

}  // namespace zid::denvola
