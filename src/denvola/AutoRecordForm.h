#pragma once
#include <QDialog>
#include <ctime>
#include <functional>
#include <string>

#include "common/TranslatedTexts.h"
#include "denvola/ManagerSettings.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace zid::platform {
class Dialogs;
}

namespace zid::denvola {

/// The results log dialog ("AutoRecord"): on or off, the period, the columns of a record with a
/// preview of the header line, and the log file's folder and name.
class TAutoRecordForm : public QDialog {
public:
    static constexpr int kMinPeriod = 1;  ///< seconds
    static constexpr int kMaxPeriod = 7200;

    TAutoRecordForm(platform::Dialogs& dialogs, QWidget* owner = nullptr);

    /// Shows `params` and `workDir` modally. A column box changes its flag in `params` at once (also
    /// when the dialog is then cancelled). On OK the switch, period, file name and folder take the
    /// dialog's values and true is returned.
    bool Execute(TAutoSaveParams& params, std::string& workDir);
    void ShowParams(const TAutoSaveParams& params, const std::string& workDir);

    void ApplyLanguage(int language);

    /// The local time of the proposed file name; tests set a fixed one.
    std::function<std::tm()> Clock;

private:
    QCheckBox* ColumnBox(const char* name, int entry, bool TAutoSaveParams::*flag, QWidget* parent);
    void UpdateHeader();
    void Browse();

    platform::Dialogs& dialogs_;
    common::TranslatedTexts texts_;
    int language_ = 0;
    TAutoSaveParams* params_ = nullptr;
    TAutoSaveParams shown_;
    std::string workDir_;
    QCheckBox* activeBox_;
    QSpinBox* periodEdit_;
    QLineEdit* headerEdit_;
    QLabel* directoryLabel_;
    QLineEdit* nameEdit_;
    QPushButton* browseButton_;
    std::vector<std::pair<QCheckBox*, bool TAutoSaveParams::*>> columns_;
};

}  // namespace zid::denvola
