#pragma once
#include <QDialog>
#include <ctime>
#include <functional>
#include <string>

#include "common/TranslatedTexts.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace zid::platform {
class Dialogs;
}

namespace zid::denvola {

struct TAutoSaveParams;

/// The autosave dialog ("AutoSave"): on or off, the seconds between two configuration files, and
/// the folder they go to with an example of their name.
class TAutoSaveForm2 : public QDialog {
public:
    static constexpr int kMinStep = 5;  ///< seconds
    static constexpr int kMaxStep = 7200;

    TAutoSaveForm2(platform::Dialogs& dialogs, QWidget* owner = nullptr);

    /// Shows `params` and `workDir` modally. On OK both take the dialog's values and true is
    /// returned; on Cancel both stay as they were.
    bool Execute(TAutoSaveParams& params, std::string& workDir);
    void ShowParams(const TAutoSaveParams& params, const std::string& workDir);

    void ApplyLanguage(int language);

    /// The local time of the example name; tests set a fixed one.
    std::function<std::tm()> Clock;

private:
    void Browse();

    platform::Dialogs& dialogs_;
    common::TranslatedTexts texts_;
    int language_ = 0;
    std::string workDir_;
    QCheckBox* activeBox_;
    QSpinBox* stepEdit_;
    QLabel* directoryLabel_;
    QLineEdit* nameEdit_;
    QPushButton* browseButton_;
};

}  // namespace zid::denvola
