#pragma once
#include <string>

#include "common/TranslatedTexts.h"

class QCheckBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;

/// Pieces the input and output windows share.
namespace zid::denvola {

/// An edit for a number the user may change.
QLineEdit* NewValueEdit(const char* name, QWidget* parent);
/// A read-only field for a live value of the meter.
QLineEdit* NewReadout(const char* name, QWidget* parent);
/// The window grows to show every page's name in full, in every language.
void ShowWholeTabs(QTabWidget* pages);
/// `text` (UTF-8) into `edit`.
void ShowText(QLineEdit* edit, const std::string& text);

/// The bottom row of each window: the edit guard "Allow changes" and the save button.
struct TSaveRow {
    QHBoxLayout* layout;
    QCheckBox* allowChange;  ///< AllowChange
    QPushButton* save;
};
TSaveRow NewSaveRow(const char* saveName, common::TranslatedTexts& texts, QWidget* parent);

}  // namespace zid::denvola
