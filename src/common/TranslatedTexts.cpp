/*
 * Registers widgets, actions and menus together with a message-table entry, so all their texts can
 * be reset for a new language in one call. Add stores a setter with its table, entry, prefix and
 * suffix. AddItems stores a whole-language callback for combo boxes. Apply runs the plain items in
 * registration order, then the callbacks. The stored pointers are used as given, so registered
 * objects must outlive the Apply calls.
 */
#include "common/TranslatedTexts.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QWidget>

namespace zid::common {

QString Msg(MessageTable table, int entry, int language) {
    return QString::fromStdString(MessageText(table, entry, language));
}

void TranslatedTexts::Add(Setter setter, MessageTable table, int entry, QString suffix, QString prefix) {
    // The parameters arrive as suffix then prefix but are stored as prefix then suffix.
    items_.push_back({std::move(setter), table, entry, std::move(prefix), std::move(suffix)});
}

namespace {

TranslatedTexts::Setter SetterOf(QWidget* widget) {
    TranslatedTexts::Setter setter;
    // Tests run in this order, so any widget that is none of these three types gets its window
    // title set.
    if (auto* label = qobject_cast<QLabel*>(widget))
        setter = [label](const QString& text) { label->setText(text); };
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
        setter = [button](const QString& text) { button->setText(text); };
    else if (auto* group = qobject_cast<QGroupBox*>(widget))
        setter = [group](const QString& text) { group->setTitle(text); };
    else
        setter = [widget](const QString& text) { widget->setWindowTitle(text); };
    return setter;
}

}  // namespace

void TranslatedTexts::Add(QWidget* widget, int entry, QString suffix) {
    // A plain int entry selects table T1, and a SuiteText entry selects table T4.
    Add(SetterOf(widget), MessageTable::T1, entry, std::move(suffix));
}

void TranslatedTexts::Add(QWidget* widget, SuiteText entry, QString suffix) {
    Add(SetterOf(widget), MessageTable::T4, static_cast<int>(entry), std::move(suffix));
}

void TranslatedTexts::Add(QAction* action, int entry, QString suffix) {
    Add([action](const QString& text) { action->setText(text); }, MessageTable::T1, entry, std::move(suffix));
}

void TranslatedTexts::Add(QAction* action, SuiteText entry, QString suffix) {
    Add([action](const QString& text) { action->setText(text); }, MessageTable::T4, static_cast<int>(entry),
        std::move(suffix));
}

void TranslatedTexts::Add(QMenu* menu, int entry, QString suffix) {
    Add([menu](const QString& text) { menu->setTitle(text); }, MessageTable::T1, entry, std::move(suffix));
}

void TranslatedTexts::AddTitle(QWidget* window, int entry, QString suffix) {
    Add([window](const QString& text) { window->setWindowTitle(text); }, MessageTable::T1, entry,
        std::move(suffix));
}

void TranslatedTexts::AddHint(QWidget* widget, int entry) {
    Add([widget](const QString& text) { widget->setToolTip(text); }, MessageTable::T1, entry);
}

void TranslatedTexts::AddItems(QComboBox* box, std::vector<int> entries) {
    composite_.push_back([box, entries = std::move(entries)](int language) {
        for (size_t i = 0; i < entries.size(); ++i) {
            const int index = static_cast<int>(i);
            // Existing items are renamed in place and missing ones appended. Items beyond the
            // entry count are left untouched, so the current selection survives a language change.
            if (index < box->count())
                box->setItemText(index, T1(entries[i], language));
            else
                box->addItem(T1(entries[i], language));
        }
    });
}

void TranslatedTexts::Apply(int language) const {
    for (const Item& item : items_)
        item.setter(item.prefix + Msg(item.table, item.entry, language) + item.suffix);
    for (const auto& apply : composite_)
        apply(language);
}

}  // namespace zid::common
