#pragma once
#include <QDialog>
#include <functional>
#include <vector>

#include "brennic/core/BrennicTexts.h"

class QLabel;
class QLineEdit;
class QGridLayout;

namespace zid::brennic {

class TCalibViewForm;

/// The frame of the workbench's small tool windows: a window of its own that stays on top of the
/// workbench, is created once and only hidden when closed, and reads its number fields the way
/// the workbench does ("." and "," both accepted, the text written back normalised).
class TToolWindow : public QDialog {
public:
    explicit TToolWindow(TCalibViewForm& form, const char* name);

protected:
    /// A number field with its label on a row of the window's grid; the label's text is set by
    /// SetLabels in the order the fields were added.
    QLineEdit* AddField(QGridLayout* layout, int row, const QString& initial);
    void SetLabels(const std::vector<TBrennicText>& texts, int language);
    double Read(QLineEdit* edit);
    /// Runs an action; what it throws is shown above the workbench.
    void Guard(const std::function<void()>& action);
    TCalibViewForm& form_;
    std::vector<QLabel*> labels_;
};

}  // namespace zid::brennic
