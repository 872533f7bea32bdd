/*
 * Builds the about box: a large bold centred title over a read-only, frameless, centred text area,
 * both filled from the translated message tables. The constructor lays the two widgets out at a
 * fixed size and applies language 0. Each later call to ApplyLanguage retitles the window and
 * refills the text.
 */
#include "korvel/DazAboutForm.h"

#include <QLabel>
#include <QTextEdit>
#include <QTextOption>
#include <QVBoxLayout>

#include "common/TranslatedTexts.h"

namespace zid::korvel {
namespace {

constexpr int kCaption = 145;  // "About"
constexpr int kPurpose = 6;    // T2: what the program is for
constexpr int kMaker = 162;    // the maker's name
constexpr int kRights = 163;   // the rights line

}  // namespace

TDazAboutForm::TDazAboutForm(QWidget* parent)
    : QDialog(parent),
      title_(new QLabel(QString::fromLatin1(kProgramTitle), this)),
      memo_(new QTextEdit(this)) {
    setObjectName("DazAboutForm");
    title_->setObjectName("ProgramTitle");
    memo_->setObjectName("Memo");

    QFont titleFont = title_->font();
    // The title is scaled from the label's own font, so a 9-point default becomes 16.2 points.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.8);
    titleFont.setBold(true);
    title_->setFont(titleFont);
    title_->setAlignment(Qt::AlignCenter);
    memo_->setReadOnly(true);
    memo_->setAcceptRichText(false);
    memo_->document()->setDefaultTextOption(QTextOption(Qt::AlignHCenter));
    memo_->setFrameShape(QFrame::NoFrame);
    // With no filled viewport and no focus, the text reads as part of the dialog and never takes a
    // caret.
    memo_->viewport()->setAutoFillBackground(false);
    memo_->setFocusPolicy(Qt::NoFocus);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addWidget(title_);
    layout->addWidget(memo_);
    setFixedSize(460, 170);
    ApplyLanguage(0);
}

void TDazAboutForm::ApplyLanguage(int language) {
    using common::Msg;
    using common::T1;
    setWindowTitle(T1(kCaption, language));
    // The purpose, then three lines naming the maker.
    const QStringList lines{Msg(common::MessageTable::T2, kPurpose, language), QString(),
                            QStringLiteral("Ziduriva"), T1(kMaker, language), T1(kRights, language)};
    // Joined with '\n', the text is the purpose, an empty line, then the three maker lines;
    // setPlainText replaces whatever an earlier language put there.
    memo_->setPlainText(lines.join('\n'));
}

}  // namespace zid::korvel
