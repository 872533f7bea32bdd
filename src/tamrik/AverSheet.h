#pragma once
#include <QWidget>
#include <functional>

#include "common/TranslatedTexts.h"

class QLineEdit;
class QPushButton;
class QSpinBox;

namespace zid::tamrik {

/// The averaging page `AverSheet`: the meter's averaging factor of the resonance frequency
/// (`AvEdit`, register 160), the factor it is to take (`NewAvEdit`, 1..127) and `SetAverBtn`.
class TAverSheet : public QWidget {
public:
    static constexpr int kMinFactor = 1;
    static constexpr int kMaxFactor = 127;

    explicit TAverSheet(QWidget* parent = nullptr);

    /// The actual factor; `copyToNew` also puts it into `NewAvEdit` (not while the user works on
    /// this page).
    void ShowFactor(int factor, bool copyToNew);
    int NewFactor() const;
    void ApplyLanguage(int language);

    std::function<void()> OnSave;  ///< `SetAverBtn`

private:
    void UpdateMark();

    QLineEdit* avEdit_;
    QSpinBox* newAvEdit_;
    QPushButton* setAverBtn_;
    common::TranslatedTexts texts_;
};

}  // namespace zid::tamrik
