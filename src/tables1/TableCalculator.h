#pragma once
#include <QGroupBox>
#include <functional>

#include "common/TranslatedTexts.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace zid::platform {
class Dialogs;
}

namespace zid::tables1 {

class TCalibrationSet;

/// The calculator `CalcBox` of the table editor: moisture for a k in the current table or, with
/// `CheckT`, at a temperature between the four tables; and k for a moisture in the current table.
class TTableCalculator : public QGroupBox {
public:
    /// `currentTable` tells which table (1..4) the editor shows.
    TTableCalculator(const TCalibrationSet& set, std::function<int()> currentTable,
                     platform::Dialogs& dialogs, QWidget* parent = nullptr);

    void KToMoisture();  ///< `BtnKW`
    void MoistureToK();  ///< `BtnWK`
    void ApplyLanguage(int language);

    /// The user double-clicked the calculator (the editor shows the description again).
    std::function<void()> OnDoubleClick;

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void TemperatureChecked(bool checked);
    /// The edit's text with its decimal point or comma made the system's, written back.
    std::string NormalizedText(QLineEdit* edit);
    void ShowError(const std::string& text);

    const TCalibrationSet& set_;
    std::function<int()> currentTable_;
    platform::Dialogs& dialogs_;
    QLineEdit* editK_;
    QLineEdit* editW_;
    QLineEdit* editT_;
    QCheckBox* checkT_;
    QPushButton* btnKW_;
    QPushButton* btnWK_;
    common::TranslatedTexts texts_;
    int language_ = 0;
};

}  // namespace zid::tables1
