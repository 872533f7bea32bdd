/*
 * Factory helpers the sheets use to create controls owned by a parent, each with an object name
 * and the shared options already set. MarkChanged and IsMarkedChanged keep a "changed" dynamic
 * property in step with a highlight palette. The property, not the palette, decides whether
 * anything needs repainting.
 */
#include "tamrik/SheetControls.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace zid::tamrik {

QLineEdit* NamedLineEdit(const char* name, bool readOnly, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setReadOnly(readOnly);
    edit->setAlignment(Qt::AlignRight);
    if (readOnly)
        edit->setFocusPolicy(Qt::ClickFocus);
    return edit;
}

QSpinBox* NamedSpinBox(const char* name, int minimum, int maximum, int step, QWidget* parent) {
    auto* edit = new QSpinBox(parent);
    edit->setObjectName(name);
    edit->setRange(minimum, maximum);
    edit->setSingleStep(step);
    edit->setAlignment(Qt::AlignRight);
    return edit;
}

QComboBox* NamedComboBox(const char* name, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    return box;
}

QPushButton* NamedButton(const char* name, QWidget* parent) {
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    // With autoDefault off, the button does not become a dialog's default button when it gets
    // focus, so Enter does not press it.
    button->setAutoDefault(false);
    return button;
}

QLabel* BuddyLabel(QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(parent);
    // The label's name is the buddy's name plus "Label", for example "AdrEdit" → "AdrEditLabel".
    label->setObjectName(buddy->objectName() + "Label");
    label->setBuddy(buddy);
    return label;
}

void MarkChanged(QWidget* control, bool changed) {
    // A property never set reads as false. Repeating the current state returns before the palette
    // is replaced.
    if (IsMarkedChanged(control) == changed)
        return;
    // A palette without roles of its own gives the control back the window's colours; an edit
    // paints its Base, a plain combo box its Button, so both take the mark.
    QPalette palette;
    if (changed) {
        palette.setColor(QPalette::Base, kChangedColour);
        palette.setColor(QPalette::Button, kChangedColour);
    }
    control->setPalette(palette);
    control->setProperty("changed", changed);
}

bool IsMarkedChanged(const QWidget* control) {
    return control->property("changed").toBool();
}

}  // namespace zid::tamrik
