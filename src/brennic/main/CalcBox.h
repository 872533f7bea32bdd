#pragma once
#include <QGroupBox>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zid::brennic {

/// The workbench's calculator box: moisture from k (">>>>") and k from moisture ("<<<<") in the
/// selected table of the active view, with or without the temperature, by method 1 or 2.
class TCalcBox : public QGroupBox {
public:
    explicit TCalcBox(QWidget* parent = nullptr);

    QCheckBox* UseTemperature = nullptr;  ///< "T="
    QLineEdit* Temperature = nullptr;     ///< °C
    QLineEdit* K = nullptr;
    QLineEdit* W = nullptr;
    QPushButton* ToMoisture = nullptr;  ///< ">>>>"
    QPushButton* ToK = nullptr;         ///< "<<<<"
    QComboBox* Method = nullptr;        ///< "1", "2"

    /// InterpolateTables: method 2.
    bool MethodTwo() const;
    /// k1=/k2= for a transfer table, k=/w=/% for F tables.
    void SetTransferMode(bool transfer);
    void ApplyLanguage(int language);

private:
    QLabel* kLabel_ = nullptr;
    QLabel* wLabel_ = nullptr;
    QLabel* unit_ = nullptr;
    QLabel* methodLabel_ = nullptr;
};

}  // namespace zid::brennic
