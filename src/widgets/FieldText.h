#pragma once

class QLineEdit;
class QString;
class QWidget;

namespace zid::widgets {

/// Sets a read-only field's text only when it differs: a field given its own text again still
/// lays the text out anew and repaints, and read-outs are given their texts many times a second.
void SetFieldText(QLineEdit* field, const QString& text);

/// A field the user reads but does not type into: read-only, with the window's face instead of an
/// edit's white.
void MakeReadOnly(QLineEdit* field);

/// Sets a tool tip only when it differs (setting one notifies the widget every time).
void SetToolTipText(QWidget* widget, const QString& text);

}  // namespace zid::widgets
