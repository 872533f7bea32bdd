#pragma once
#include <QDialog>
#include <ctime>
#include <functional>
#include <string>

#include "common/StationSettings.h"
#include "common/TranslatedTexts.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace zid::platform {
class Dialogs;
}

namespace zid::korvel {

/// The results log dialog ("AutoRecord"): period, the columns of a record with a preview of the
/// header line, and the log file's name and directory.
class TAutoSaveForm : public QDialog {
public:
    static constexpr int kMinPeriod = 1;  ///< seconds
    static constexpr int kMaxPeriod = 7200;

    /// `dialogs` asks for the log file when the browse button is pressed.
    explicit TAutoSaveForm(platform::Dialogs& dialogs, QWidget* owner = nullptr);

    /// Shows `params` and the log directory modally. On OK they take the dialog's values, logging
    /// is switched on in `params` and true is returned; on Cancel both stay as they were.
    bool Execute(common::TLogParams& params, std::string& logDirectory);

    /// The controls from `params`, as Execute shows them.
    void ShowParams(const common::TLogParams& params, const std::string& logDirectory);
    /// The dialog's values over `params` (period, file name, columns) and its directory.
    void TakeParams(common::TLogParams& params, std::string& logDirectory) const;

    void ApplyLanguage(int language);

    /// The local time for the proposed file name; tests set a fixed one.
    std::function<std::tm()> Clock;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* BuildControlGroup();
    QWidget* BuildContentGroup();
    QWidget* BuildFileGroup();
    QCheckBox* AddColumnBox(const char* name, int entry);
    common::TLogParams ColumnFlags() const;
    void UpdateHeader();
    void UpdateFileLabel();
    void Browse();

    platform::Dialogs& dialogs_;
    common::TranslatedTexts texts_;
    int language_ = 0;
    std::string logDirectory_;
    QSpinBox* periodEdit_ = nullptr;
    QCheckBox* numberBox_ = nullptr;
    QCheckBox* dateBox_ = nullptr;
    QCheckBox* timeBox_ = nullptr;
    QCheckBox* relativeTimeBox_ = nullptr;
    QCheckBox* temperatureBox_ = nullptr;
    QCheckBox* freqBox_ = nullptr;
    QCheckBox* koefBox_ = nullptr;
    QCheckBox* moistureBox_ = nullptr;
    QLineEdit* headerEdit_ = nullptr;
    QLineEdit* nameEdit_ = nullptr;
    QPushButton* browseButton_ = nullptr;
    QLabel* fileLabel_ = nullptr;
};

}  // namespace zid::korvel
