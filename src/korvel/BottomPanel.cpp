/*
 * Lays out the measurement panel as a row of groups: the main result, the averaged values, the
 * scan range, three detail groups and a button column, with the detail groups hidden at start.
 * ShowMeasurement and ShowScanBlock write text into the fields, and ClearFields empties them.
 * Double clicks on the moisture field, the coefficient field and the temperature label are caught
 * by eventFilter, and each steps one of three counters in modes_. Any other double click that
 * reaches the panel swaps the detail groups against the buttons. UpdateModeHints rebuilds the
 * mode-dependent tooltips from modes_ and language_, which ApplyLanguage stores.
 */
#include "korvel/BottomPanel.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "meter1/RegisterMap.h"
#include "widgets/FieldText.h"

namespace zid::korvel {
namespace {

using common::T1;

// The field is read-only and never takes focus, so it only displays. Its minimum width is the
// pixel width of the widest expected text in the field's font plus 12, so that text fits when
// right-aligned.
QLineEdit* ReadOnlyField(const char* name, const QString& widest, QWidget* parent) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setReadOnly(true);
    field->setFocusPolicy(Qt::NoFocus);
    field->setAlignment(Qt::AlignRight);
    field->setMinimumWidth(field->fontMetrics().horizontalAdvance(widest) + 12);
    return field;
}

QLabel* NamedLabel(const char* name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

}  // namespace

TBottomPanel::TBottomPanel(QWidget* parent) : QWidget(parent) {
    setObjectName("BottomPanel");
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 2, 4, 2);
    row->addWidget(BuildResultGroup());
    row->addWidget(BuildAverageGroup());
    row->addWidget(BuildScanGroup());
    // BuildDetailGroup stores the new group and its labels through the pointers it receives, so
    // the member pointers are set before the object names below are given.
    row->addWidget(BuildDetailGroup(resonanceGroup_, "GroupBox3", {&lblResAmp_, &lblDepth_, &lblResFr_}));
    row->addWidget(BuildDetailGroup(minimumGroup_, "GroupBox4", {&lblMinA_, &lblMinFr_}));
    row->addWidget(BuildDetailGroup(maximumGroup_, "GroupBox5", {&lblMaxA_, &lblMaxF_}));
    row->addWidget(BuildButtons());
    row->addStretch(1);
    lblResAmp_->setObjectName("LblResAmp");
    lblDepth_->setObjectName("LblDepth");
    lblResFr_->setObjectName("LblResFr");
    lblMinA_->setObjectName("LblMinA");
    lblMinFr_->setObjectName("lblMinFr");
    lblMaxA_->setObjectName("LblMaxA");
    lblMaxF_->setObjectName("LblMaxF");
    // The detail groups come up on a double click; the calibration buttons are there at start.
    resonanceGroup_->hide();
    minimumGroup_->hide();
    maximumGroup_->hide();
}

QGroupBox* TBottomPanel::BuildResultGroup() {
    auto* group = new QGroupBox(this);
    group->setObjectName("GroupBox1");
    texts_.Add(group, 1);
    auto* grid = new QGridLayout(group);
    humid_ = ReadOnlyField("Humid", "100.00 %", group);
    // The moisture field uses a bold font at twice the point size, so its minimum width is
    // measured again with that font; the width ReadOnlyField set came from the normal font.
    QFont big = humid_->font();
    big.setPointSize(big.pointSize() * 2);
    big.setBold(true);
    humid_->setFont(big);
    humid_->setMinimumWidth(QFontMetrics(big).horizontalAdvance("100.00 %") + 16);
    dpLbl_ = NamedLabel("DPLbl", "k=", group);
    koef_ = ReadOnlyField("Koef", "12.34567", group);
    temper_ = NamedLabel("Temper", "t=", group);
    grid->addWidget(humid_, 0, 0, 1, 2);
    grid->addWidget(dpLbl_, 1, 0);
    grid->addWidget(koef_, 1, 1);
    grid->addWidget(temper_, 2, 0, 1, 2);
    // The casts give the list one element type, because temper_ is a label and the other two are
    // line edits; each of the three then sends its events through eventFilter first.
    for (QWidget* field :
         {static_cast<QWidget*>(humid_), static_cast<QWidget*>(koef_), static_cast<QWidget*>(temper_)})
        field->installEventFilter(this);
    texts_.AddHint(temper_, 92);
    return group;
}

