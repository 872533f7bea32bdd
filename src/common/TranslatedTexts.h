#pragma once
#include <QString>
#include <functional>
#include <vector>

#include "common/MessageTables.h"
#include "common/SuiteTexts.h"

class QAction;
class QMenu;
class QWidget;
class QComboBox;

namespace zid::common {

/// The text of a table entry in a language, as a QString.
QString Msg(MessageTable table, int entry, int language);
inline QString T1(int entry, int language) {
    return Msg(MessageTable::T1, entry, language);
}

/// Every translatable text of one window, registered once where the window is built, so that
/// ApplyLanguage is one call: each registered setter gets its entry's text in the new language,
/// with the fixed prefix and suffix of the caption ("...", ": ").
class TranslatedTexts {
public:
    using Setter = std::function<void(const QString&)>;

    void Add(Setter setter, MessageTable table, int entry, QString suffix = {}, QString prefix = {});
    /// Labels, buttons, group boxes, check boxes (setText), actions (setText) and menus (setTitle).
    void Add(QWidget* widget, int entry, QString suffix = {});
    /// The same for one of the suite's own texts (table T4).
    void Add(QWidget* widget, SuiteText entry, QString suffix = {});
    void Add(QAction* action, int entry, QString suffix = {});
    void Add(QAction* action, SuiteText entry, QString suffix = {});
    void Add(QMenu* menu, int entry, QString suffix = {});
    /// The window title of `window`.
    void AddTitle(QWidget* window, int entry, QString suffix = {});
    /// A tool tip.
    void AddHint(QWidget* widget, int entry);
    /// Combo box items in order, one entry each; the selection is kept.
    void AddItems(QComboBox* box, std::vector<int> entries);

    void Apply(int language) const;

private:
    struct Item {
        Setter setter;
        MessageTable table;
        int entry;
        QString prefix;
        QString suffix;
    };
    std::vector<Item> items_;
    std::vector<std::function<void(int)>> composite_;
};

}  // namespace zid::common
