/*
 * Shows and edits how the meter accounts for density: three choice groups and two typed densities,
 * written to ModeFlags, ForcedOilDensity and WaterDensity, beside read-only values the meter
 * computes for its active table and the next. BlockRead routes each block by its start register.
 * Setup values go to Update setters that always store the code but show it only outside a change.
 * Measurements go to the readouts, and table corrections to the calibration densities and headers.
 * Save converts the texts, merges the choices into the last reported flags and queues three
 * writes, the last of which ends the change.
 */
#include "denvola/setup/DensityForm.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "meter2/ModeFlags.h"
#include "meter2/RegisterMap.h"
#include "meter2/ValueText.h"
#include "meter2/ZidurivaComm2.h"
#include "widgets/FieldText.h"

namespace zid::denvola {
namespace {

namespace reg = meter2::reg;
namespace mode = meter2::mode;
using common::SuiteText;

constexpr int kDeceleration = 83;  // "Deceleration rate"
constexpr int kMoisture = 88;      // "Moisture"
constexpr int kTable = 190;        // "Table"

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// Reads a table's calibration density from the block image at the register reg::TableDensity
// gives. A table outside 1..kMaxTables gives nullopt, so with the last table active the second
// column gets no density. The image must reach that register for every table in range.
std::optional<uint16_t> TableDensityOf(std::span<const uint16_t> image, int table) {
    if (table < 1 || table > reg::kMaxTables)
        return std::nullopt;
    return image[static_cast<size_t>(reg::TableDensity(table))];
}

}  // namespace

TDensityForm::TDensityForm(TQxManageMainForm& main) : TAllowChangeDialog(main, "DensityForm") {
    auto* columns = new QHBoxLayout;
    columns->addWidget(BuildChoices(this), 0, Qt::AlignTop);
    auto* right = new QVBoxLayout;
    right->addWidget(BuildSettings(this));
    right->addWidget(BuildComputed(this));
    right->addStretch();
    columns->addLayout(right);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(BuildChangeRow(this));
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // These loops read the groups and edits that BuildChoices and BuildSettings assign, so they
    // must come after the Build calls. Only the radio buttons and the two typed fields reach
    // AddEditor, and only the typed fields reach AddMarkedField; the readouts reach neither.
    for (const TChoiceGroup* group : {&densSrcGroup_, &densIntGroup_, &calibrTypeGroup_}) {
        for (QAbstractButton* button : group->buttons->buttons())
            AddEditor(button);
    }
    for (QLineEdit* edit : {densInput_, waterDensEdit_}) {
        AddEditor(edit);
        AddMarkedField(edit);
    }
    Texts().Add([this](const QString& text) { setWindowTitle(text); }, common::MessageTable::T4,
                static_cast<int>(SuiteText::DensityWindow));
}

// ShowFlags passes each group the value of its ModeFlags field through Choose, and NewFlags writes
// Choice() back into that field. The order of the captions in each list therefore decides which
// button stands for which field value.
QWidget* TDensityForm::BuildChoices(QWidget* parent) {
    auto* column = new QWidget(parent);
    auto* list = new QVBoxLayout(column);
    list->setContentsMargins(0, 0, 0, 0);
    densSrcGroup_ = TChoiceGroup(column, Texts(), "DensSrcGroup",
                                 {SuiteText::DensityNotAccounted, SuiteText::CurrentInput1,
                                  SuiteText::CurrentInput2, SuiteText::Forced});
    Texts().Add(densSrcGroup_.box, SuiteText::DensitySource);
    densIntGroup_ =
        TChoiceGroup(column, Texts(), "DensIntGroup", {SuiteText::OilDensity, SuiteText::MixtureDensity});
    Texts().Add(densIntGroup_.box, SuiteText::DensityMeaning);
    calibrTypeGroup_ = TChoiceGroup(column, Texts(), "CalibrTypeGroup",
                                    {SuiteText::VolumeMoisture, SuiteText::MassMoisture});
    Texts().Add(calibrTypeGroup_.box, SuiteText::CalibrationKind);
    for (const TChoiceGroup* group : {&densSrcGroup_, &densIntGroup_, &calibrTypeGroup_})
        list->addWidget(group->box);
    return column;
}

QWidget* TDensityForm::BuildSettings(QWidget* parent) {
    auto* panel = new QWidget(parent);
    auto* form = new QFormLayout(panel);
    form->setContentsMargins(0, 0, 0, 0);
    densInput_ = NewEdit("DensInput", panel);
    waterDensEdit_ = NewEdit("WaterDensEdit", panel);
    for (auto [edit, entry] : {std::pair{densInput_, SuiteText::ForcedOilDensity},
                               std::pair{waterDensEdit_, SuiteText::AssumedWaterDensity}}) {
        auto* label = new QLabel(panel);
        Texts().Add(label, entry);
        form->addRow(label, edit);
    }
    return panel;
}

// Lays the readouts on a three-column grid: the caption, the active table, the next table. Rows 0
// to 2 hold single values, row 3 the table headers and rows 4 to 6 the pairs. addRow shares row by
// reference and advances it by one, even when second is null and column 2 stays empty.
QWidget* TDensityForm::BuildComputed(QWidget* parent) {
    auto* group = new QGroupBox(parent);
    group->setObjectName("ComputedGroup");
    Texts().Add(group, SuiteText::ComputedValues);
    auto* grid = new QGridLayout(group);
    curDensEdit_ = NewReadout("CurDensEdit", group);
    koefEdit_ = NewReadout("KoefEdit", group);
    moistEdit_ = NewReadout("MoistEdit", group);
    int row = 0;
    const auto addRow = [&](QLabel* label, QLineEdit* first, QLineEdit* second) {
        grid->addWidget(label, row, 0);
        grid->addWidget(first, row, 1);
        if (second != nullptr)
            grid->addWidget(second, row, 2);
        ++row;
    };
    // Generic, so that both SuiteText entries and the plain message numbers kDeceleration and
    // kMoisture reach their matching Texts().Add overload.
    const auto label = [&](auto entry) {
        auto* text = new QLabel(group);
        Texts().Add(text, entry);
        return text;
    };
    addRow(label(SuiteText::OilDensity), curDensEdit_, nullptr);
    addRow(label(kDeceleration), koefEdit_, nullptr);
    addRow(label(kMoisture), moistEdit_, nullptr);
    // The active table and the next one, side by side.
    table1Label_ = new QLabel(group);
    table1Label_->setObjectName("Table1Label");
    table2Label_ = new QLabel(group);
    table2Label_->setObjectName("Table2Label");
    for (QLabel* header : {table1Label_, table2Label_})
        header->setAlignment(Qt::AlignCenter);
    // The headers get no Texts entry because their text carries the table number; ShowTableNumbers
    // sets them, and column 0 of this row stays empty.
    grid->addWidget(table1Label_, row, 1);
    grid->addWidget(table2Label_, row, 2);
    ++row;
    densEdit1_ = NewReadout("DensEdit1", group);
    densEdit2_ = NewReadout("DensEdit2", group);
    moistEdit1_ = NewReadout("MoistEdit1", group);
    moistEdit2_ = NewReadout("MoistEdit2", group);
    mixDensEdit1_ = NewReadout("MixDensEdit1", group);
    mixDensEdit2_ = NewReadout("MixDensEdit2", group);
    addRow(label(SuiteText::CalibrationDensity), densEdit1_, densEdit2_);
    addRow(label(kMoisture), moistEdit1_, moistEdit2_);
    addRow(label(SuiteText::MixtureDensity), mixDensEdit1_, mixDensEdit2_);
    return group;
}

QLineEdit* TDensityForm::NewEdit(const char* name, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setAlignment(Qt::AlignRight);
    edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance("0000000000"));
    // textChanged also fires on setText. Text set while not Changing, as in UpdateWaterDensity and
    // UpdateForcedDensity, leaves the mark alone, while during a change every change marks the
    // field.
    connect(edit, &QLineEdit::textChanged, this, [this, edit] {
        if (!Changing())
            return;
        NormalizedText(edit);
        MarkChanged(edit, true);
    });
    return edit;
}

