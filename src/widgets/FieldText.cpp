/*
 * Helpers for line edits and tool tips: a read-only look on the window's palette colour, and
 * setters that skip the Qt call when the text is already the same.
 */
#include "widgets/FieldText.h"

#include <QLineEdit>

namespace zid::widgets {

void MakeReadOnly(QLineEdit* field) {
    field->setReadOnly(true);
    field->setStyleSheet("QLineEdit { background: palette(window); }");
}

void SetFieldText(QLineEdit* field, const QString& text) {
    if (field->text() != text)
        field->setText(text);
}

void SetToolTipText(QWidget* widget, const QString& text) {
    if (widget->toolTip() != text)
        widget->setToolTip(text);
}

}  // namespace zid::widgets
