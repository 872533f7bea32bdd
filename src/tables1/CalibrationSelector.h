#pragma once
#include <QGroupBox>
#include <cstdint>
#include <functional>
#include <span>

#include "common/TranslatedTexts.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace zid::platform {
class Dialogs;
}

namespace zid::tables1 {

/// The group `GroupBox1` of the table editor: the calibrations stored in the meter (firmware 10
/// and later keep several), the active one, and the buttons that select, add and delete one.
/// It only shows the meter image and asks; the editor starts the jobs.
class TCalibrationSelector : public QGroupBox {
public:
    explicit TCalibrationSelector(platform::Dialogs& dialogs, QWidget* parent = nullptr);

    /// Shows registers 163 and 164 of the meter image; the active number stays as the user
    /// typed it while `AccBtn` is enabled (the user is choosing).
    void Refresh(std::span<const uint16_t> meterImage);
    void ApplyLanguage(int language);

    /// The user asked for calibration `number`, one the meter holds; true when the job started.
    std::function<bool(uint16_t number)> OnSelect;
    std::function<void()> OnAdd;
    std::function<void()> OnDelete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SelectClicked();
    void StartChoosing();

    platform::Dialogs& dialogs_;
    QLineEdit* curTabEdit_;
    QPushButton* accBtn_;
    QLabel* numTabLbl_;
    QPushButton* addBtn_;
    QPushButton* delBtn_;
    common::TranslatedTexts texts_;
    int language_ = 0;
    int count_ = 1;  ///< calibrations the meter holds, as last shown
    bool several_ = false;
};

}  // namespace zid::tables1
