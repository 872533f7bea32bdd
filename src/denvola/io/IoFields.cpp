/*
 * Builds the small widgets the input and output windows share: value edits of one fixed width,
 * read-only readouts made from those edits, tab bars that neither elide nor scroll, and the bottom
 * row that pairs the allow-changes check box with a save button whose texts are registered for
 * translation.
 */
#include "denvola/io/IoFields.h"
#include "widgets/FieldText.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

namespace zid::denvola {
namespace {

constexpr int kSave = 4;  // "Save"
constexpr int kEditWidth = 96;

}  // namespace

QLineEdit* NewValueEdit(const char* name, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setFixedWidth(kEditWidth);
    return edit;
}

QLineEdit* NewReadout(const char* name, QWidget* parent) {
    QLineEdit* edit = NewValueEdit(name, parent);
    edit->setFocusPolicy(Qt::NoFocus);
    widgets::MakeReadOnly(edit);
    return edit;
}

// Without scroll buttons or elision the tab bar asks for its full width, so the window widens
// until every tab name fits.
void ShowWholeTabs(QTabWidget* pages) {
    pages->tabBar()->setUsesScrollButtons(false);
    pages->tabBar()->setElideMode(Qt::ElideNone);
}

// Comparing first leaves an unchanged edit alone; setText would otherwise reset its cursor and
// selection on every refresh.
void ShowText(QLineEdit* edit, const std::string& text) {
    const QString shown = QString::fromStdString(text);
    if (edit->text() != shown)
        edit->setText(shown);
}

// The layout is returned without a parent, so the caller must add it to one of its own layouts,
// which then owns it.
TSaveRow NewSaveRow(const char* saveName, common::TranslatedTexts& texts, QWidget* parent) {
    TSaveRow row{new QHBoxLayout, new QCheckBox(parent), new QPushButton(parent)};
    row.allowChange->setObjectName("AllowChange");
    texts.Add(row.allowChange, common::SuiteText::AllowChanges);
    row.save->setObjectName(saveName);
    row.save->setAutoDefault(false);
    texts.Add(row.save, kSave);
    row.layout->addWidget(row.allowChange);
    row.layout->addStretch(1);
    row.layout->addWidget(row.save);
    return row;
}

}  // namespace zid::denvola