// Readouts take no focus and are made read-only through widgets::MakeReadOnly. The width runs from
// that of "-00.00000 %" up to half as much again in integer pixels: a minimum of 81 gives 243 / 2
// = 121.
QLineEdit* TDensityForm::NewReadout(const char* name, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setFocusPolicy(Qt::NoFocus);
    edit->setAlignment(Qt::AlignRight);
    widgets::MakeReadOnly(edit);
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance("-00.00000 %"));
    edit->setMaximumWidth(edit->minimumWidth() * 3 / 2);
    return edit;
}

void TDensityForm::BlockRead(uint16_t start, std::span<const uint16_t> image) {
    switch (start) {
        case reg::MeasurementBlock.first: {
            TMeasured values;
            values.moisture = image[reg::Moisture];
            values.coefficientHigh = image[reg::AvgCoefficient];
            values.coefficientLow = image[reg::AvgCoefficient + 1];
            values.oilDensity = image[reg::OilDensity];
            values.mixDensity1 = image[reg::MixDensity1];
            values.mixDensity2 = image[reg::MixDensity2];
            values.moisture1 = image[reg::Moisture1];
            values.moisture2 = image[reg::Moisture2];
            // Once the corrections block has been seen, a changed ActiveTable in this image
            // re-runs the corrections case on it. That case stores the new table, so later blocks
            // with the same table skip the re-run. Example: activeTable_ 3 and an image saying 4
            // make the headers name tables 4 and 5, with densities from TableDensity(4) and
            // TableDensity(5).
            UpdateMeasuredValues(values, Precision());
            // Another active table makes another pair; its densities are in the image already.
            if (correctionsRead_ && image[reg::ActiveTable] != activeTable_)
                BlockRead(reg::TableCorrectionsBlock.first, image);
            break;
        }
        case reg::SetupBlock.first:
            UpdateFlags(image[reg::ModeFlags]);
            UpdateWaterDensity(image[reg::WaterDensity]);
            UpdateForcedDensity(image[reg::ForcedOilDensity]);
            break;
        case reg::TableCorrectionsBlock.first: {
            // Set before the lookup, so from here on a measurement block with another ActiveTable
            // re-enters this case.
            correctionsRead_ = true;
            const int table = image[reg::ActiveTable];
            // A table + 1 beyond kMaxTables gives nullopt, and so an empty second field and
            // header.
            UpdateCalibrationDensities(table, TableDensityOf(image, table), TableDensityOf(image, table + 1));
            break;
        }
        default:
            break;
    }
}

