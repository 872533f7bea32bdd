#include "denvola/setup/ChoiceGroup.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

#include "common/TranslatedTexts.h"

namespace zid::denvola {

TChoiceGroup::TChoiceGroup(QWidget* parent, const char* name, int count)
    : box(new QGroupBox(parent)), buttons(new QButtonGroup(box)) {
    box->setObjectName(name);
    auto* list = new QVBoxLayout(box);
    for (int id = 0; id < count; ++id) {
        auto* button = new QRadioButton(box);
        button->setObjectName(QString(name) + "Item" + QString::number(id));
        buttons->addButton(button, id);
        list->addWidget(button);
    }
    if (count > 0)
        buttons->button(0)->setChecked(true);
}

TChoiceGroup::TChoiceGroup(QWidget* parent, common::TranslatedTexts& texts, const char* name,
                           std::initializer_list<common::SuiteText> items)
    : TChoiceGroup(parent, name, static_cast<int>(items.size())) {
    int id = 0;
    for (const common::SuiteText item : items)
        texts.Add(buttons->button(id++), item);
}

TChoiceGroup::TChoiceGroup(QWidget* parent, const char* name, std::initializer_list<QString> items)
    : TChoiceGroup(parent, name, static_cast<int>(items.size())) {
    int id = 0;
    for (const QString& item : items)
        buttons->button(id++)->setText(item);
}

int TChoiceGroup::Choice() const {
    return std::max(buttons->checkedId(), 0);
}

void TChoiceGroup::Choose(int item) const {
    if (QAbstractButton* button = buttons->button(item))
        button->setChecked(true);
}

}  // namespace zid::denvola
