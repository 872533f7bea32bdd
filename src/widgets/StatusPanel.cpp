#include "widgets/StatusPanel.h"

#include <algorithm>

namespace zid::widgets {

TStatusPanel::TStatusPanel(int width, QWidget* parent) : QLabel(parent), width_(width) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setTextInteractionFlags(Qt::NoTextInteraction);
}

QSize TStatusPanel::sizeHint() const {
    const QSize text = QLabel::sizeHint();
    return {std::max(width_, text.width()), text.height()};
}

QSize TStatusPanel::minimumSizeHint() const {
    return {0, QLabel::minimumSizeHint().height()};
}

}  // namespace zid::widgets