void TDensityForm::UpdateFlags(uint16_t flags) {
    // Kept even while changing: a save puts the dialog's bits into the meter's latest flags.
    flags_ = flags;
    SettingsArrived();
    if (!Changing())
        ShowFlags();
}

// The code is stored even during a change so that ShowMeterValues can put the latest value back;
// only the field's text waits.
void TDensityForm::UpdateWaterDensity(uint16_t code) {
    waterDensity_ = code;
    if (!Changing())
        waterDensEdit_->setText(Q(meter2::DensityText(code)));
}

void TDensityForm::UpdateForcedDensity(uint16_t code) {
    forcedDensity_ = code;
    if (!Changing())
        densInput_->setText(Q(meter2::DensityText(code)));
}

// Not gated on Changing, since the readouts are never editors. Every moisture uses the given
// precision with " %" appended.
void TDensityForm::UpdateMeasuredValues(const TMeasured& values, int precision) {
    const auto moisture = [precision](uint16_t code) {
        return Q(meter2::MoistureText(code, precision) + " %");
    };
    widgets::SetFieldText(curDensEdit_, Q(meter2::DensityText(values.oilDensity)));
    widgets::SetFieldText(koefEdit_,
                          Q(meter2::CoefficientText(values.coefficientHigh, values.coefficientLow)));
    widgets::SetFieldText(moistEdit_, moisture(values.moisture));
    widgets::SetFieldText(moistEdit1_, moisture(values.moisture1));
    widgets::SetFieldText(moistEdit2_, moisture(values.moisture2));
    widgets::SetFieldText(mixDensEdit1_, Q(meter2::DensityText(values.mixDensity1)));
    widgets::SetFieldText(mixDensEdit2_, Q(meter2::DensityText(values.mixDensity2)));
}

