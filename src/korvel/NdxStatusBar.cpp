/*
 * Builds the status bar's twelve panels from a fixed table of layout widths and gives
 * index-checked access to their texts and tool tips. Every setter, getter and clear goes through
 * the same range check, so a panel number outside 0..11 is ignored or reads as an empty string.
 */
#include "korvel/NdxStatusBar.h"

#include <QLabel>

#include "widgets/FieldText.h"
#include "widgets/StatusPanel.h"

namespace zid::korvel {
namespace {

/// Layout widths of the panels in pixels.
constexpr std::array<int, TNdxStatusBar::kPanelCount> kPanelWidths = {50,  85,  55, 85, 150, 70,
                                                                      100, 280, 40, 83, 110, 50};

}  // namespace

TNdxStatusBar::TNdxStatusBar(QWidget* parent) : QStatusBar(parent) {
    setObjectName("NdxStatusBar");
    setSizeGripEnabled(true);
    for (int i = 0; i < kPanelCount; ++i) {
        // The pointer pair's read-out is what the user measures with; it keeps its room.
        panels_[i] = new widgets::TStatusPanel(kPanelWidths[i], this, i == PointerPairPanel);
        panels_[i]->setObjectName(QString("Panel%1").arg(i));
        // Only the pointer pair's panel gets stretch factor 1, so it takes the width the others
        // leave; all other panels stay at stretch 0.
        addWidget(panels_[i], i == PointerPairPanel ? 1 : 0);
    }
}

void TNdxStatusBar::SetText(int panel, const QString& text, const QString& hint) {
    if (panel < 0 || panel >= kPanelCount)
        return;
    panels_[panel]->setText(text);
    // An empty hint makes the tool tip repeat the text, so Clear, which passes an empty text and
    // no hint, empties the tool tip as well.
    widgets::SetToolTipText(panels_[panel], hint.isEmpty() ? text : hint);
}

QString TNdxStatusBar::Hint(int panel) const {
    if (panel < 0 || panel >= kPanelCount)
        return {};
    return panels_[panel]->toolTip();
}

QString TNdxStatusBar::Text(int panel) const {
    if (panel < 0 || panel >= kPanelCount)
        return {};
    return panels_[panel]->text();
}

void TNdxStatusBar::ClearAll() {
    for (int i = 0; i < kPanelCount; ++i)
        Clear(i);
}

}  // namespace zid::korvel