QGroupBox* TBottomPanel::BuildAverageGroup() {
    auto* group = new QGroupBox(this);
    group->setObjectName("GroupBox2");
    texts_.Add(group, 2);
    auto* grid = new QGridLayout(group);
    // These labels are empty here; their texts come from texts_ when the language is applied.
    auto* label6 = NamedLabel("Label6", {}, group);
    auto* label9 = NamedLabel("Label9", "A", group);
    auto* label7 = NamedLabel("Label7", {}, group);
    frez_ = ReadOnlyField("Frez", "1234.567 MHz", group);
    ampEdit_ = ReadOnlyField("AmpEdit", "4095", group);
    fclb_ = ReadOnlyField("Fclb", "1234.5 MHz", group);
    lblAvCol_ = NamedLabel("LblAvCol", "N=", group);
    grid->addWidget(label6, 0, 0);
    grid->addWidget(frez_, 0, 1);
    grid->addWidget(label9, 1, 0);
    grid->addWidget(ampEdit_, 1, 1);
    grid->addWidget(label7, 2, 0);
    grid->addWidget(fclb_, 2, 1);
    grid->addWidget(lblAvCol_, 3, 0, 1, 2);
    texts_.Add(label6, 64);
    texts_.Add(label7, 63);
    texts_.AddHint(label6, 155);
    texts_.AddHint(frez_, 155);
    texts_.AddHint(label7, 10);
    texts_.AddHint(fclb_, 10);
    texts_.AddHint(label9, 160);
    texts_.AddHint(ampEdit_, 160);
    texts_.AddHint(lblAvCol_, 54);
    return group;
}

QGroupBox* TBottomPanel::BuildScanGroup() {
    razvPanel_ = new QGroupBox(this);
    razvPanel_->setObjectName("RazvPanel");
    texts_.Add(razvPanel_, 11);
    auto* grid = new QGridLayout(razvPanel_);
    auto* label1 = NamedLabel("Label1", {}, razvPanel_);
    auto* label2 = NamedLabel("Label2", {}, razvPanel_);
    texts_.Add(label1, common::SuiteText::Lower);
    texts_.Add(label2, common::SuiteText::Upper);
    auto* label5 = NamedLabel("Label5", {}, razvPanel_);
    botField_ = ReadOnlyField("BotFieldExt", "1234.5 MHz", razvPanel_);
    topField_ = ReadOnlyField("TopFieldExt", "1234.5 MHz", razvPanel_);
    stepField_ = ReadOnlyField("StepFreqEdit", "1234.5 MHz", razvPanel_);
    grid->addWidget(label1, 0, 0);
    grid->addWidget(botField_, 0, 1);
    grid->addWidget(label2, 1, 0);
    grid->addWidget(topField_, 1, 1);
    grid->addWidget(label5, 2, 0);
    grid->addWidget(stepField_, 2, 1);
    texts_.Add(label1, 34);
    texts_.Add(label2, 35);
    texts_.Add(label5, 36);
    return razvPanel_;
}

QGroupBox* TBottomPanel::BuildDetailGroup(QGroupBox*& group, const char* name,
                                          std::initializer_list<QLabel**> labels) {
    // The caller's member pointer is set here, so the constructor can hide the group afterwards.
    group = new QGroupBox(this);
    group->setObjectName(name);
    auto* column = new QVBoxLayout(group);
    // Labels are stacked in the order given, and each address receives its new label.
    for (QLabel** label : labels) {
        *label = new QLabel(group);
        column->addWidget(*label);
    }
    column->addStretch(1);
    return group;
}

QWidget* TBottomPanel::BuildButtons() {
    buttons_ = new QWidget(this);
    auto* column = new QVBoxLayout(buttons_);
    column->setContentsMargins(0, 6, 0, 0);
    emptyBtn_ = new QPushButton(buttons_);
    emptyBtn_->setObjectName("EmptyBtn");
    calibrBtn_ = new QPushButton(buttons_);
    calibrBtn_->setObjectName("CalibrBtn");
    column->addWidget(emptyBtn_);
    column->addWidget(calibrBtn_);
    column->addStretch(1);
    texts_.Add(emptyBtn_, 37);
    texts_.Add(calibrBtn_, 38);
    return buttons_;
}

void TBottomPanel::ShowMeasurement(const TMeasurementReadouts& r) {
    using widgets::SetFieldText;
    // Coefficient and moisture are optional: when one is absent its field keeps what it showed,
    // while every other readout is overwritten, even with an empty string.
    if (r.Coefficient)
        SetFieldText(koef_, QString::fromStdString(*r.Coefficient));
    if (r.Moisture)
        SetFieldText(humid_, QString::fromStdString(*r.Moisture));
    temper_->setText(QString::fromStdString(r.Temperature));
    SetFieldText(frez_, QString::fromStdString(r.Frequency));
    SetFieldText(ampEdit_, QString::fromStdString(r.Level));
    lblResAmp_->setText(QString::fromStdString(r.ResonanceLevel));
    lblDepth_->setText(QString::fromStdString(r.ResonanceDepth));
    lblResFr_->setText(QString::fromStdString(r.ResonanceFrequency));
    lblMinA_->setText(QString::fromStdString(r.MinimumLevel));
    lblMinFr_->setText(QString::fromStdString(r.MinimumFrequency));
    lblMaxA_->setText(QString::fromStdString(r.MaximumLevel));
    lblMaxF_->setText(QString::fromStdString(r.MaximumFrequency));
    lblAvCol_->setText(QString::fromStdString(r.Averaging));
}

