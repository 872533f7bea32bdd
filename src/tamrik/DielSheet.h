#pragma once
#include <QWidget>
#include <optional>

#include "common/TranslatedTexts.h"
#include "tamrik/DielectricParameters.h"

class QLabel;
class QLineEdit;

namespace zid::common {
struct TNdxCfg;
}

namespace zid::tamrik {

/// The "Additional" page `DielSheet`: the probe's passport data (`REdit` measuring resistance,
/// `WaveEdit` wave resistance, `KEdit` gain) and the dielectric parameters computed from them and
/// the live measurement (`KprEdit` n, `DPDEdit` ε', `DPMEdit` ε'', `TanEdit` tan δ).
///
/// A passport value that is not a number never stops the measurement: the results show "-" and
/// the field is marked, its tool tip saying why, until the text is mended.
class TDielSheet : public QWidget {
public:
    explicit TDielSheet(QWidget* parent = nullptr);

    /// The stored passport data ("MainR", "WaveR", "Ku"; the gain in fixed(3, 1)).
    void LoadProbe(const common::TNdxCfg& cfg);
    /// The passport values that are numbers back into the settings; a field that is not keeps the
    /// stored value, so nothing typed before is lost. Resistances are whole ohms.
    void TakeProbe(common::TNdxCfg& cfg);

    /// The parameters for refractive index `n` and resonance level `level`.
    void ShowParameters(double refractiveIndex, double level);

    /// The typed passport data, or nothing when a field is not a number (that field is marked).
    std::optional<TProbe> Probe();

    void ApplyLanguage(int language);

private:
    QWidget* BuildProbeBox();
    QWidget* BuildResultBox();
    void AddPermittivityCaption(QLabel* label, int part);
    /// The field's number after the decimal separator was made the system's; nothing, with the
    /// field marked, when it is not one.
    std::optional<double> ReadField(QLineEdit* edit);

    QLineEdit* rEdit_;
    QLineEdit* waveEdit_;
    QLineEdit* kEdit_;
    QLineEdit* kprEdit_;
    QLineEdit* dpdEdit_;
    QLineEdit* dpmEdit_;
    QLineEdit* tanEdit_;
    common::TranslatedTexts texts_;
    int language_ = 0;
};

}  // namespace zid::tamrik
