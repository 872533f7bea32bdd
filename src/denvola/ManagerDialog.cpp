/*
 * Gives the manager's tool windows their shared behaviour: each is a non-modal child of the main
 * window and reaches the meter protocol, the precision, the settings and the error boxes through
 * it. A window builds its layout with LayOutWithSave, tints edited fields with MarkChanged, reads
 * numbers through NormalizedText and wraps its saves in RunSave. Each request it queues gets a
 * FailureNotice, which resets the window and reports a request the meter gave up, once per save.
 */
#include "denvola/ManagerDialog.h"

#include <QApplication>
#include <QLineEdit>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

#include "common/NumberText.h"
#include "common/SuiteTexts.h"
#include "denvola/QxManageMainForm.h"
#include "link/ModbusResult.h"
#include "meter2/ModeFlags.h"
#include "meter2/RegisterMap.h"
#include "meter2/ZidurivaComm2.h"
#include "platform/Errors.h"
#include "platform/WindowsColour.h"

namespace zid::denvola {

TManagerDialog::TManagerDialog(TQxManageMainForm& main, const char* name) : QDialog(&main), main_(main) {
    setObjectName(name);
    // Non-modal, a tool window above the main window (never above the boxes it opens), and only
    // a close button in the title bar.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(false);
}

// Empty defaults: a window that shows no registers or tables just ignores the main window's
// broadcasts.
void TManagerDialog::BlockRead(uint16_t, std::span<const uint16_t>) {}

void TManagerDialog::TableReceived(int, const meter2::TTableImage&) {}

// The language is stored before the texts and the hook run, so a LanguageChanged override that
// builds texts from values already sees the new Language().
void TManagerDialog::ApplyLanguage(int language) {
    language_ = language;
    texts_.Apply(language);
    LanguageChanged();
}

meter2::TZidurivaComm2& TManagerDialog::Comm() {
    return main_.Comm();
}

int TManagerDialog::Precision() const {
    return main_.Precision();
}

// Compares first, so a field already in the wanted colour is not given a fresh palette on every
// call.
void TManagerDialog::MarkChanged(QWidget* field, bool changed) {
    QPalette palette = field->palette();
    const QColor colour = changed ? platform::FromWindowsColour(main_.Config().ChangedColor)
                                  : QApplication::palette(field).color(QPalette::Base);
    if (palette.color(QPalette::Base) == colour)
        return;
    palette.setColor(QPalette::Base, colour);
    field->setPalette(palette);
}

// NormalizeDecimal rewrites the string in place. The edit is touched only when that changed
// something, and the cursor is restored because setText moves it to the end.
std::string TManagerDialog::NormalizedText(QLineEdit* edit) {
    std::string text = edit->text().toStdString();
    common::NormalizeDecimal(text);
    const QString normalized = QString::fromStdString(text);
    if (normalized != edit->text()) {
        const int cursor = edit->cursorPosition();
        edit->setText(normalized);
        edit->setCursorPosition(cursor);
    }
    return text;
}

// Only the two conversion and range errors are caught; any other exception leaves RunSave and
// propagates to the caller.
bool TManagerDialog::RunSave(const std::function<void()>& save) {
    try {
        save();
        return true;
    } catch (const platform::ConvertError& error) {
        ShowError(error.what());
    } catch (const platform::RangeError& error) {
        ShowError(error.what());
    }
    return false;
}

// The window's own title is the caption of the box.
void TManagerDialog::ShowError(const std::string& text) {
    main_.Context().Dialogs.ShowError(windowTitle().toStdString(), text);
}

void TManagerDialog::LayOutWithSave(std::initializer_list<QWidget*> groups, const char* saveName,
                                    std::function<void()> onSave) {
    // Entry number of the button's caption in the translated texts.
    constexpr int kSave = 4;  // "Save"
    auto* save = new QPushButton(this);
    save->setObjectName(saveName);
    // Saving acts at once; Enter in a field must not press the button.
    save->setAutoDefault(false);
    texts_.Add(save, kSave);
    connect(save, &QPushButton::clicked, this, std::move(onSave));
    auto* layout = new QVBoxLayout(this);
    for (QWidget* group : groups)
        layout->addWidget(group);
    layout->addWidget(save, 0, Qt::AlignRight);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// QPointer lets a notice that outlives the window do nothing. `told` is shared by every copy, so
// several failed writes of one save each run `reset` but only the first nonzero code shows a box.
// Code 0 (a request ClearQueue dropped) only resets. For example, two writes failing with the
// no-answer code give two resets and a single JobNoAnswer box with the code in brackets.
meter2::TFailEvent TManagerDialog::FailureNotice(std::function<void()> reset) {
    const QPointer<TManagerDialog> self(this);
    auto told = std::make_shared<bool>(false);
    return [self, reset = std::move(reset), told](uint8_t code) {
        if (!self)
            return;
        if (reset)
            reset();
        if (code == 0 || *told)
            return;
        *told = true;
        const common::SuiteText entry =
            code == link::kNoAnswer ? common::SuiteText::JobNoAnswer : common::SuiteText::JobNotAccepted;
        // Not from inside the protocol object's tick: a box runs its own event loop.
        QTimer::singleShot(0, self, [self, entry, code] {
            self->ShowError(common::SuiteMessage(entry, self->Language()) + " (" + std::to_string(code) +
                            ")");
        });
    };
}

}  // namespace zid::denvola
