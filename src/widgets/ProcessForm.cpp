/*
 * A modal-looking progress window for meter jobs whose whole display is recomputed from two
 * values: the percent and the end text. Progress and Fail set one of them and show the window;
 * ShowState redraws titles, button texts, gauge and label from them and the language. The job
 * counts as finished at 100 % or once an end text is set; only then does the close button, Escape
 * or a window close hide it. Hiding resets both values, so the next job starts from an empty
 * gauge.
 */
#include "widgets/ProcessForm.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

#include "common/SuiteTexts.h"
#include "common/TranslatedTexts.h"

namespace zid::widgets {
namespace {

constexpr int kCaption = 100;    // "Loading process"
constexpr int kAttention = 97;   // "Attention"
constexpr int kInProgress = 98;  // "Loading process in progress"
constexpr int kFinished = 99;    // "Loading process is over"

// A red gauge whatever the desktop style draws for a progress bar.
constexpr char kGaugeStyle[] =
    "QProgressBar { border: 1px solid #808080; border-radius: 2px; background: #ffffff;"
    " text-align: center; min-height: 20px; }"
    "QProgressBar::chunk { background-color: #d01010; }";

}  // namespace

// The window flags give a title bar without the system close and minimise buttons.
TProcessForm::TProcessForm(std::function<QString()> onAbort, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      onAbort_(std::move(onAbort)),
      gauge_(new QProgressBar(this)),
      label_(new QLabel(this)),
      abortButton_(new QPushButton(this)),
      closeButton_(new QPushButton(this)) {
    setObjectName("ProcessForm");
    gauge_->setObjectName("Gauge");
    label_->setObjectName("Label");
    abortButton_->setObjectName("AbortBtn");
    closeButton_->setObjectName("CloseBtn");

    // The gauge range matches the clamped percent, so values map one to one.
    gauge_->setRange(0, 100);
    gauge_->setStyleSheet(kGaugeStyle);
    label_->setAlignment(Qt::AlignCenter);
    label_->setWordWrap(true);
    // Neither button is auto-default, so Enter never aborts a job or closes the window by
    // accident.
    abortButton_->setAutoDefault(false);
    closeButton_->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(abortButton_);
    buttons->addWidget(closeButton_);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(gauge_);
    layout->addWidget(label_);
    layout->addLayout(buttons);
    setMinimumWidth(360);

    connect(abortButton_, &QPushButton::clicked, this, [this] { AbortClicked(); });
    connect(closeButton_, &QPushButton::clicked, this, [this] { CloseWindow(); });
    // Fills every text once before the first report arrives.
    ShowState();
}

void TProcessForm::Progress(int percent) {
    // A report below 0 or above 100 is held at the nearest end, and a new report clears an earlier
    // failure text so a new job starts as running.
    percent_ = std::clamp(percent, 0, 100);
    endText_.clear();
    ShowState();
    if (!isVisible())
        show();
}

void TProcessForm::ApplyLanguage(int language) {
    language_ = language;
    ShowState();
}

void TProcessForm::Fail(const QString& text) {
    endText_ = text;
    ShowState();
    if (!isVisible())
        show();
}

QString TProcessForm::Text() const {
    return label_->text();
}

void TProcessForm::ShowState() {
    using common::T1;
    // All texts are set again on every call, which is how ApplyLanguage takes effect even while
    // the window is open.
    setWindowTitle(T1(kCaption, language_));
    abortButton_->setText(
        QString::fromStdString(common::SuiteMessage(common::SuiteText::AbortButton, language_)));
    closeButton_->setText(
        QString::fromStdString(common::SuiteMessage(common::SuiteText::CloseButton, language_)));
    gauge_->setValue(percent_);
    if (!endText_.isEmpty())
        label_->setText(endText_);
    else
        label_->setText(Finished() ? T1(kFinished, language_)
                                   : T1(kAttention, language_) + "! " + T1(kInProgress, language_));
    // Exactly one button is enabled: Abort while running, Close once finished.
    abortButton_->setEnabled(!Finished());
    closeButton_->setEnabled(Finished());
}

void TProcessForm::AbortClicked() {
    // The window stays open with the outcome, so the user learns whether the meter may still act.
    Fail(onAbort_ ? onAbort_() : QString());
    // An empty outcome text leaves the job unfinished by Fail, so the window is closed directly
    // instead of waiting for the user.
    if (endText_.isEmpty())
        CloseWindow();
}

void TProcessForm::CloseWindow() {
    hide();
    // Resetting here makes the window reappear at 0 % with no stale text on the next job.
    percent_ = 0;
    endText_.clear();
    ShowState();
}

void TProcessForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    CentreOnOwner();
}

void TProcessForm::CentreOnOwner() {
    // The size is fixed first so the centre computed from rect() matches the shown window.
    adjustSize();
    QRect area;
    if (QWidget* owner = parentWidget(); owner && owner->isVisible())
        area = owner->frameGeometry();
    else if (QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    // With neither a visible owner nor a primary screen the area stays invalid and the window
    // keeps its position.
    if (area.isValid())
        move(area.center() - rect().center());
}

// The window has no title-bar buttons; a close from the window manager or Escape acts like the
// close button, which is offered only once the job is over, so a running job is never hidden.
void TProcessForm::closeEvent(QCloseEvent* event) {
    // The close is always refused; only CloseWindow hides the window, and only once finished.
    event->ignore();
    if (Finished())
        CloseWindow();
}

void TProcessForm::reject() {
    if (Finished())
        CloseWindow();
}

}  // namespace zid::widgets
