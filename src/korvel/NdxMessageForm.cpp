/*
 * A separate top-level window that lists the station's messages in a read-only, unwrapped text box
 * with a button to clear it. AddMessage appends each text and counts its lines, and once the count
 * passes kMaxLines the whole box is emptied. Showing the window scrolls to the newest line, and an
 * accepted close calls OnClose.
 */
#include "korvel/NdxMessageForm.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "common/SuiteTexts.h"

namespace zid::korvel {
TNdxMessageForm::TNdxMessageForm(QWidget* parent)
    : QWidget(parent, Qt::Window), memo_(new QPlainTextEdit(this)), clearButton_(new QPushButton(this)) {
    setObjectName("NdxMessageForm");
    memo_->setObjectName("Msg");
    clearButton_->setObjectName("ClrBtn");
    memo_->setReadOnly(true);
    memo_->setLineWrapMode(QPlainTextEdit::NoWrap);

    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(clearButton_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(memo_);
    layout->addLayout(buttonRow);
    resize(480, 300);

    connect(clearButton_, &QPushButton::clicked, this, [this] { Clear(); });
    // The texts start in language 0 until the owner applies its own language.
    ApplyLanguage(0);
}

void TNdxMessageForm::AddMessage(const QString& text) {
    memo_->appendPlainText(text);
    // A text with two embedded newlines counts as three lines.
    lineCount_ += 1 + static_cast<int>(text.count(QLatin1Char('\n')));
    if (lineCount_ > kMaxLines)
        Clear();
}

void TNdxMessageForm::Clear() {
    memo_->clear();
    lineCount_ = 0;
}

void TNdxMessageForm::ApplyLanguage(int language) {
    setWindowTitle(QString::fromStdString(common::SuiteMessage(common::SuiteText::Messages, language)));
    clearButton_->setText(
        QString::fromStdString(common::SuiteMessage(common::SuiteText::RemoveMessages, language)));
}

void TNdxMessageForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The newest line is what the user opened the window for.
    memo_->moveCursor(QTextCursor::End);
    memo_->ensureCursorVisible();
    memo_->verticalScrollBar()->setValue(memo_->verticalScrollBar()->maximum());
}

void TNdxMessageForm::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    // OnClose runs only when the close is accepted, so a refused close leaves the owner's menu
    // check and settings unchanged.
    if (event->isAccepted() && OnClose)
        OnClose();
}

}  // namespace zid::korvel
