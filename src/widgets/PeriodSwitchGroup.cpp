/*
 * Builds the period control group of a dialog: a check box, then a caption, a spin box and a unit
 * caption in one row. The widgets are children of the returned group box, which the caller places
 * in its own layout. Every caption but the switch's is registered with `texts` so it follows
 * language changes.
 */
#include "widgets/PeriodSwitchGroup.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>

namespace zid::widgets {

TPeriodSwitchGroup BuildPeriodSwitchGroup(QWidget* parent, common::TranslatedTexts& texts,
                                          const PeriodSwitchTexts& entries, const char* activeName,
                                          const char* periodName, int minPeriod, int maxPeriod) {
    TPeriodSwitchGroup built;
    // The switch, spin box and captions are children of this group, so they are destroyed with it.
    built.group = new QGroupBox(parent);
    texts.Add(built.group, entries.groupEntry);
    built.active = new QCheckBox(built.group);
    built.active->setObjectName(activeName);
    built.period = new QSpinBox(built.group);
    built.period->setObjectName(periodName);
    built.period->setRange(minPeriod, maxPeriod);
    auto* periodLabel = new QLabel(built.group);
    // The buddy lets the caption's mnemonic move focus to the spin box.
    periodLabel->setBuddy(built.period);
    texts.Add(periodLabel, entries.periodEntry);
    auto* unitLabel = new QLabel(built.group);
    texts.Add(unitLabel, entries.unitEntry);

    // Laying out on the group makes the row the group's layout; the 16 px spacing separates the
    // switch from the period, and the final stretch keeps all parts left-aligned when the group is
    // wider.
    auto* row = new QHBoxLayout(built.group);
    row->addWidget(built.active);
    row->addSpacing(16);
    row->addWidget(periodLabel);
    row->addWidget(built.period);
    row->addWidget(unitLabel);
    row->addStretch();
    return built;
}

}  // namespace zid::widgets
