/*
 * Builds the configurator's status bar from six labels created in Panel order and kept in panels_.
 * A panel index outside 0 to 5 is ignored by SetText and gives an empty string from Text and Hint.
 */
#include "tamrik/QxStatusBar.h"

#include <QLabel>

#include "widgets/StatusPanel.h"

namespace zid::tamrik {
namespace {

/// Layout widths of the panels in pixels.
constexpr std::array<int, TQxStatusBar::kPanelCount> kPanelWidths = {45, 70, 55, 100, 70, 50};

}  // namespace

TQxStatusBar::TQxStatusBar(QWidget* parent) : QStatusBar(parent) {
    setObjectName("QxBar");
    setSizeGripEnabled(false);
    for (int i = 0; i < kPanelCount; ++i) {
        panels_[i] = new widgets::TStatusPanel(kPanelWidths[i], this);
        panels_[i]->setObjectName(QString("Panel%1").arg(i));
        // Only the last panel gets a stretch factor of 1, so it takes whatever width the bar has
        // left.
        addWidget(panels_[i], i == kPanelCount - 1 ? 1 : 0);
    }
}

void TQxStatusBar::SetText(int panel, const QString& text, const QString& hint) {
    if (panel < 0 || panel >= kPanelCount)
        return;
    panels_[panel]->setText(text);
    // An empty hint makes the tool tip repeat the text, so clearing a panel also clears its tool
    // tip.
    panels_[panel]->setToolTip(hint.isEmpty() ? text : hint);
}

QString TQxStatusBar::Text(int panel) const {
    if (panel < 0 || panel >= kPanelCount)
        return {};
    return panels_[panel]->text();
}

QString TQxStatusBar::Hint(int panel) const {
    if (panel < 0 || panel >= kPanelCount)
        return {};
    return panels_[panel]->toolTip();
}

}  // namespace zid::tamrik
