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
class QSpinBox;

namespace zid::korvel {

/// The spectrum autosave dialog ("AutoSave"): on or off, the seconds between two configuration
/// files, and where they go with an example of their names.
class TAutoSaveSetForm : public QDialog {
public:
    static constexpr int kMinStep = 5;  ///< seconds
    static constexpr int kMaxStep = 7200;

    explicit TAutoSaveSetForm(QWidget* owner = nullptr);

    /// Shows `params` and the working directory modally. On OK the autosave switch and step take
    /// the dialog's values and true is returned; on Cancel `params` stays as it was.
    bool Execute(common::TLogParams& params, const std::string& workDir);

    void ShowParams(const common::TLogParams& params, const std::string& workDir);
    /// The dialog's switch and step over `params`.
    void TakeParams(common::TLogParams& params) const;

    void ApplyLanguage(int language);

    /// The local time for the example name; tests set a fixed one.
    std::function<std::tm()> Clock;

private:
    QWidget* BuildControlGroup();
    QWidget* BuildFileGroup();

    common::TranslatedTexts texts_;
    QCheckBox* activeBox_ = nullptr;
    QSpinBox* stepEdit_ = nullptr;
    QLabel* directoryLabel_ = nullptr;
    QLineEdit* exampleEdit_ = nullptr;
};

}  // namespace zid::korvel
