#pragma once
#include <QDialog>

#include "common/TranslatedTexts.h"
#include "korvel/SpectrumSmoothing.h"

class QCheckBox;
class QSpinBox;

namespace zid::korvel {

/// The smoothing dialog: half width of the averaging window and the channels to smooth.
class TGlissForm : public QDialog {
public:
    explicit TGlissForm(QWidget* parent = nullptr);

    /// Shows `params` modally; on OK they take the dialog's values and true is returned, on Cancel
    /// they stay as they were.
    bool Execute(TSmoothingParams& params);

    void ShowParams(const TSmoothingParams& params);
    TSmoothingParams Params() const;

    void ApplyLanguage(int language);

private:
    QSpinBox* factorEdit_;
    QCheckBox* attBox_;
    QCheckBox* reflBox_;
    QCheckBox* fallBox_;
    common::TranslatedTexts texts_;
};

}  // namespace zid::korvel
