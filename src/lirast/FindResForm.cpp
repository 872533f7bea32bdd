/*
 * Builds the result search tool window. Spin boxes and a method list hold the minimum-finder
 * settings, followed by a search button and five read-only result fields, all in one form layout.
 * ShowSettings and ControlSettings move settings between the controls and a
 * TMinimumFinderSettings. ShowResults and Results do the same for the result texts. Button presses
 * and closing are passed on through the OnSearch and OnClose callbacks. Translated labels and the
 * title are registered with texts_ and refilled by ApplyLanguage.
 */
#include "lirast/FindResForm.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace zid::lirast {

namespace {

// Created without a parent; adding it to the form layout makes it a child of the form.
QSpinBox* SpinEdit(int low, int high, int step) {
    auto* edit = new QSpinBox;
    edit->setRange(low, high);
    edit->setSingleStep(step);
    return edit;
}

QLineEdit* ResultField() {
    auto* field = new QLineEdit;
    field->setReadOnly(true);
    return field;
}

}  // namespace

// Qt::Tool makes a tool window kept above its parent; only the close button is requested in the
// title bar.
TFindResForm::TFindResForm(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowCloseButtonHint),
      width_(SpinEdit(0, 0xFFFF, 1)),
      depth_(SpinEdit(kMinDepthLow, kMinDepthHigh, kMinDepthStep)),
      unHorz_(SpinEdit(kUnHorzLow, kUnHorzHigh, kUnHorzStep)),
      method_(new QComboBox),
      search_(new QPushButton(QString::fromUtf8("Поиск"))),
      depthField_(ResultField()),
      nhField_(ResultField()),
      resonanceField_(ResultField()),
      bandField_(ResultField()),
      qualityField_(ResultField()) {
    setObjectName("FindResForm");
    for (const char* name : MethodNames())
        method_->addItem(QString::fromUtf8(name));
    auto* form = new QFormLayout(this);
    // Settings rows get their label from a translation entry filled in by texts_, while the result
    // rows below keep fixed labels in every language.
    const auto row = [&](QWidget* field, int entry) {
        auto* label = new QLabel;
        texts_.Add(label, entry);
        form->addRow(label, field);
    };
    row(width_, 59);
    row(depth_, 58);
    row(unHorz_, 57);
    row(method_, 53);
    form->addRow(search_);
    form->addRow(QString::fromUtf8("Глубина"), depthField_);
    form->addRow(QString::fromUtf8("Негоризонталь"), nhField_);
    form->addRow(QString::fromUtf8("Резонанс"), resonanceField_);
    form->addRow(QString::fromUtf8("Полоса"), bandField_);
    form->addRow(QString::fromUtf8("Добротность"), qualityField_);
    texts_.AddTitle(this, 217);
    // Starts the result fields from a default-constructed TResultTexts.
    ShowResults({});
    connect(search_, &QPushButton::clicked, this, [this] {
        if (OnSearch)
            OnSearch();
    });
    // Fills the translated labels and title with language 0 so they are not blank before the owner
    // chooses a language.
    ApplyLanguage(0);
}

void TFindResForm::ShowSettings(const TMinimumFinderSettings& s) {
    width_->setValue(s.Width);
    depth_->setValue(s.MinDepth);
    unHorz_->setValue(s.UnHorz);
    method_->setCurrentIndex(s.Method);
}

TMinimumFinderSettings TFindResForm::ControlSettings() const {
    // The order must match the fields of TMinimumFinderSettings (Method, Width, MinDepth, UnHorz),
    // the same fields that ShowSettings reads.
    return {static_cast<uint16_t>(method_->currentIndex()), static_cast<uint16_t>(width_->value()),
            static_cast<uint16_t>(depth_->value()), static_cast<uint16_t>(unHorz_->value())};
}

void TFindResForm::ShowResults(const TResultTexts& t) {
    depthField_->setText(QString::fromStdString(t.Depth));
    nhField_->setText(QString::fromStdString(t.NonHorizontality));
    resonanceField_->setText(QString::fromStdString(t.Resonance));
    bandField_->setText(QString::fromStdString(t.Band));
    qualityField_->setText(QString::fromStdString(t.Quality));
}

// Reads the five fields back in the order ShowResults fills them.
TResultTexts TFindResForm::Results() const {
    return {depthField_->text().toStdString(), nhField_->text().toStdString(),
            resonanceField_->text().toStdString(), bandField_->text().toStdString(),
            qualityField_->text().toStdString()};
}

void TFindResForm::ApplyLanguage(int language) {
    texts_.Apply(language);
}

void TFindResForm::closeEvent(QCloseEvent* event) {
    // The base handler runs first, and the callback comes after it.
    QWidget::closeEvent(event);
    if (OnClose)
        OnClose();
}

}  // namespace zid::lirast
