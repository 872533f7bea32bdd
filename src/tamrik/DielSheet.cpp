/*
 * Builds the page where the probe's passport data are typed and the dielectric parameters computed
 * from them are shown. ReadField is the one path by which a passport text is read. It normalises
 * the decimal separator, converts, and on failure colours the field and sets a tool tip through
 * MarkInvalid. Probe gathers the three values, ShowParameters feeds them with a measurement to
 * DielectricParameters and DielectricTexts, and TakeProbe writes back only the values that fit the
 * settings.
 */
#include "tamrik/DielSheet.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <cmath>
#include <string>

#include "common/NumberText.h"
#include "common/StationSettings.h"
#include "platform/Convert.h"
#include "platform/Errors.h"
#include "tamrik/SheetControls.h"

namespace zid::tamrik {
namespace {

constexpr int kDielectricPermittivity = 82;
constexpr int kDecelerationRate = 83;
constexpr int kMeasuringResistance = 101;
constexpr int kWaveResistance = 102;
constexpr int kGain = 103;
constexpr int kProbePassport = 104;
constexpr int kDielectricParameters = 105;
constexpr int kReal = 106;
constexpr int kImaginary = 107;
constexpr int kLossTangent = 108;

const QColor kInvalidColour{0xFF, 0xB0, 0xB0};

// An empty reason resets the field to a fresh palette and clears the tool tip; any other reason
// paints the base light red and shows the reason on hover.
void MarkInvalid(QLineEdit* edit, const QString& reason) {
    QPalette palette;  // no roles of its own: the window's colours
    if (!reason.isEmpty())
        palette.setColor(QPalette::Base, kInvalidColour);
    edit->setPalette(palette);
    edit->setToolTip(reason);
}

/// Adds a labelled field as the next row of `grid`; returns the label.
QLabel* AddField(QGridLayout* grid, QLineEdit* edit, QWidget* parent) {
    QLabel* label = BuddyLabel(edit, parent);
    // Each field goes below the rows already in the grid, so the order of the calls sets the order
    // on screen.
    const int row = grid->rowCount();
    grid->addWidget(label, row, 0);
    grid->addWidget(edit, row, 1);
    return label;
}

}  // namespace

TDielSheet::TDielSheet(QWidget* parent) : QWidget(parent) {
    setObjectName("DielSheet");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(BuildProbeBox());
    layout->addWidget(BuildResultBox());
    layout->addStretch();
}

QWidget* TDielSheet::BuildProbeBox() {
    auto* box = new QGroupBox(this);
    box->setObjectName("ProbeBox");
    rEdit_ = NamedLineEdit("REdit", false, box);
    waveEdit_ = NamedLineEdit("WaveEdit", false, box);
    kEdit_ = NamedLineEdit("KEdit", false, box);
    auto* grid = new QGridLayout(box);
    texts_.Add(AddField(grid, rEdit_, box), kMeasuringResistance);
    texts_.Add(AddField(grid, waveEdit_, box), kWaveResistance);
    texts_.Add(AddField(grid, kEdit_, box), kGain);
    grid->setColumnStretch(1, 1);
    texts_.Add(box, kProbePassport);
    return box;
}

QWidget* TDielSheet::BuildResultBox() {
    auto* box = new QGroupBox(this);
    box->setObjectName("ResultBox");
    kprEdit_ = NamedLineEdit("KprEdit", true, box);
    dpdEdit_ = NamedLineEdit("DPDEdit", true, box);
    dpmEdit_ = NamedLineEdit("DPMEdit", true, box);
    tanEdit_ = NamedLineEdit("TanEdit", true, box);
    auto* grid = new QGridLayout(box);
    texts_.Add(AddField(grid, kprEdit_, box), kDecelerationRate);
    QLabel* realLabel = AddField(grid, dpdEdit_, box);
    QLabel* imaginaryLabel = AddField(grid, dpmEdit_, box);
    texts_.Add(AddField(grid, tanEdit_, box), kLossTangent);
    grid->setColumnStretch(1, 1);
    texts_.Add(box, kDielectricParameters);
    // "Dielectric permittivity (Real)" and "(Imaginary)": two entries in one caption.
    AddPermittivityCaption(realLabel, kReal);
    AddPermittivityCaption(imaginaryLabel, kImaginary);
    return box;
}

void TDielSheet::AddPermittivityCaption(QLabel* label, int part) {
    texts_.Add(
        [this, label, part](const QString& permittivity) {
            label->setText(permittivity + " (" + common::T1(part, language_) + ")");
        },
        common::MessageTable::T1, kDielectricPermittivity);
}

void TDielSheet::LoadProbe(const common::TNdxCfg& cfg) {
    rEdit_->setText(QString::number(cfg.MainR));
    waveEdit_->setText(QString::number(cfg.WaveR));
    kEdit_->setText(QString::fromStdString(common::FixedText(cfg.Ku, 3, 1)));
    for (QLineEdit* edit : {rEdit_, waveEdit_, kEdit_})
        MarkInvalid(edit, {});
}

std::optional<double> TDielSheet::ReadField(QLineEdit* edit) {
    std::string text = edit->text().toStdString();
    common::NormalizeDecimal(text);
    // Rewritten only when normalising changed it, so a field already in the system's form is not
    // set again.
    if (QString::fromStdString(text) != edit->text())
        edit->setText(QString::fromStdString(text));
    try {
        const double value = platform::StrToFloat(text);
        MarkInvalid(edit, {});
        return value;
    } catch (const platform::ConvertError& error) {
        MarkInvalid(edit, QString::fromStdString(error.what()));
        return std::nullopt;
    }
}

std::optional<TProbe> TDielSheet::Probe() {
    // All three fields are read before the test, so every bad field gets its mark, not only the
    // first.
    const std::optional<double> r = ReadField(rEdit_);
    const std::optional<double> wave = ReadField(waveEdit_);
    const std::optional<double> gain = ReadField(kEdit_);
    if (!r || !wave || !gain)
        return std::nullopt;
    return TProbe{*r, *wave, *gain};
}

void TDielSheet::ShowParameters(double refractiveIndex, double level) {
    const std::optional<TProbe> probe = Probe();
    if (!probe) {
        // Without a complete probe, all four results show "-" rather than values from an older
        // probe.
        for (QLineEdit* edit : {kprEdit_, dpdEdit_, dpmEdit_, tanEdit_})
            edit->setText("-");
        return;
    }
    const TDielectricTexts texts = DielectricTexts(DielectricParameters(refractiveIndex, level, *probe));
    kprEdit_->setText(QString::fromStdString(texts.RefractiveIndex));
    dpdEdit_->setText(QString::fromStdString(texts.Real));
    dpmEdit_->setText(QString::fromStdString(texts.Imaginary));
    tanEdit_->setText(QString::fromStdString(texts.LossTangent));
}

void TDielSheet::TakeProbe(common::TNdxCfg& cfg) {
    // Resistances that do not fit the stored whole ohms are refused like any other bad text.
    const auto wholeOhms = [](std::optional<double> value) -> std::optional<int32_t> {
        // The negated test also refuses NaN, and 2e9 stays below the int32 limit of about 2.147e9.
        // Example: 50.6 becomes 51.
        if (!value || !(std::fabs(*value) < 2e9))
            return std::nullopt;
        return static_cast<int32_t>(std::lround(*value));
    };
    // Each field is written on its own, so a bad resistance does not stop a good gain from being
    // stored.
    if (const auto r = wholeOhms(ReadField(rEdit_)))
        cfg.MainR = *r;
    if (const auto wave = wholeOhms(ReadField(waveEdit_)))
        cfg.WaveR = *wave;
    if (const std::optional<double> gain = ReadField(kEdit_);
        gain && std::isfinite(static_cast<float>(*gain)))
        cfg.Ku = static_cast<float>(*gain);
}

void TDielSheet::ApplyLanguage(int language) {
    // Set before texts_.Apply, because Apply runs the permittivity callbacks that read it.
    language_ = language;
    texts_.Apply(language);
}

}  // namespace zid::tamrik
