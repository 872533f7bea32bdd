/*
 * Builds and runs the search parameters window from one table of eight parameters. The constructor
 * walks the table and gives each parameter a read-only actual field plus one new-value control: a
 * text field for a typed parameter, a spin edit otherwise. It lays these out in two columns.
 * ShowActualValues fills the actual fields from the meter image, and showEvent copies those values
 * into any new control still unset. SaveClick hands NewValues to SaveAndStartJob, which turns the
 * controls into a register block. The arrays actual_, newSpins_ and newTexts_ share the table's
 * index, and for each index exactly one of newSpins_ and newTexts_ is non-null.
 */
#include "korvel/SetParamsForm.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSpinBox>

#include "common/MessageTables.h"
#include "common/StationSettings.h"
#include "korvel/MeterSettings.h"
#include "meter1/RegisterMap.h"
#include "platform/Errors.h"

namespace zid::korvel {
namespace {

namespace reg = meter1::reg;

constexpr int kCaption = 15;  // "Algorithm settings"
constexpr int kActual = 44;   // "Actual values"
constexpr int kDesired = 45;  // "Desired values"
// A spin edit whose range starts here opens at -1, meaning "not set". The cut-off limit and the
// typed parameters start at 0, so they can never show this value.
constexpr int kNotSet = -1;

/// One parameter: its register, the names of its two controls, its label and the range of its
/// spin edit (a typed parameter has none).
struct TParameter {
    int Register;
    const char* ActualName;
    const char* NewName;
    int Label;
    // Range and step of the spin edit; all zero and never read for a typed parameter.
    int Lowest, Highest, Step;
    bool Typed;
};

// In the window's order, top to bottom.
constexpr std::array<TParameter, TSetParamsForm::kParameters> kParameterTable = {{
    {reg::SearchAlgorithm, "Alg", "NewAlg", 53, kNotSet, 19, 1, false},       // "Determining algorithm"
    {reg::FreqAveraging, "FrAver", "NewFrAver", 54, kNotSet, 127, 1, false},  // "Averaging factor"
    {reg::AllowedJump, "SweepFreq", "NewSweepFreq", 55, kNotSet, 65535, 10, false},  // "Frequency hopping"
    {reg::RejectLimit, "CutOff", "NewCutOff", 96, 0, 255, 1, false},                 // "Cut-off limit"
    {reg::Amplification, "Amp", "NewAmp", 56, kNotSet, 1, 1, false},                 // "Amplifying"
    {reg::NonHorizontality, "Horz", "NewHorz", 57, 0, 0, 0, true},                   // "Off-leveling"
    {reg::MinDepth, "Depth", "NewDepth", 58, 0, 0, 0, true},                 // "Minimum depth (not less)"
    {reg::PeakWidth, "TailSize", "NewTailSize", 59, kNotSet, 60, 1, false},  // "Minimum width"
}};
// Table indices of the frequency hopping and cut-off rows; they must stay in step with the table's
// order.
constexpr size_t kSweepFreq = 2;
constexpr size_t kCutOff = 3;

}  // namespace

TSetParamsForm::TSetParamsForm(meter1::TZidurivaComm& comm, const common::TNdxCfg& cfg,
                               platform::Dialogs& dialogs, QWidget* parent)
    : TMeterSettingsForm(comm, dialogs, "SetParamsForm", parent) {
    std::vector<std::pair<int, QWidget*>> actualRows, newRows;
    for (size_t i = 0; i < kParameterTable.size(); ++i) {
        const TParameter& parameter = kParameterTable[i];
        // Each row pairs the parameter's message entry with its widget, for ValueGroup to label.
        actual_[i] = ActualField(parameter.ActualName);
        actualRows.emplace_back(parameter.Label, actual_[i]);
        // A typed parameter gets a text field and leaves newSpins_[i] null; continue skips the
        // spin edit.
        if (parameter.Typed) {
            newTexts_[i] = NewField(parameter.NewName);
            newRows.emplace_back(parameter.Label, newTexts_[i]);
            continue;
        }
        auto* spin = new QSpinBox(this);
        spin->setObjectName(parameter.NewName);
        spin->setRange(parameter.Lowest, parameter.Highest);
        spin->setSingleStep(parameter.Step);
        // Starting at Lowest makes rows whose range begins at -1 open as "not set", so showEvent
        // later fills them from the meter.
        spin->setValue(parameter.Lowest);
        newSpins_[i] = spin;
        newRows.emplace_back(parameter.Label, spin);
    }
    auto* groups = new QHBoxLayout;
    groups->addWidget(ValueGroup(kActual, actualRows));
    groups->addWidget(ValueGroup(kDesired, newRows));
    // The Save button's click runs SaveClick.
    LayOut(groups, SaveButton("SaveParBtn", [this] { SaveClick(); }));
    Texts().AddTitle(this, kCaption);
    ApplyLanguage(cfg.Language);
}

void TSetParamsForm::ShowActualValues() {
    // Every actual field is overwritten on each call, in table order.
    const meter1::RegisterSpan image = MeterImage();
    for (size_t i = 0; i < kParameterTable.size(); ++i)
        actual_[i]->setText(QString::number(meter1::RegisterAt(image, kParameterTable[i].Register)));
}

void TSetParamsForm::ClearActualValues() {
    for (QLineEdit* field : actual_)
        field->clear();
}

// Copies actual values into the new controls. A text field is filled only while empty. A spin edit
// is filled while at -1, and the cut-off is also filled while the hopping is unset. Example: on
// the first show the hopping is -1 and the cut-off is 0, so both take the meter's values. Once the
// hopping is set, a cut-off the user chose stays.
void TSetParamsForm::showEvent(QShowEvent* event) {
    TMeterSettingsForm::showEvent(event);
    // The cut-off limit has no "not set" value of its own: it follows the frequency hopping.
    const bool sweepNotSet = newSpins_[kSweepFreq]->value() == kNotSet;
    for (size_t i = 0; i < kParameterTable.size(); ++i) {
        const QString actual = actual_[i]->text();
        // An empty actual field means no meter value has arrived or it was cleared; the new
        // control is left as it is.
        if (actual.isEmpty())
            continue;
        if (newTexts_[i]) {
            if (newTexts_[i]->text().isEmpty())
                newTexts_[i]->setText(actual);
        } else if (newSpins_[i]->value() == kNotSet || (i == kCutOff && sweepNotSet)) {
            newSpins_[i]->setValue(actual.toInt());
        }
    }
}

void TSetParamsForm::SaveClick() {
    // NonHorizontality is the base register of the written block. NewValues is passed as a
    // callable rather than as a vector of values.
    SaveAndStartJob(kJob, reg::NonHorizontality, [this] { return NewValues(); });
}

std::vector<uint16_t> TSetParamsForm::NewValues() const {
    // Slots are ordered by register offset from NonHorizontality, not by table order. Each table
    // Register minus NonHorizontality must fall within 0..7.
    std::vector<uint16_t> values(kParameterTable.size());
    for (size_t i = 0; i < kParameterTable.size(); ++i) {
        uint16_t value = 0;
        if (newTexts_[i]) {
            value = UnsignedRegister(TypedText(newTexts_[i]));
        } else if (newSpins_[i]->value() == kNotSet) {
            // Written as it stands, "not set" would reach the meter as 65535.
            const std::string label =
                common::MessageText(common::MessageTable::T1, kParameterTable[i].Label, Language());
            // The throw leaves NewValues without returning any vector, so no partly filled block
            // comes out of it.
            throw platform::RangeError(label + ": '-1' is out of range");
        } else {
            // Spin ranges top out at 65535 and -1 is handled above, so the value fits uint16_t.
            value = static_cast<uint16_t>(newSpins_[i]->value());
        }
        // Example: NonHorizontality, sixth in the table, goes to slot 0.
        values[static_cast<size_t>(kParameterTable[i].Register - reg::NonHorizontality)] = value;
    }
    return values;
}

}  // namespace zid::korvel
