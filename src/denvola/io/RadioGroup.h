#pragma once
#include <QGroupBox>
#include <functional>
#include <vector>

#include "common/TranslatedTexts.h"

class QButtonGroup;
class QRadioButton;

namespace zid::denvola {

/// A captioned group of radio items, one of which (or none) is chosen: the item index is the
/// register field it stands for.
class TRadioGroup : public QGroupBox {
public:
    /// The group's caption is `caption` of the suite's texts, registered in `texts`.
    TRadioGroup(const char* name, common::TranslatedTexts& texts, common::SuiteText caption, QWidget* parent);

    /// Items in order; their texts follow the language, except the literal ones.
    void AddItem(common::TranslatedTexts& texts, common::SuiteText entry);
    void AddItem(common::TranslatedTexts& texts, int entry);
    void AddItem(const QString& literal);

    /// The chosen item, -1 when none is.
    int ItemIndex() const;
    /// Chooses `index`; an index outside the items chooses none. Calls no OnClick.
    void SetItemIndex(int index);
    int Count() const { return static_cast<int>(buttons_.size()); }
    QRadioButton* Button(int index) const { return buttons_.at(static_cast<size_t>(index)); }

    /// The user has chosen an item (with its index).
    std::function<void(int)> OnClick;

private:
    QRadioButton* NewButton();

    QButtonGroup* group_;
    std::vector<QRadioButton*> buttons_;
};

}  // namespace zid::denvola
