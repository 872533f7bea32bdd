/*
 * Overrides QLabel's size hints so the height always comes from the label's text, while the width
 * is the larger of the given width and the text's in sizeHint, and either the text's minimum or
 * zero in minimumSizeHint.
 */
#include "widgets/StatusPanel.h"

#include <algorithm>

namespace zid::widgets {

TStatusPanel::TStatusPanel(int width, QWidget* parent, bool keepsText)
    : QLabel(parent), width_(width), keepsText_(keepsText) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setTextInteractionFlags(Qt::NoTextInteraction);
}

QSize TStatusPanel::sizeHint() const {
    const QSize text = QLabel::sizeHint();
    return {std::max(width_, text.width()), text.height()};
}

QSize TStatusPanel::minimumSizeHint() const {
    const QSize text = QLabel::minimumSizeHint();
    return {keepsText_ ? text.width() : 0, text.height()};
}

}  // namespace zid::widgets
