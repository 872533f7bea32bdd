#pragma once
#include <QWidget>
#include <functional>

#include "common/TranslatedTexts.h"
#include "meter1/MeterData.h"
#include "tamrik/QxReadouts.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace zid::tamrik {

/// The measurement page `MainSheet`: the moisture in large figures (`Humid`), the deceleration
/// coefficient, permittivity or sensor length (`Dielco`, a double click cycles it), the
/// temperature (`Temper`, a double click toggles the unit), the electrical length (`LenEdit`,
/// verification mode only), the graph button `BtnExpand` and the two calibration commands, which
/// only verification mode enables.
class TMainSheet : public QWidget {
public:
    /// `image` is the meter image the read-outs come from; it must outlive the page.
    explicit TMainSheet(meter1::RegisterSpan image, QWidget* parent = nullptr);

    /// The read-outs from the meter image (after every measurement block).
    void ShowMeasurement();
    void SetVerificationMode(bool on);
    /// "<<" while the graph is shown, ">>" while it is hidden.
    void SetExpandText(const QString& text);
    void ApplyLanguage(int language);

    TDielcoMode DielcoMode() const { return dielcoMode_; }
    TTemperatureUnit TemperatureUnit() const { return temperatureUnit_; }

    std::function<void()> OnExpand;       ///< `BtnExpand`
    std::function<void()> OnEmptyCalibr;  ///< `EmptyBtn`
    std::function<void()> OnDryCalibr;    ///< `CalibrBtn`

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* BuildReadouts();
    QWidget* BuildButtons();
    void CycleDielcoMode();
    void ToggleTemperatureUnit();
    void ShowDielco();
    void ShowTemperature();

    meter1::RegisterSpan image_;
    QLineEdit* humid_;
    QLineEdit* dielco_;
    QLabel* dielcoLabel_;
    QLineEdit* temper_;
    QLineEdit* lenEdit_;
    QLabel* lenLabel_;
    QPushButton* btnExpand_;
    QPushButton* emptyBtn_;
    QPushButton* calibrBtn_;
    common::TranslatedTexts texts_;
    TDielcoMode dielcoMode_ = TDielcoMode::RefractiveIndex;
    TTemperatureUnit temperatureUnit_ = TTemperatureUnit::Celsius;
    bool measured_ = false;  ///< a measurement has been shown; a double click shows it anew
};

}  // namespace zid::tamrik
