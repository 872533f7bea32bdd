#pragma once
#include <QWidget>

#include "common/TranslatedTexts.h"
#include "korvel/StationReadouts.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zid::korvel {

/// The result panel under the spectrum: moisture, k and temperature, the averaged parameters,
/// the meter's scan range, the resonance, minimum and maximum groups and the two calibration
/// buttons. A double click on the moisture field, the coefficient field or the temperature cycles
/// what they show; a double click elsewhere on the panel swaps the detail groups for the buttons.
class TBottomPanel : public QWidget {
public:
    explicit TBottomPanel(QWidget* parent = nullptr);

    void ShowMeasurement(const TMeasurementReadouts& readouts);
    /// Calibration frequency and scan range (registers 22, 24..26).
    void ShowScanBlock(meter1::RegisterSpan image, int language);
    /// Empties every result field, as opening a configuration file does before reading it.
    void ClearFields();

    const TDisplayModes& Modes() const { return modes_; }
    QString MoistureText() const;
    /// The scan-range group is live only while the station receives.
    void SetScanRangeEnabled(bool enabled);
    bool DetailsShown() const;
    void ToggleDetails();

    QPushButton* EmptyButton() const { return emptyBtn_; }
    QPushButton* CalibrButton() const { return calibrBtn_; }

    void ApplyLanguage(int language);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QGroupBox* BuildResultGroup();
    QGroupBox* BuildAverageGroup();
    QGroupBox* BuildScanGroup();
    QGroupBox* BuildDetailGroup(QGroupBox*& group, const char* name, std::initializer_list<QLabel**> labels);
    QWidget* BuildButtons();
    void CycleMoistureMode();
    void CycleCoefficientMode();
    void CycleTemperatureUnit();
    void UpdateModeHints();

    TDisplayModes modes_;
    int language_ = 0;
    common::TranslatedTexts texts_;
    QLineEdit *humid_ = nullptr, *koef_ = nullptr, *frez_ = nullptr, *ampEdit_ = nullptr, *fclb_ = nullptr;
    QLineEdit *botField_ = nullptr, *topField_ = nullptr, *stepField_ = nullptr;
    QLabel *dpLbl_ = nullptr, *temper_ = nullptr, *lblAvCol_ = nullptr;
    QLabel *lblResAmp_ = nullptr, *lblDepth_ = nullptr, *lblResFr_ = nullptr;
    QLabel *lblMinA_ = nullptr, *lblMinFr_ = nullptr, *lblMaxA_ = nullptr, *lblMaxF_ = nullptr;
    QGroupBox *razvPanel_ = nullptr, *resonanceGroup_ = nullptr, *minimumGroup_ = nullptr,
              *maximumGroup_ = nullptr;
    QWidget* buttons_ = nullptr;
    QPushButton *emptyBtn_ = nullptr, *calibrBtn_ = nullptr;
};

}  // namespace zid::korvel
