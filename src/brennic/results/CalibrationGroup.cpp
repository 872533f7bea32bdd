/*
 * Builds a group box that shows one calibration's file name, description memo and checksum, with a
 * select button, an apply button and, when asked for, temperature and "current" check boxes.
 * Choose loads a file into a calibration the caller owns and fills the fields. Forget empties
 * them, and ApplyLanguage sets every caption. The two labels are found again by object name, and
 * the apply button starts disabled until the owner enables it.
 */
#include "brennic/results/CalibrationGroup.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "brennic/core/BrennicTexts.h"
#include "common/TranslatedTexts.h"

namespace zid::brennic {

// The grid puts select and the optional Current box in row 0, the file name in row 1, the memo
// across three columns in row 2 and the checksum in row 3. Row 4 holds the optional temperature
// box and apply in column 2. A check box that was not asked for stays null.
TCalibrationGroup::TCalibrationGroup(bool temperature, bool current, QWidget* parent) : QGroupBox(parent) {
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    Select = new QPushButton(this);
    Select->setObjectName("Select");
    FileName = new QLineEdit(this);
    FileName->setReadOnly(true);
    Memo = new QPlainTextEdit(this);
    Memo->setReadOnly(true);
    Memo->setMaximumHeight(48);
    CheckSum = new QLineEdit(this);
    CheckSum->setReadOnly(true);
    CheckSum->setMaximumWidth(80);
    Apply = new QPushButton(this);
    Apply->setObjectName("Apply");
    Apply->setEnabled(false);
    auto* fileLabel = new QLabel(this);
    // ApplyLanguage finds this label by this object name, so the two names must match.
    fileLabel->setObjectName("FileLabel");
    auto* checksumLabel = new QLabel(this);
    checksumLabel->setObjectName("ChecksumLabel");
    layout->addWidget(Select, 0, 0);
    if (current) {
        Current = new QCheckBox(this);
        Current->setObjectName("Current");
        layout->addWidget(Current, 0, 1);
    }
    layout->addWidget(fileLabel, 1, 0);
    layout->addWidget(FileName, 1, 1, 1, 2);
    layout->addWidget(Memo, 2, 0, 1, 3);
    layout->addWidget(checksumLabel, 3, 0);
    layout->addWidget(CheckSum, 3, 1);
    if (temperature) {
        UseTemperature = new QCheckBox(this);
        UseTemperature->setObjectName("UseTemperature");
        layout->addWidget(UseTemperature, 4, 0);
    }
    layout->addWidget(Apply, 4, 2);
}

bool TCalibrationGroup::Choose(calib::TCalibration& calibration, const std::string& path,
                               const common::TDescriptMenager& store, int language, bool tablesOnly) {
    Memo->clear();
    const QString suffix = QFileInfo(QString::fromStdString(path)).suffix().toLower();
    bool loaded = false;
    QString why;
    // Only ".csv" is taken, or also ".cfg" when tablesOnly is false. An empty path, "x.txt", or
    // "x.cfg" with tablesOnly set all get the unsuitable-file message and nothing is loaded.
    if (path.empty() || (suffix != "csv" && (tablesOnly || suffix != "cfg"))) {
        why = QString::fromStdString(BrennicText(TBrennicText::UnsuitableFile, language));
    } else {
        try {
            loaded = suffix == "csv" ? calibration.LoadFromTextFile(path, language)
                                     : calibration.LoadFromConfigFile(path, language);
            if (!loaded)
                why = common::T1(216, language) + "\n" + QString::fromStdString(calibration.LoadMessage());
        } catch (const std::exception& error) {
            why = QString::fromStdString(error.what());
        }
    }
    // The checksum is recomputed and shown even after a failure, so the field matches what the
    // calibration now holds, which is then its former content.
    calibration.CalcCheckSum();
    CheckSum->setText(QString::number(calibration.CheckSum()));
    if (!loaded) {
        Memo->setPlainText(why);
        return false;
    }
    // FileName changes only here, so a failed choice keeps the previous name. The memo was cleared
    // at the start, so after success it holds only the description stored under the checksum.
    FileName->setText(QFileInfo(QString::fromStdString(path)).fileName());
    Memo->appendPlainText(QString::fromStdString(store.TableDescription(calibration.CheckSum())));
    return true;
}

// The language is unused. Emptying FileName is what keeps the panel's new Apply off when Current
// is unchecked again.
void TCalibrationGroup::Forget(int language) {
    Memo->clear();
    FileName->clear();
    CheckSum->clear();
    (void)language;
}

void TCalibrationGroup::ApplyLanguage(int language, const QString& title) {
    using common::T1;
    setTitle(title);
    Select->setText(T1(90, language));
    Select->setToolTip(QString::fromStdString(BrennicText(TBrennicText::SelectCurrentHint, language)));
    Apply->setText(T1(52, language));
    findChild<QLabel*>("FileLabel")->setText(T1(204, language));
    findChild<QLabel*>("ChecksumLabel")->setText(T1(112, language));
    if (UseTemperature)
        UseTemperature->setText(T1(92, language));
    if (Current)
        Current->setText(QString::fromStdString(BrennicText(TBrennicText::Current, language)));
    Memo->setPlaceholderText(QString::fromStdString(BrennicText(TBrennicText::NoCalibration, language)));
}

}  // namespace zid::brennic
