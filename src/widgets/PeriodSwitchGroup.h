#pragma once
#include <QString>

#include "common/TranslatedTexts.h"

class QCheckBox;
class QGroupBox;
class QSpinBox;
class QWidget;

namespace zid::widgets {

/// The control group of the logging and autosave dialogs: a switch, then "Period" [n] "sec".
struct TPeriodSwitchGroup {
    QGroupBox* group = nullptr;
    QCheckBox* active = nullptr;
    QSpinBox* period = nullptr;
};

/// Texts of the group's parts, as entries of table T1 (the switch may be a suite text instead).
struct PeriodSwitchTexts {
    int groupEntry = 0;
    int periodEntry = 0;
    int unitEntry = 0;
};

/// Builds the group on `parent` with the switch and spin box named `activeName` and `periodName`
/// (the names tests and the settings find them by), registers its texts with `texts`, and takes
/// periods from `minPeriod` to `maxPeriod`. The caller registers the switch's own text.
TPeriodSwitchGroup BuildPeriodSwitchGroup(QWidget* parent, common::TranslatedTexts& texts,
                                          const PeriodSwitchTexts& entries, const char* activeName,
                                          const char* periodName, int minPeriod, int maxPeriod);

}  // namespace zid::widgets
