#pragma once
#include <QDialog>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace zid::widgets {

/// The progress window of the meter's jobs: shown on every progress report of the protocol object,
/// it lets the user abort a job, and says how a job ended that did not succeed (aborted, refused
/// by the meter, no answer) until the user closes it.
class TProcessForm : public QDialog {
public:
    /// `onAbort` stops the job and returns the text that says what may still reach the meter.
    explicit TProcessForm(std::function<QString()> onAbort, QWidget* owner = nullptr);

    /// The protocol object's OnProgress: shows the window, sets the gauge and the texts.
    void Progress(int percent);
    /// The job ended without success: `text` stays in the window until the user closes it.
    void Fail(const QString& text);
    void ApplyLanguage(int language);
    QString Text() const;

    int Percent() const { return percent_; }

    /// Escape: like the close button, and only once the job is over.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void AbortClicked();
    void CloseWindow();
    void ShowState();
    void CentreOnOwner();
    bool Finished() const { return percent_ >= 100 || !endText_.isEmpty(); }

    std::function<QString()> onAbort_;
    QProgressBar* gauge_;
    QLabel* label_;
    QPushButton* abortButton_;
    QPushButton* closeButton_;
    int percent_ = 0;
    int language_ = 0;
    QString endText_;  ///< why the job ended early; empty while it runs or after success
};

}  // namespace zid::widgets
