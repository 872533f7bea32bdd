#pragma once
#include <QDialog>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace zid::widgets {

/// The progress window of the meter's jobs: shown on every progress report of the protocol object,
/// it lets the user abort a job that the meter never confirms (a job retries without a limit).
/// Its two buttons keep their Russian captions in every language, as the station always had them.
class TProcessForm : public QDialog {
public:
    /// `onAbort` stops the job (the owner sets the protocol object's JobState to 0).
    explicit TProcessForm(std::function<void()> onAbort, QWidget* owner = nullptr);

    /// The protocol object's OnProgress: shows the window, sets the gauge and the texts.
    void Progress(int percent);
    void ApplyLanguage(int language);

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
    bool Finished() const { return percent_ >= 100; }

    std::function<void()> onAbort_;
    QProgressBar* gauge_;
    QLabel* label_;
    QPushButton* abortButton_;
    QPushButton* closeButton_;
    int percent_ = 0;
    int language_ = 0;
};

}  // namespace zid::widgets
