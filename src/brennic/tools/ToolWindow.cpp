/*
 * Holds the shared base of the tool windows: a tool-style dialog parented to the workbench form
 * and kept on top, labelled number fields on a grid, and number reading and error guarding, both
 * of which are handed to the form.
 */
#include "brennic/tools/ToolWindow.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "brennic/main/CalibViewForm.h"

namespace zid::brennic {

TToolWindow::TToolWindow(TCalibViewForm& form, const char* name)
    : QDialog(&form, Qt::Tool | Qt::WindowStaysOnTopHint), form_(form) {
    setObjectName(name);
}

QLineEdit* TToolWindow::AddField(QGridLayout* layout, int row, const QString& initial) {
    auto* label = new QLabel(this);
    // labels_ grows in AddField call order, which is the order SetLabels indexes.
    labels_.push_back(label);
    auto* edit = new QLineEdit(initial, this);
    edit->setMaximumWidth(110);
    label->setBuddy(edit);
    layout->addWidget(label, row, 0);
    layout->addWidget(edit, row, 1);
    return edit;
}

void TToolWindow::SetLabels(const std::vector<TBrennicText>& texts, int language) {
    // Texts or labels beyond the shorter list are ignored. A Count_ entry leaves its label
    // unchanged, so a caller can skip a field.
    for (size_t i = 0; i < texts.size() && i < labels_.size(); ++i)
        if (texts[i] != TBrennicText::Count_)
            labels_[i]->setText(QString::fromStdString(BrennicText(texts[i], language)));
}

void TToolWindow::Guard(const std::function<void()>& action) {
    form_.Guard(action);
}

double TToolWindow::Read(QLineEdit* edit) {
    return form_.ReadNumber(edit);
}

}  // namespace zid::brennic
