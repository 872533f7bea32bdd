#pragma once
#include <QWidget>
#include <functional>

class QPlainTextEdit;
class QPushButton;

namespace zid::korvel {

/// The message window: the protocol object's progress, result and error texts, one per line.
class TNdxMessageForm : public QWidget {
public:
    /// The memo is emptied once it holds more than this many lines, so that a station left
    /// receiving for days does not grow without end.
    static constexpr int kMaxLines = 1000;

    explicit TNdxMessageForm(QWidget* parent = nullptr);

    /// Appends `text` as a line (the main window's OnMessage and error handlers).
    void AddMessage(const QString& text);
    void Clear();
    int LineCount() const { return lineCount_; }

    void ApplyLanguage(int language);

    /// Called after the user closed the window (it is hidden, not destroyed): the main window
    /// unchecks AMessageView and stores the window as hidden.
    std::function<void()> OnClose;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QPlainTextEdit* memo_;
    QPushButton* clearButton_;
    int lineCount_ = 0;  ///< counted here: an empty line leaves the memo's document "empty"
};

}  // namespace zid::korvel
