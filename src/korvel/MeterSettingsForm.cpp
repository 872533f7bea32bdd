/*
 * Holds the shared parts of the meter settings windows: the field and group builders, the window
 * layout, and the save path. A save first checks that no job is running, then converts the typed
 * texts, copies the resulting values into the protocol object's target image and starts the job. A
 * failed conversion shows an error box under the window's title and changes nothing. Language
 * changes refresh the registered texts and then call the LanguageChanged hook, so a window can
 * rebuild texts that depend on values.
 */
#include "korvel/MeterSettingsForm.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "common/MessageTables.h"
#include "common/NumberText.h"
#include "korvel/MeterSettings.h"
#include "meter1/ZidurivaComm.h"
#include "platform/Convert.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "widgets/FieldText.h"

namespace zid::korvel {
namespace {

constexpr int kAttention = 97;   // "Attention"
constexpr int kSave = 4;         // "Save"
constexpr int kFieldWidth = 90;  // room for "11999.9" and "1.23456" in every style

}  // namespace

TMeterSettingsForm::TMeterSettingsForm(meter1::TZidurivaComm& comm, platform::Dialogs& dialogs,
                                       const char* name, QWidget* parent)
    : QDialog(parent), comm_(comm), dialogs_(dialogs) {
    setObjectName(name);
    // Non-modal, a tool window above the main window (never above the boxes it opens), and only
    // a close button in the title bar.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(false);
}

meter1::RegisterSpan TMeterSettingsForm::MeterImage() const {
    return comm_.MeterImage;
}

void TMeterSettingsForm::ApplyLanguage(int language) {
    language_ = language;
    texts_.Apply(language);
    LanguageChanged();
}

void TMeterSettingsForm::SaveAndStartJob(uint8_t job, int firstRegister,
                                         const std::function<std::vector<uint16_t>()>& convert) {
    // The check comes before the conversion, so while a job runs no error is shown about the typed
    // texts, only the refusal.
    if (RefuseWhileJobRuns())
        return;
    std::vector<uint16_t> values;
    try {
        // Only conversion and range errors are caught here; any other exception passes on to the
        // caller.
        values = convert();
    } catch (const platform::ConvertError& error) {
        ShowError(error.what());
        return;
    } catch (const platform::RangeError& error) {
        ShowError(error.what());
        return;
    }
    auto& target = comm_.TargetImage;
    // The negative test comes first, so firstRegister is never mixed with the unsigned size while
    // it is negative. A block that would run past the image is dropped without a box, and no job
    // is started.
    if (firstRegister < 0 || firstRegister + values.size() > target.size())
        return;
    // An empty result copies nothing but still starts the job.
    std::copy(values.begin(), values.end(), target.begin() + firstRegister);
    comm_.StartJob(job);
}

bool TMeterSettingsForm::RefuseWhileJobRuns() {
    const meter1::JobRefusal refusal = comm_.JobStartRefusal();
    if (refusal == meter1::JobRefusal::None)
        return false;
    // A warning with only an OK button. The returned true makes the caller give up the save.
    dialogs_.Message(common::MessageText(common::MessageTable::T1, kAttention, language_),
                     meter1::JobRefusalText(refusal, language_), platform::MessageKind::Warning,
                     platform::MessageButtons::Ok);
    return true;
}

void TMeterSettingsForm::ShowError(const std::string& text) {
    dialogs_.ShowError(windowTitle().toStdString(), text);
}

double TMeterSettingsForm::TypedReal(QLineEdit* edit) {
    std::string text = TypedText(edit);
    common::NormalizeDecimal(text);
    // The text is written back before it is parsed, so the user sees the separator that was
    // actually used.
    edit->setText(QString::fromStdString(text));
    return platform::StrToFloat(text);
}

uint16_t TMeterSettingsForm::TypedCode(QLineEdit* edit, double scale) {
    const double value = TypedReal(edit);
    // TypedReal has already written the normalised text back, so the range message quotes that
    // form.
    return ScaledRegister(value, scale, TypedText(edit));
}

std::string TMeterSettingsForm::TypedText(const QLineEdit* edit) {
    return edit->text().toStdString();
}

QLineEdit* TMeterSettingsForm::ActualField(const char* name) {
    auto* field = new QLineEdit(this);
    field->setObjectName(name);
    // NoFocus keeps the read-only fields out of the tab order, so tabbing moves only between the
    // edits.
    field->setFocusPolicy(Qt::NoFocus);
    widgets::MakeReadOnly(field);
    field->setMinimumWidth(kFieldWidth);
    return field;
}

QLineEdit* TMeterSettingsForm::NewField(const char* name) {
    auto* field = new QLineEdit(this);
    field->setObjectName(name);
    field->setMinimumWidth(kFieldWidth);
    return field;
}

QGroupBox* TMeterSettingsForm::ValueGroup(int caption, const std::vector<std::pair<int, QWidget*>>& rows,
                                          int unitEntry) {
    auto* group = new QGroupBox(this);
    texts_.Add(group, caption);
    auto* grid = new QGridLayout(group);
    int row = 0;
    // Each row puts its label in column 0, its field in column 1 and its unit in column 2. The
    // buddy lets a label's shortcut move focus to its field.
    for (auto [entry, field] : rows) {
        auto* label = new QLabel(group);
        label->setBuddy(field);
        texts_.Add(label, entry);
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row, 1);
        if (unitEntry != kNoUnit) {
            // The unit label starts out with "%". Only a real table entry is registered with the
            // translated texts, so a kPercentUnit label always keeps its percent sign.
            auto* unit = new QLabel(QStringLiteral("%"), group);
            if (unitEntry != kPercentUnit)
                texts_.Add(unit, unitEntry);
            grid->addWidget(unit, row, 2);
        }
        ++row;
    }
    return group;
}

QPushButton* TMeterSettingsForm::SaveButton(const char* name, std::function<void()> onClick) {
    auto* button = new QPushButton(this);
    button->setObjectName(name);
    texts_.Add(button, kSave);
    connect(button, &QPushButton::clicked, this, std::move(onClick));
    return button;
}

void TMeterSettingsForm::LayOut(QLayout* content, QPushButton* save) {
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(content);
    layout->addLayout(buttons);
    // SetFixedSize makes the window take and keep the size its layout needs.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TMeterSettingsForm::FillEmptyEdits(
    std::initializer_list<std::pair<QLineEdit*, const QLineEdit*>> edits) {
    // Only empty edits are filled, so values the user has already typed stay as they are.
    for (auto [edit, actual] : edits)
        if (edit->text().isEmpty())
            edit->setText(actual->text());
}

}  // namespace zid::korvel
