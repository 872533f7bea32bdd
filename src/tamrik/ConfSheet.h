#pragma once
#include <QWidget>
#include <functional>

#include "common/TranslatedTexts.h"

class QPushButton;

namespace zid::tamrik {

/// The "Metrology" page `ConfSheet`: the calibration tables (`TablesBtn`), verification mode
/// (`BtnPover`), a configuration from the meter into a file (`SaveConfigBtn`) and from a file into
/// the meter (`LoadConfigBtn`).
class TConfSheet : public QWidget {
public:
    explicit TConfSheet(QWidget* parent = nullptr);

    /// `BtnPover` offers to leave verification mode while it is on.
    void SetVerificationMode(bool on);
    void ApplyLanguage(int language);

    std::function<void()> OnTables;
    std::function<void()> OnVerification;
    std::function<void()> OnSaveConfig;
    std::function<void()> OnLoadConfig;

private:
    void ShowVerificationText();

    QPushButton* tablesBtn_;
    QPushButton* btnPover_;
    QPushButton* saveConfigBtn_;
    QPushButton* loadConfigBtn_;
    common::TranslatedTexts texts_;
    int language_ = 0;
    bool verification_ = false;
};

}  // namespace zid::tamrik
