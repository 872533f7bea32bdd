#pragma once
#include <QWidget>
class QCheckBox;
class QLabel;
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/TranslatedTexts.h"

class QComboBox;
class QPushButton;
class QSpinBox;

namespace zid::link {
struct TPortSettings;
}

namespace zid::tamrik {

/// The link page `PortSheet`: the program's own link to the meter (`GroupBox1`: port, baud rate,
/// stop bits, answer time, the meter's address, `ApplyBtn`) and the link settings the meter is to
/// take (`GroupBox2`: `NewBaud`, `NewBitBox`, `NewAdr`, `SetupBaud`, `SetupAdr`). A new value that
/// differs from the actual one beside it is marked.
class TPortSheet : public QWidget {
    // The check box `AnswerWhenComplete` (take an answer as soon as it is complete) and the label
    // `WireTime` beside the answer time belong to the actual group as well.
public:
    /// The first 12 rates of the port settings' table: the ones the meter can take.
    static constexpr int kMeterRates = 12;
    static constexpr int kMinAddress = 1;
    static constexpr int kMaxAddress = 247;

    explicit TPortSheet(QWidget* parent = nullptr);

    /// The port names `PortBox` offers; the box stays editable for any other device.
    void SetPortNames(const std::vector<std::string>& names);
    /// The controls from the port settings; the new values start equal to the actual ones.
    void LoadFrom(const link::TPortSettings& settings);
    /// Answer time, port name, baud index, the meter's address and stop bits into `settings`.
    void TakeInto(link::TPortSettings& settings) const;

    int NewAddress() const;
    /// Index of `NewBaud`, -1 when none is chosen.
    int NewBaudIndex() const;
    bool NewOneStopBit() const;
    uint8_t NewStopBitsCode() const;
    int BaudIndex() const;
    int AnswerTime() const;

    /// The meter took the new baud rate: `SpeedBox` follows `NewBaud` and proposes its answer time.
    void AdoptNewBaud();
    /// ... and the new stop bits: `StopBitBox` follows `NewBitBox`.
    void AdoptNewStopBits();
    /// The meter took the new address: `CurAdr` follows `NewAdr`.
    void AdoptNewAddress();

    void ApplyLanguage(int language);

    std::function<void()> OnApply;      ///< `ApplyBtn`
    std::function<void()> OnSetupBaud;  ///< `SetupBaud`
    std::function<void()> OnSetupAdr;   ///< `SetupAdr`

private:
    QWidget* BuildActualGroup();
    QWidget* BuildNewGroup();
    void ProposeAnswerTime();
    void ShowWireTime();
    void UpdateMarks();

    QComboBox* portBox_;
    QComboBox* speedBox_;
    QComboBox* stopBitBox_;
    QSpinBox* tmOut_;
    QLabel* wireTime_;
    QCheckBox* answerWhenComplete_;
    int language_ = 0;
    QSpinBox* curAdr_;
    QPushButton* applyBtn_;
    QComboBox* newBaud_;
    QComboBox* newBitBox_;
    QSpinBox* newAdr_;
    QPushButton* setupBaud_;
    QPushButton* setupAdr_;
    common::TranslatedTexts texts_;
};

}  // namespace zid::tamrik