void TDensityForm::UpdateCalibrationDensities(int activeTable, std::optional<uint16_t> density1,
                                              std::optional<uint16_t> density2) {
    activeTable_ = activeTable;
    const auto text = [](std::optional<uint16_t> code) {
        return code ? Q(meter2::DensityText(*code)) : QString();
    };
    widgets::SetFieldText(densEdit1_, text(density1));
    widgets::SetFieldText(densEdit2_, text(density2));
    ShowTableNumbers();
}

// Each header is the T1 caption kTable, a space and the table number, or empty outside
// 1..kMaxTables. With table 7 active, the headers name tables 7 and 8.
void TDensityForm::ShowTableNumbers() {
    const auto header = [this](int table) {
        return table >= 1 && table <= reg::kMaxTables
                   ? common::T1(kTable, Language()) + " " + QString::number(table)
                   : QString();
    };
    table1Label_->setText(header(activeTable_));
    table2Label_->setText(header(activeTable_ + 1));
}

// Writes the stored flags, water density and forced density back into the controls without
// checking Changing; the readouts stay as they are.
void TDensityForm::ShowMeterValues() {
    ShowFlags();
    waterDensEdit_->setText(Q(meter2::DensityText(waterDensity_)));
    densInput_->setText(Q(meter2::DensityText(forcedDensity_)));
}

void TDensityForm::ShowFlags() {
    densSrcGroup_.Choose(mode::DensitySource.Get(flags_));
    densIntGroup_.Choose(mode::DensityRepresentation.Get(flags_));
    calibrTypeGroup_.Choose(mode::CalibrationRepresentation.Get(flags_));
}

// Starts from flags_, which UpdateFlags refreshes even during a change, and replaces only the
// three fields the groups cover. Bits the meter changed meanwhile outside those fields are
// therefore written back as it reported them.
uint16_t TDensityForm::NewFlags() const {
    uint16_t flags = flags_;
    flags = mode::DensityRepresentation.Set(flags, densIntGroup_.Choice());
    flags = mode::DensitySource.Set(flags, densSrcGroup_.Choice());
    flags = mode::CalibrationRepresentation.Set(flags, calibrTypeGroup_.Choice());
    return flags;
}

// Returns false and does nothing outside a change or before HasSettings holds; otherwise returns
// what RunSave returns.
bool TDensityForm::Save() {
    if (!Changing() || !HasSettings())
        return false;
    return RunSave([this] {
        // Every field is converted before anything is queued: a refused field queues nothing.
        const uint16_t forced = meter2::DensityCode(NormalizedText(densInput_));
        const uint16_t water = meter2::DensityCode(NormalizedText(waterDensEdit_));
        const uint16_t flags = NewFlags();
        meter2::TZidurivaComm2& comm = Comm();
        // The queue is cleared only after every text has converted, so a refused text leaves
        // earlier queued requests in place.
        comm.ClearQueue();
        const meter2::TFailEvent failed = FailureNotice();
        // Each write clears its own field's mark on success, and all three share one failure
        // notice. ModeFlags is queued last, and only its success calls EndChange.
        comm.WriteRegister(
            reg::ForcedOilDensity, forced, [this](int, int) { MarkChanged(densInput_, false); }, failed);
        comm.WriteRegister(
            reg::WaterDensity, water, [this](int, int) { MarkChanged(waterDensEdit_, false); }, failed);
        comm.WriteRegister(
            reg::ModeFlags, flags, [this](int, int) { EndChange(); }, failed);
    });
}

// Other captions follow the language through the Texts registry, but the headers are set by hand
// and so are rebuilt here.
void TDensityForm::LanguageChanged() {
    ShowTableNumbers();
}

}  // namespace zid::denvola
