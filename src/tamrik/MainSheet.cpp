/*
 * Builds the measurement page as a read-out panel above a stretch above a panel holding the two
 * calibration buttons, and fills the read-outs from the meter image whenever ShowMeasurement is
 * called. Double clicks on the Dielco and Temper fields reach the page through its event filter
 * and switch the shown quantity or unit; the value is redrawn only once a measurement has been
 * shown. Button clicks go to the owner's optional callbacks. Every fixed caption is registered
 * with texts_ so that ApplyLanguage can rewrite it.
 */
#include "tamrik/MainSheet.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "meter1/MeterText.h"
#include "tamrik/SheetControls.h"

namespace zid::tamrik {
namespace {

constexpr int kEmptyCalibration = 37;  // "<F> Empty sensor calibration"
constexpr int kDryCalibration = 38;    // "<0> "Dry" calibration"
constexpr int kDecelerationRate = 83;
constexpr int kTemperature = 92;
constexpr int kElectricalLength = 159;
constexpr int kShowHideGraph = 5;  // T2

constexpr int kMoisturePointSize = 28;

QString FromStd(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

TMainSheet::TMainSheet(meter1::RegisterSpan image, QWidget* parent) : QWidget(parent), image_(image) {
    setObjectName("MainSheet");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(BuildReadouts());
    layout->addStretch();
    layout->addWidget(BuildButtons());
    // Runs after both Build calls, because it touches the buttons from BuildButtons and the length
    // row from BuildReadouts.
    SetVerificationMode(false);
    // dielcoLabel_ is not registered with texts_, so with the default RefractiveIndex mode this
    // call gives it its first caption.
    ApplyLanguage(0);
}

QWidget* TMainSheet::BuildReadouts() {
    auto* panel = new QWidget(this);
    humid_ = NamedLineEdit("Humid", true, panel);
    // The large font starts from the field's own font, so only the size and weight change.
    QFont large = humid_->font();
    large.setPointSize(kMoisturePointSize);
    large.setBold(true);
    humid_->setFont(large);
    humid_->setAlignment(Qt::AlignCenter);
    dielco_ = NamedLineEdit("Dielco", true, panel);
    temper_ = NamedLineEdit("Temper", true, panel);
    lenEdit_ = NamedLineEdit("LenEdit", true, panel);
    // Only these two fields are filtered, and eventFilter tells them apart by pointer.
    for (QLineEdit* field : {dielco_, temper_})
        field->installEventFilter(this);
    // Kept as a member because CycleDielcoMode and ApplyLanguage set its text by mode, while
    // temperLabel's fixed caption is left to texts_.
    dielcoLabel_ = BuddyLabel(dielco_, panel);
    QLabel* temperLabel = BuddyLabel(temper_, panel);
    lenLabel_ = BuddyLabel(lenEdit_, panel);
    btnExpand_ = NamedButton("BtnExpand", panel);
    // The width fits "<<<<" plus 16 pixels, so the "<<" or ">>" from SetExpandText never resizes
    // the button.
    btnExpand_->setFixedWidth(btnExpand_->fontMetrics().horizontalAdvance("<<<<") + 16);
    connect(btnExpand_, &QPushButton::clicked, this, [this] {
        if (OnExpand)
            OnExpand();
    });

    auto* top = new QHBoxLayout;
    top->addWidget(humid_, 1);
    top->addWidget(btnExpand_, 0, Qt::AlignTop);
    auto* grid = new QGridLayout;
    grid->addWidget(dielcoLabel_, 0, 0);
    grid->addWidget(dielco_, 0, 1);
    grid->addWidget(temperLabel, 1, 0);
    grid->addWidget(temper_, 1, 1);
    grid->addWidget(lenLabel_, 2, 0);
    grid->addWidget(lenEdit_, 2, 1);
    grid->setColumnStretch(1, 1);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(top);
    layout->addLayout(grid);

    texts_.Add(temperLabel, kTemperature);
    texts_.Add(lenLabel_, kElectricalLength);
    // The tooltip is set through a callback and read from table T2, unlike the other entries
    // registered here.
    texts_.Add([this](const QString& text) { btnExpand_->setToolTip(text); }, common::MessageTable::T2,
               kShowHideGraph);
    return panel;
}

QWidget* TMainSheet::BuildButtons() {
    auto* panel = new QWidget(this);
    emptyBtn_ = NamedButton("EmptyBtn", panel);
    calibrBtn_ = NamedButton("CalibrBtn", panel);
    connect(emptyBtn_, &QPushButton::clicked, this, [this] {
        if (OnEmptyCalibr)
            OnEmptyCalibr();
    });
    connect(calibrBtn_, &QPushButton::clicked, this, [this] {
        if (OnDryCalibr)
            OnDryCalibr();
    });
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(emptyBtn_);
    layout->addWidget(calibrBtn_);
    texts_.Add(emptyBtn_, kEmptyCalibration);
    texts_.Add(calibrBtn_, kDryCalibration);
    return panel;
}

void TMainSheet::ShowMeasurement() {
    measured_ = true;
    humid_->setText(FromStd(meter1::ConfiguratorMoistureText(image_)));
    ShowTemperature();
    ShowDielco();
    // Without a length text the field keeps what it showed before.
    if (const std::optional<std::string> length = LengthText(image_))
        lenEdit_->setText(FromStd(*length));
}

void TMainSheet::ShowDielco() {
    if (const std::optional<std::string> text = DielcoText(image_, dielcoMode_))
        dielco_->setText(FromStd(*text));
}

void TMainSheet::ShowTemperature() {
    temper_->setText(FromStd(TemperText(image_, temperatureUnit_)));
}

void TMainSheet::CycleDielcoMode() {
    dielcoMode_ = NextDielcoMode(dielcoMode_);
    dielcoLabel_->setText(DielcoModeLabel(dielcoMode_));
    // Before the first ShowMeasurement only the caption changes and the field stays as it was.
    if (measured_)
        ShowDielco();
}

void TMainSheet::ToggleTemperatureUnit() {
    // Celsius becomes Kelvin, and any other unit becomes Celsius.
    temperatureUnit_ =
        temperatureUnit_ == TTemperatureUnit::Celsius ? TTemperatureUnit::Kelvin : TTemperatureUnit::Celsius;
    if (measured_)
        ShowTemperature();
}

bool TMainSheet::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == dielco_) {
            CycleDielcoMode();
            // Returning true consumes the double click, so the line edit does not also act on it.
            return true;
        }
        if (watched == temper_) {
            ToggleTemperatureUnit();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TMainSheet::SetVerificationMode(bool on) {
    // Outside verification mode both calibration commands are disabled and the length row is
    // hidden.
    emptyBtn_->setEnabled(on);
    calibrBtn_->setEnabled(on);
    lenEdit_->setVisible(on);
    lenLabel_->setVisible(on);
}

void TMainSheet::SetExpandText(const QString& text) {
    btnExpand_->setText(text);
}

void TMainSheet::ApplyLanguage(int language) {
    // Rewrites every registered text; dielcoLabel_ is not among them, so it is handled below.
    texts_.Apply(language);
    // The label of a field switched to another quantity keeps naming that quantity.
    if (dielcoMode_ == TDielcoMode::RefractiveIndex)
        dielcoLabel_->setText(common::T1(kDecelerationRate, language));
}

}  // namespace zid::tamrik
