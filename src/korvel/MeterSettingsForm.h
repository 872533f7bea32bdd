#pragma once
#include <QDialog>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

#include "common/TranslatedTexts.h"
#include "meter1/MeterData.h"

class QGroupBox;
class QLayout;
class QLineEdit;
class QPushButton;

namespace zid::meter1 {
class TZidurivaComm;
}
namespace zid::platform {
class Dialogs;
}

namespace zid::korvel {

/// What the station's meter settings windows share: a small window that stays on top, read-only
/// fields for the values the meter reported and edits for new ones, and a save that puts the new
/// values into the protocol object's target image and starts the job that writes and verifies
/// them. The windows never talk to the meter themselves.
class TMeterSettingsForm : public QDialog {
public:
    void ApplyLanguage(int language);
    int Language() const { return language_; }

protected:
    /// `comm` and `dialogs` must outlive the window.
    TMeterSettingsForm(meter1::TZidurivaComm& comm, platform::Dialogs& dialogs, const char* name,
                       QWidget* parent);

    /// The registers last read from the meter (or loaded from a file).
    meter1::RegisterSpan MeterImage() const;
    common::TranslatedTexts& Texts() { return texts_; }

    /// Writes the values that `convert` returns into the target image from `firstRegister` on and
    /// starts `job`. A text that is not a number or does not fit its register ends the save with a
    /// message box and leaves the target image and the job alone. While another job runs nothing
    /// is written either: a new job number would end that job half done, and the target image
    /// holds its values.
    void SaveAndStartJob(uint8_t job, int firstRegister,
                         const std::function<std::vector<uint16_t>()>& convert);
    /// The edit's real number, its "." or "," first turned into the system's decimal separator and
    /// written back into the edit. Throws platform::ConvertError.
    static double TypedReal(QLineEdit* edit);
    static std::string TypedText(const QLineEdit* edit);
    /// The edit's real number × `scale` as a register code. Throws platform::ConvertError, or
    /// platform::RangeError when the code does not fit a register.
    static uint16_t TypedCode(QLineEdit* edit, double scale);

    /// A read-only field for a value the meter reported.
    QLineEdit* ActualField(const char* name);
    /// An edit for a new value.
    QLineEdit* NewField(const char* name);
    /// A group captioned with table entry `caption`, one row per (label entry, field) with the
    /// unit behind each field: table entry `unitEntry`, the percent sign for kPercentUnit, or none.
    static constexpr int kPercentUnit = -1;
    static constexpr int kNoUnit = -2;
    QGroupBox* ValueGroup(int caption, const std::vector<std::pair<int, QWidget*>>& rows,
                          int unitEntry = kNoUnit);
    /// A button captioned "Save" (table entry 4) that runs `onClick`.
    QPushButton* SaveButton(const char* name, std::function<void()> onClick);
    /// The window's layout: `content` above, `save` at the right below it; the window keeps the
    /// size its texts need.
    void LayOut(QLayout* content, QPushButton* save);
    /// Each empty edit of (edit, actual field) takes the actual field's text.
    static void FillEmptyEdits(std::initializer_list<std::pair<QLineEdit*, const QLineEdit*>> edits);

    /// Hook of a window whose texts are built from values (the modulation read-out).
    virtual void LanguageChanged() {}

private:
    bool RefuseWhileJobRuns();
    void ShowError(const std::string& text);

    meter1::TZidurivaComm& comm_;
    platform::Dialogs& dialogs_;
    common::TranslatedTexts texts_;
    int language_ = 0;
};

}  // namespace zid::korvel
