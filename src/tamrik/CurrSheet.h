#pragma once
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>

#include "common/TranslatedTexts.h"
#include "meter1/MeterData.h"

class QLineEdit;
class QPushButton;

namespace zid::tamrik {

/// The current output page `CurrSheet`: the moisture range the meter's current output spans, as
/// the meter has it (`MinHm`, `MaxHm`) and as it is to be (`NewMinHm`, `NewMaxHm`), and `SetCurrBtn`.
class TCurrSheet : public QWidget {
public:
    explicit TCurrSheet(QWidget* parent = nullptr);

    /// The actual range from registers 27 and 28; `copyToNew` also puts it into the desired fields
    /// (not while the user works on this page).
    void ShowRange(meter1::RegisterSpan image, bool copyToNew);
    /// The desired range as moisture codes (percent × 100, rounded). The typed texts are shown
    /// with the system's decimal separator first. Throws platform::ConvertError for a text that is
    /// not a number and platform::RangeError for a moisture a register cannot hold.
    std::array<uint16_t, 2> DesiredCodes(int language);

    void ApplyLanguage(int language);

    std::function<void()> OnSave;  ///< `SetCurrBtn`

private:
    void UpdateMarks();

    QLineEdit* minHm_;
    QLineEdit* maxHm_;
    QLineEdit* newMinHm_;
    QLineEdit* newMaxHm_;
    QPushButton* setCurrBtn_;
    common::TranslatedTexts texts_;
};

}  // namespace zid::tamrik
