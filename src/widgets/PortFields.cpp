/*
 * Factory helpers for the port rows of the link dialogs. Each helper creates a widget on `parent`,
 * names it for lookup, and registers any translated caption with `texts`. The text helpers convert
 * between QString and std::string at the combo box boundary.
 */
#include "widgets/PortFields.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "common/TranslatedTexts.h"
#include "link/PortSettings.h"

namespace zid::widgets {
namespace {

constexpr int kApply = 52;  // "Apply"

}  // namespace

QComboBox* NewBaudBox(const char* name, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    // Items are added in table order, so an item's index is the index into link::BaudRates; only
    // the first kListedBaudRates entries are offered.
    for (int index = 0; index < link::kListedBaudRates; ++index)
        box->addItem(QString::number(link::BaudRates[static_cast<size_t>(index)]));
    return box;
}

void ShowPortNames(QComboBox* box, const QStringList& names, const std::string& current) {
    box->clear();
    box->addItems(names);
    // Qt keeps `current` as edit text only when the box is editable; otherwise it selects a
    // matching item, if there is one.
    box->setCurrentText(QString::fromStdString(current));
}

std::string TypedPortName(const QComboBox* box) {
    // Surrounding spaces of typed text are dropped, so " ttyS0 " and "ttyS0" name the same port.
    return box->currentText().trimmed().toStdString();
}

QPushButton* NewApplyButton(const char* name, common::TranslatedTexts& texts, QWidget* parent) {
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    // Without auto-default, Enter in a field of the dialog does not trigger this button.
    button->setAutoDefault(false);
    texts.Add(button, kApply);
    return button;
}

QLabel* NewLabel(int entry, common::TranslatedTexts& texts, QWidget* parent) {
    auto* label = new QLabel(parent);
    texts.Add(label, entry);
    return label;
}

}  // namespace zid::widgets
