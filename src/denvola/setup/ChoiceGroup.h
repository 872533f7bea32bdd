#pragma once
#include <initializer_list>

#include <QString>

#include "common/SuiteTexts.h"

class QButtonGroup;
class QGroupBox;
class QWidget;

namespace zid::common {
class TranslatedTexts;
}

namespace zid::denvola {

/// A group box of radio buttons, one per item in order, the item's index being its id; the first
/// item is chosen. The buttons are named after the box: "<name>Item0", "<name>Item1", ...
struct TChoiceGroup {
    QGroupBox* box = nullptr;
    QButtonGroup* buttons = nullptr;

    TChoiceGroup() = default;
    TChoiceGroup(QWidget* parent, common::TranslatedTexts& texts, const char* name,
                 std::initializer_list<common::SuiteText> items);
    /// Items whose texts are the same in every language.
    TChoiceGroup(QWidget* parent, const char* name, std::initializer_list<QString> items);

    /// The chosen item (0 when none is).
    int Choice() const;
    /// Chooses `item`; an item the group does not have leaves the choice as it is.
    void Choose(int item) const;

private:
    TChoiceGroup(QWidget* parent, const char* name, int count);
};

}  // namespace zid::denvola
