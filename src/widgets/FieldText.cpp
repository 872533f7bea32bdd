#include "widgets/FieldText.h"

#include <QLineEdit>

namespace zid::widgets {

void SetFieldText(QLineEdit* field, const QString& text) {
    if (field->text() != text)
        field->setText(text);
}

void SetToolTipText(QWidget* widget, const QString& text) {
    if (widget->toolTip() != text)
        widget->setToolTip(text);
}

}  // namespace zid::widgets
