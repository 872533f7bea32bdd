/*
 * Builds the main window's bottom panel from four blocks side by side and fills it with ready-made
 * texts. The constructor calls one builder per block, and each builder creates its widgets as
 * children of that block and stores them in the public pointer fields, so the Show methods may
 * only be called after construction. Captions that follow the language are registered with the
 * TranslatedTexts passed in, which calls back when a language is applied; the other row captions
 * are fixed strings. ShowMeasurement writes the texts of one measurement, while the calibration
 * frequency, the scan range and the density's visibility each have a setter of their own.
 */
#include "denvola/ManagerPanel.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <memory>
#include <utility>

#include "denvola/ManagerReadouts.h"

namespace zid::denvola {
namespace {

// The object name lets the label be found with findChild or matched by a style sheet.
QLabel* NamedLabel(const char* name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    return label;
}

// Display-only field: read-only, right-aligned for numbers, and NoFocus so that neither Tab nor a
// click gives it keyboard focus. The 80-pixel minimum keeps the form column from collapsing while
// the field is still empty.
QLineEdit* ReadOnlyField(const char* name, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    edit->setAlignment(Qt::AlignRight);
    edit->setFocusPolicy(Qt::NoFocus);
    edit->setMinimumWidth(80);
    return edit;
}

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// Entry numbers handed to TranslatedTexts; the scan group's title joins the kScanRange text with
// the kMHz text.
constexpr int kCalibrationFrequency = 10;  // "Calibration frequency"
constexpr int kScanRange = 11;             // "Scan range"
constexpr int kMHz = 0;

}  // namespace

// Stretch factors 2, 2, 2 and 1 give each of the first three blocks two sevenths of the spare
// width and the scan range one seventh.
TManagerPanel::TManagerPanel(common::TranslatedTexts& texts, QWidget* parent) : QWidget(parent) {
    setObjectName("BottomPanel");
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(BuildMoisture(), 2);
    layout->addWidget(BuildAverages(texts), 2);
    layout->addWidget(BuildSweep(), 2);
    layout->addWidget(BuildScanRange(texts), 1);
}

QWidget* TManagerPanel::BuildMoisture() {
    auto* box = new QWidget(this);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    Moist = NamedLabel("Moist", box);
    QFont large = Moist->font();
    // Three times the default point size, bold; a 9-point default becomes 27 points.
    large.setPointSize(large.pointSize() * 3);
    large.setBold(true);
    Moist->setFont(large);
    // Sized for the widest expected text, so the label does not resize and shift its neighbours as
    // the value changes.
    Moist->setMinimumWidth(Moist->fontMetrics().horizontalAdvance("100.000 %"));
    Temper = NamedLabel("Temper", box);
    QFont medium = Temper->font();
    // Integer arithmetic: a 9-point default gives 27 / 2 = 13 points.
    medium.setPointSize(medium.pointSize() * 3 / 2);
    Temper->setFont(medium);
    LblAvCol = NamedLabel("LblAvCol", box);
    // Hidden until ShowDensity(true); ShowMeasurement still updates its text while it is hidden.
    LblAvCol->setVisible(false);
    column->addWidget(Moist);
    column->addWidget(Temper);
    column->addWidget(LblAvCol);
    // The stretch keeps the three labels together at the top of the column.
    column->addStretch();
    return box;
}

QWidget* TManagerPanel::BuildAverages(common::TranslatedTexts& texts) {
    auto* box = new QWidget(this);
    auto* form = new QFormLayout(box);
    form->setContentsMargins(0, 0, 0, 0);
    Fclb = ReadOnlyField("Fclb", box);
    Frez = ReadOnlyField("Frez", box);
    Koef = ReadOnlyField("Koef", box);
    AmpEdit = ReadOnlyField("AmpEdit", box);
    // This is the only translated caption in the block; the F, K and A captions below are fixed.
    auto* fclbLabel = new QLabel(box);
    texts.Add(fclbLabel, kCalibrationFrequency, ":");
    form->addRow(fclbLabel, Fclb);
    form->addRow("F:", Frez);
    form->addRow("K:", Koef);
    form->addRow("A:", AmpEdit);
    return box;
}

QWidget* TManagerPanel::BuildSweep() {
    auto* box = new QWidget(this);
    auto* grid = new QFormLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    LblResFr = NamedLabel("LblResFr", box);
    LblResAmp = NamedLabel("LblResAmp", box);
    LblDepth = NamedLabel("LblDepth", box);
    LblMinFr = NamedLabel("lblMinFr", box);
    LblMinA = NamedLabel("LblMinA", box);
    LblMaxF = NamedLabel("LblMaxF", box);
    LblMaxA = NamedLabel("LblMaxA", box);
    // One row of up to three labels sharing the width equally. A null third argument is skipped,
    // so the Min and Max rows have two columns.
    const auto row = [box](QLabel* a, QLabel* b, QLabel* c = nullptr) {
        auto* line = new QWidget(box);
        auto* h = new QHBoxLayout(line);
        h->setContentsMargins(0, 0, 0, 0);
        for (QLabel* label : {a, b, c})
            if (label != nullptr)
                h->addWidget(label, 1);
        return line;
    };
    grid->addRow("Res:", row(LblResFr, LblResAmp, LblDepth));
    grid->addRow("Min:", row(LblMinFr, LblMinA));
    grid->addRow("Max:", row(LblMaxF, LblMaxA));
    return box;
}

QWidget* TManagerPanel::BuildScanRange(common::TranslatedTexts& texts) {
    ScanGroup = new QGroupBox(this);
    ScanGroup->setObjectName("ScanGroup");
    // Caption and unit come from two entries; the title is set once both are known.
    auto parts = std::make_shared<std::pair<QString, QString>>();
    QGroupBox* group = ScanGroup;
    texts.Add([group, parts](const QString& text) { parts->first = text; }, common::MessageTable::T1,
              kScanRange);
    texts.Add(
        [group, parts](const QString& unit) {
            parts->second = unit;
            group->setTitle(parts->first + " " + parts->second);
        },
        common::MessageTable::T1, kMHz);
    // The form lives inside the group box, so the three fields sit under its title.
    auto* form = new QFormLayout(ScanGroup);
    BotFieldExt = ReadOnlyField("BotFieldExt", ScanGroup);
    TopFieldExt = ReadOnlyField("TopFieldExt", ScanGroup);
    StepFreqEdit = ReadOnlyField("StepFreqEdit", ScanGroup);
    form->addRow("Fmin:", BotFieldExt);
    form->addRow("Fmax:", TopFieldExt);
    form->addRow("dF:", StepFreqEdit);
    return ScanGroup;
}

// Fclb and the scan-range fields are not written here; their own setters fill them, and they keep
// their texts from one measurement to the next.
void TManagerPanel::ShowMeasurement(const TMeasurementTexts& t) {
    Moist->setText(Q(t.Moist));
    Temper->setText(Q(t.Temper));
    LblResFr->setText(Q(t.LblResFr));
    LblResAmp->setText(Q(t.LblResAmp));
    LblDepth->setText(Q(t.LblDepth));
    AmpEdit->setText(Q(t.AmpEdit));
    LblMinA->setText(Q(t.LblMinA));
    LblMinFr->setText(Q(t.LblMinFr));
    LblMaxA->setText(Q(t.LblMaxA));
    LblMaxF->setText(Q(t.LblMaxF));
    LblAvCol->setText(Q(t.LblAvCol));
    Frez->setText(Q(t.Frez));
    Koef->setText(Q(t.Koef));
}

void TManagerPanel::ShowCalibrationFrequency(const QString& text) {
    Fclb->setText(text);
}

void TManagerPanel::ShowScanRange(const QString& bottom, const QString& top, const QString& step) {
    BotFieldExt->setText(bottom);
    TopFieldExt->setText(top);
    StepFreqEdit->setText(step);
}

void TManagerPanel::ShowDensity(bool shown) {
    LblAvCol->setVisible(shown);
}

}  // namespace zid::denvola
