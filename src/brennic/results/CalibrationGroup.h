#pragma once
#include <QGroupBox>
#include <string>

#include "calib/Calibration.h"
#include "common/DescriptMenager.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace zid::brennic {

/// A chosen calibration as the results panel's old and new groups and the conversion window
/// show it: "Выбрать" takes the calibration file shown in the workbench, then its file name,
/// checksum and description appear; "Применить" uses it.
class TCalibrationGroup : public QGroupBox {
public:
    /// `temperature` adds the check box "Температура", `current` the check box "Текущая".
    TCalibrationGroup(bool temperature, bool current, QWidget* parent = nullptr);

    QPushButton* Select = nullptr;
    QLineEdit* FileName = nullptr;
    QPlainTextEdit* Memo = nullptr;
    QLineEdit* CheckSum = nullptr;
    QCheckBox* UseTemperature = nullptr;  ///< may be null
    QCheckBox* Current = nullptr;         ///< may be null
    QPushButton* Apply = nullptr;

    /// Loads `path` into `calibration` by its extension (with `tablesOnly`, only ".csv" files are
    /// taken). On success shows the file name, the checksum and the description and returns
    /// true; otherwise the memo says why and the calibration keeps what it held.
    bool Choose(calib::TCalibration& calibration, const std::string& path,
                const common::TDescriptMenager& store, int language, bool tablesOnly);
    /// The fields of a group that uses no file of its own ("Текущая").
    void Forget(int language);
    void ApplyLanguage(int language, const QString& title);
};

}  // namespace zid::brennic
