#pragma once
#include <QColor>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QWidget;

/// Small builders the configurator's pages share, so that every control carries the name the
/// tests and the settings know it by.
namespace zid::tamrik {

/// A desired value that differs from the meter's actual one is shown on this colour.
inline const QColor kChangedColour{0xFF, 0x00, 0xFF};  // fuchsia

QLineEdit* NamedLineEdit(const char* name, bool readOnly, QWidget* parent);
QSpinBox* NamedSpinBox(const char* name, int minimum, int maximum, int step, QWidget* parent);
QComboBox* NamedComboBox(const char* name, QWidget* parent);
QPushButton* NamedButton(const char* name, QWidget* parent);
/// A label for `buddy`, named after it with "Label" appended.
QLabel* BuddyLabel(QWidget* buddy, QWidget* parent);

/// Fuchsia while `changed`, the window's own colours otherwise.
void MarkChanged(QWidget* control, bool changed);
bool IsMarkedChanged(const QWidget* control);

}  // namespace zid::tamrik
