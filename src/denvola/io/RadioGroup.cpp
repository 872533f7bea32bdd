/*
 * Puts a QButtonGroup inside a captioned group box so that each radio button's id is its position
 * in the order it was added. ItemIndex and SetItemIndex read and set the choice by that position,
 * and a user's click reaches OnClick with the same number.
 */
#include "denvola/io/RadioGroup.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zid::denvola {

TRadioGroup::TRadioGroup(const char* name, common::TranslatedTexts& texts, common::SuiteText caption,
                         QWidget* parent)
    : QGroupBox(parent), group_(new QButtonGroup(this)) {
    setObjectName(name);
    texts.Add(this, caption);
    new QVBoxLayout(this);
    // idClicked comes only from clicks, so choosing an item through SetItemIndex never reaches
    // OnClick; an unset OnClick is skipped.
    connect(group_, &QButtonGroup::idClicked, this, [this](int id) {
        if (OnClick)
            OnClick(id);
    });
}

QRadioButton* TRadioGroup::NewButton() {
    auto* button = new QRadioButton(this);
    // For example, a group named X names its buttons X0, X1 and so on.
    button->setObjectName(objectName() + QString::number(buttons_.size()));
    // The id is the count before the push, so ids run 0, 1, 2 in insertion order and match the
    // indices in buttons_.
    group_->addButton(button, static_cast<int>(buttons_.size()));
    layout()->addWidget(button);
    buttons_.push_back(button);
    return button;
}

void TRadioGroup::AddItem(common::TranslatedTexts& texts, common::SuiteText entry) {
    texts.Add(NewButton(), entry);
}

void TRadioGroup::AddItem(common::TranslatedTexts& texts, int entry) {
    texts.Add(NewButton(), entry);
}

void TRadioGroup::AddItem(const QString& literal) {
    NewButton()->setText(literal);
}

int TRadioGroup::ItemIndex() const {
    return group_->checkedId();
}

// An index of -1, or any other out-of-range index, clears the choice instead of being ignored.
void TRadioGroup::SetItemIndex(int index) {
    if (index >= 0 && index < Count()) {
        buttons_[static_cast<size_t>(index)]->setChecked(true);
        return;
    }
    // An exclusive group keeps one button checked; lifting the exclusivity lets none be.
    group_->setExclusive(false);
    for (QRadioButton* button : buttons_)
        button->setChecked(false);
    group_->setExclusive(true);
}

}  // namespace zid::denvola
