/*
 * Builds the calculator group box: a grid of the temperature, k and w fields, with the two
 * direction buttons and the method choice. The box only holds the widgets, and its owner connects
 * the buttons to its calculations. It starts with the temperature switched on at 45 °C, k = 1 and
 * w = 0. SetTransferMode relabels the k and w rows for a transfer table, and ApplyLanguage resets
 * the box title and the method label.
 */
#include "brennic/main/CalcBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "brennic/core/BrennicTexts.h"
#include "common/TranslatedTexts.h"

namespace zid::brennic {

TCalcBox::TCalcBox(QWidget* parent) : QGroupBox(parent) {
    setObjectName("CalcBox");
    auto* layout = new QGridLayout(this);
    UseTemperature = new QCheckBox("T=", this);
    UseTemperature->setChecked(true);
    Temperature = new QLineEdit("45", this);
    K = new QLineEdit("1", this);
    W = new QLineEdit("0", this);
    ToMoisture = new QPushButton(">>>>", this);
    ToK = new QPushButton("<<<<", this);
    Method = new QComboBox(this);
    Method->addItems({"1", "2"});
    kLabel_ = new QLabel("k=", this);
    wLabel_ = new QLabel("w=", this);
    unit_ = new QLabel("%", this);
    methodLabel_ = new QLabel(this);
    for (QLineEdit* edit : {Temperature, K, W})
        edit->setMaximumWidth(90);
    layout->addWidget(UseTemperature, 0, 0);
    layout->addWidget(Temperature, 0, 1);
    layout->addWidget(new QLabel("°C", this), 0, 2);
    layout->addWidget(kLabel_, 1, 0);
    layout->addWidget(K, 1, 1);
    layout->addWidget(ToMoisture, 1, 3);
    layout->addWidget(wLabel_, 2, 0);
    layout->addWidget(W, 2, 1);
    layout->addWidget(unit_, 2, 2);
    layout->addWidget(ToK, 2, 3);
    layout->addWidget(methodLabel_, 3, 0);
    layout->addWidget(Method, 3, 1);
    // Switching the temperature off disables its field; the box starts checked, so the field
    // starts enabled.
    connect(UseTemperature, &QCheckBox::toggled, Temperature, &QLineEdit::setEnabled);
    // Sets the texts in language 0; the owner calls ApplyLanguage again with the chosen language.
    ApplyLanguage(0);
}

bool TCalcBox::MethodTwo() const {
    // Index 1 is the item "2".
    return Method->currentIndex() == 1;
}

void TCalcBox::SetTransferMode(bool transfer) {
    kLabel_->setText(transfer ? "k1=" : "k=");
    wLabel_->setText(transfer ? "k2=" : "w=");
    // A transfer row holds k2, which has no unit, so the "%" label is emptied.
    unit_->setText(transfer ? QString() : QStringLiteral("%"));
}

void TCalcBox::ApplyLanguage(int language) {
    setTitle(common::T1(222, language));
    methodLabel_->setText(QString::fromStdString(BrennicText(TBrennicText::Method, language)));
}

}  // namespace zid::brennic
