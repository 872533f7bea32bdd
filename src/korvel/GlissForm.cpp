/*
 * A modal dialog edits the smoothing parameters: a spin box holds the half width of the averaging
 * window and three check boxes pick the attenuation, reflected and falling channels. Execute
 * copies the caller's parameters into the controls, runs the dialog, and writes the controls back
 * through Params only when OK is pressed. Captions are registered with texts_ and set by
 * ApplyLanguage, which the constructor calls with language 0.
 */
#include "korvel/GlissForm.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace zid::korvel {
namespace {

constexpr int kCaption = 141;      // "Smooth spectr"
constexpr int kPoints = 143;       // "Points for smooth"
constexpr int kFalling = 135;      // "Falling wave"
constexpr int kReflected = 136;    // "Reflected wave"
constexpr int kAttenuation = 137;  // "Attenuation"
constexpr int kMaxHalfWidth = 100;

// Only the widget and its object name are set here; the caption comes later from texts_.
QCheckBox* NamedBox(const char* name, QWidget* parent) {
    auto* box = new QCheckBox(parent);
    box->setObjectName(name);
    return box;
}

}  // namespace

TGlissForm::TGlissForm(QWidget* parent)
    : QDialog(parent),
      factorEdit_(new QSpinBox(this)),
      attBox_(NamedBox("AttBox", this)),
      reflBox_(NamedBox("ReflBox", this)),
      fallBox_(NamedBox("FallBox", this)) {
    setObjectName("GlissForm");
    factorEdit_->setObjectName("GlissFactorEdit");
    factorEdit_->setRange(1, kMaxHalfWidth);

    auto* pointsLabel = new QLabel(this);
    // The buddy lets the label's mnemonic move focus to the spin box.
    pointsLabel->setBuddy(factorEdit_);
    auto* factorRow = new QFormLayout;
    factorRow->addRow(pointsLabel, factorEdit_);

    auto* channels = new QGroupBox(this);
    texts_.Add(channels, common::SuiteText::WhatToSmooth);
    auto* channelList = new QVBoxLayout(channels);
    channelList->addWidget(attBox_);
    channelList->addWidget(reflBox_);
    channelList->addWidget(fallBox_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(factorRow);
    layout->addWidget(channels);
    layout->addWidget(buttons);
    // With SetFixedSize the dialog takes exactly its layout's size hint and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    channels->setMinimumWidth(240);  // room for the caption in the title bar

    texts_.AddTitle(this, kCaption);
    texts_.Add(pointsLabel, kPoints);
    texts_.Add(attBox_, kAttenuation);
    texts_.Add(fallBox_, kFalling);
    texts_.Add(reflBox_, kReflected);
    ApplyLanguage(0);
}

bool TGlissForm::Execute(TSmoothingParams& params) {
    ShowParams(params);
    factorEdit_->setFocus();
    // On Cancel or on closing the window, params is returned untouched.
    if (exec() != QDialog::Accepted)
        return false;
    params = Params();
    return true;
}

void TGlissForm::ShowParams(const TSmoothingParams& params) {
    factorEdit_->setValue(params.Factor);  // the spin edit keeps a stored value inside 1..100
    attBox_->setChecked(params.Att);
    reflBox_->setChecked(params.Reflect);
    fallBox_->setChecked(params.Falling);
}

TSmoothingParams TGlissForm::Params() const {
    // The aggregate is filled in member order, so these four values must follow the declaration
    // order of TSmoothingParams: half width, then attenuation, reflected and falling.
    return {factorEdit_->value(), attBox_->isChecked(), reflBox_->isChecked(), fallBox_->isChecked()};
}

void TGlissForm::ApplyLanguage(int language) {
    texts_.Apply(language);
}

}  // namespace zid::korvel
