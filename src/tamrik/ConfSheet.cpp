/*
 * Builds the metrology page's four buttons, each forwarding its click to one of the On… handlers
 * through Bind. Captions come from texts_, except the verification button's. ShowVerificationText
 * picks that caption from the stored language and mode.
 */
#include "tamrik/ConfSheet.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "tamrik/SheetControls.h"

namespace zid::tamrik {
namespace {

constexpr int kCalibrationTables = 12;
constexpr int kLoadToDevice = 17;  // "Load configuration from file to device"
constexpr int kSaveToFile = 18;    // "Load configuration from device to file"
constexpr int kVerificationMode = 110;
constexpr int kLeaveVerificationMode = 111;

/// Calls `handler` when set.
void Bind(QPushButton* button, std::function<void()>& handler, QObject* context) {
    // The handler is captured by reference and tested on each click, so assigning it later takes
    // effect; with the sheet as context, the connection ends when the sheet is destroyed.
    QObject::connect(button, &QPushButton::clicked, context, [&handler] {
        if (handler)
            handler();
    });
}

}  // namespace

TConfSheet::TConfSheet(QWidget* parent) : QWidget(parent) {
    setObjectName("ConfSheet");
    tablesBtn_ = NamedButton("TablesBtn", this);
    btnPover_ = NamedButton("BtnPover", this);
    saveConfigBtn_ = NamedButton("SaveConfigBtn", this);
    loadConfigBtn_ = NamedButton("LoadConfigBtn", this);
    auto* layout = new QVBoxLayout(this);
    for (QPushButton* button : {tablesBtn_, btnPover_, saveConfigBtn_, loadConfigBtn_})
        layout->addWidget(button);
    layout->addStretch();

    Bind(tablesBtn_, OnTables, this);
    Bind(btnPover_, OnVerification, this);
    Bind(saveConfigBtn_, OnSaveConfig, this);
    Bind(loadConfigBtn_, OnLoadConfig, this);
    texts_.Add(tablesBtn_, kCalibrationTables, "...");
    texts_.Add(saveConfigBtn_, kSaveToFile, "...");
    texts_.Add(loadConfigBtn_, kLoadToDevice, "...");
    // Sets the first captions, the verification button's included, before any language is applied
    // from outside.
    ApplyLanguage(0);
}

void TConfSheet::SetVerificationMode(bool on) {
    verification_ = on;
    ShowVerificationText();
}

void TConfSheet::ShowVerificationText() {
    btnPover_->setText(common::T1(verification_ ? kLeaveVerificationMode : kVerificationMode, language_));
}

void TConfSheet::ApplyLanguage(int language) {
    // Stored before ShowVerificationText runs, so that a later SetVerificationMode keeps this
    // language.
    language_ = language;
    texts_.Apply(language);
    ShowVerificationText();
}

}  // namespace zid::tamrik
