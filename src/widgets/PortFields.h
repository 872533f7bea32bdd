#pragma once
#include <QStringList>
#include <string>

class QComboBox;
class QLabel;
class QPushButton;
class QWidget;

namespace zid::common {
class TranslatedTexts;
}

/// The fields the link dialogs of the station and the manager share: the port name box, the baud
/// rate box, the Apply buttons and the captions of the rows.
namespace zid::widgets {

/// A box of the baud rates a link dialog offers, item = baud rate index.
QComboBox* NewBaudBox(const char* name, QWidget* parent);
/// Refills a port box with `names` and shows `current`, which may be a name the list lacks.
void ShowPortNames(QComboBox* box, const QStringList& names, const std::string& current);
/// The port name chosen or typed in a port box.
std::string TypedPortName(const QComboBox* box);
/// An "Apply" button (T1.52) that acts at once: Enter in a field does not press it.
QPushButton* NewApplyButton(const char* name, common::TranslatedTexts& texts, QWidget* parent);
/// A row caption: T1 entry `entry` in the language of `texts`.
QLabel* NewLabel(int entry, common::TranslatedTexts& texts, QWidget* parent);

}  // namespace zid::widgets
