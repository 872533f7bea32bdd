#pragma once
#include <QDialog>

class QLabel;
class QTextEdit;

namespace zid::korvel {

/// The about box: the program's title and version, what it is for, and who made it.
class TDazAboutForm : public QDialog {
public:
    static constexpr char kProgramTitle[] = "Korvel 4.3";

    explicit TDazAboutForm(QWidget* parent = nullptr);
    void ApplyLanguage(int language);

private:
    QLabel* title_;
    QTextEdit* memo_;
};

}  // namespace zid::korvel
