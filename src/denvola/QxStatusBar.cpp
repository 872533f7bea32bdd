/*
 * Builds twelve fixed-width text panels in panel order and writes or reads them by index. An index
 * outside 0 to kPanelCount - 1 is ignored when writing and reads back as an empty string.
 */
#include "denvola/QxStatusBar.h"

#include <QLabel>

#include "widgets/StatusPanel.h"

namespace zid::denvola {
namespace {

constexpr std::array<int, TQxStatusBar::kPanelCount> kPanelWidths = {50, 85,  65,  110, 75, 75,
                                                                     75, 145, 215, 120, 70, 200};

}  // namespace

TQxStatusBar::TQxStatusBar(QWidget* parent) : QStatusBar(parent) {
    setObjectName("QxStatusBar");
    setSizeGripEnabled(true);
    for (int i = 0; i < kPanelCount; ++i) {
        panels_[i] = new widgets::TStatusPanel(kPanelWidths[i], this);
        panels_[i]->setObjectName(QString("Panel%1").arg(i));
        // Only the description panel gets stretch 1, so it takes whatever width the other panels
        // leave.
        addWidget(panels_[i], i == DescriptionPanel ? 1 : 0);
    }
}

void TQxStatusBar::SetText(int panel, const QString& text) {
    if (panel < 0 || panel >= kPanelCount)
        return;
    panels_[panel]->setText(text);
    panels_[panel]->setToolTip(text);
}

QString TQxStatusBar::Text(int panel) const {
    if (panel < 0 || panel >= kPanelCount)
        return {};
    return panels_[panel]->text();
}

}  // namespace zid::denvola