void TBottomPanel::ShowScanBlock(meter1::RegisterSpan image, int language) {
    namespace reg = meter1::reg;
    // Reads the register at the given index of the image and formats it as a frequency with its
    // unit in the given language.
    const auto text = [&](int index) {
        return QString::fromStdString(FrequencyWithUnit(meter1::RegisterAt(image, index), language));
    };
    widgets::SetFieldText(fclb_, text(reg::CalibrationFreq));
    widgets::SetFieldText(botField_, text(reg::ScanStart));
    widgets::SetFieldText(topField_, text(reg::ScanEnd));
    widgets::SetFieldText(stepField_, text(reg::ScanStep));
}

void TBottomPanel::ClearFields() {
    // dpLbl_ keeps its mode prefix and modes_ is untouched, so the display modes survive a clear.
    for (QLineEdit* field : {humid_, koef_, frez_, ampEdit_, fclb_, botField_, topField_, stepField_})
        field->clear();
    for (QLabel* label :
         {temper_, lblAvCol_, lblResAmp_, lblDepth_, lblResFr_, lblMinA_, lblMinFr_, lblMaxA_, lblMaxF_})
        label->clear();
}

QString TBottomPanel::MoistureText() const {
    return humid_->text();
}

void TBottomPanel::SetScanRangeEnabled(bool enabled) {
    razvPanel_->setEnabled(enabled);
}

bool TBottomPanel::DetailsShown() const {
    // isHidden reads the group's own flag, so the answer is right even while the panel itself is
    // not visible. All three groups switch together, so one stands for them.
    return !resonanceGroup_->isHidden();
}

void TBottomPanel::ToggleDetails() {
    const bool show = !DetailsShown();
    resonanceGroup_->setVisible(show);
    minimumGroup_->setVisible(show);
    maximumGroup_->setVisible(show);
    // The buttons take the place of the details: they show when the groups hide and hide when the
    // groups show.
    buttons_->setVisible(!show);
}

bool TBottomPanel::eventFilter(QObject* watched, QEvent* event) {
    // Only double clicks are handled here; every other event goes on to the base filter.
    if (event->type() != QEvent::MouseButtonDblClick)
        return QWidget::eventFilter(watched, event);
    if (watched == humid_)
        CycleMoistureMode();
    else if (watched == koef_)
        CycleCoefficientMode();
    else if (watched == temper_)
        CycleTemperatureUnit();
    // Consumed here, so that the panel's own double click does not swap the groups as well.
    return true;
}

void TBottomPanel::mouseDoubleClickEvent(QMouseEvent*) {
    ToggleDetails();
}

void TBottomPanel::CycleMoistureMode() {
    // Steps 0, 1, 2 and back to 0, so the value always indexes the three-entry tables in
    // UpdateModeHints.
    modes_.Moisture = (modes_.Moisture + 1) % 3;
    UpdateModeHints();
}

void TBottomPanel::CycleCoefficientMode() {
    modes_.Coefficient = (modes_.Coefficient + 1) % 3;
    // Indexed by the new mode: starting from 0, one double click gives 1 and the label "Er=".
    static const char* const kLabels[] = {"k=", "Er=", "L="};
    dpLbl_->setText(kLabels[modes_.Coefficient]);
    UpdateModeHints();
}

void TBottomPanel::CycleTemperatureUnit() {
    // Only the counter changes; no text or hint is updated here, and others read the new unit from
    // Modes().
    modes_.TemperatureUnit = (modes_.TemperatureUnit + 1) % 3;
}

void TBottomPanel::UpdateModeHints() {
    static const int kMoistureHints[] = {88, 82, 159};
    static const int kCoefficientHints[] = {83, 82, 159};
    // The tooltips follow the current modes in the stored language, and the coefficient's hint
    // goes to both its field and its label.
    humid_->setToolTip(T1(kMoistureHints[modes_.Moisture], language_));
    const QString coefficientHint = T1(kCoefficientHints[modes_.Coefficient], language_);
    koef_->setToolTip(coefficientHint);
    dpLbl_->setToolTip(coefficientHint);
}

void TBottomPanel::ApplyLanguage(int language) {
    // Stored first, because UpdateModeHints reads language_.
    language_ = language;
    texts_.Apply(language);
    // The detail group titles are set here directly rather than through texts_.
    resonanceGroup_->setTitle(T1(60, language));
    minimumGroup_->setTitle(T1(61, language));
    maximumGroup_->setTitle(T1(62, language));
    UpdateModeHints();
}

}  // namespace zid::korvel
