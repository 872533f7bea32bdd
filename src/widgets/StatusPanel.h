#pragma once
#include <QLabel>

namespace zid::widgets {

/// A sunken status bar panel that asks for its layout width (or its text's, whichever is more) but
/// may shrink to nothing rather than widen the window; the full text stays in reach as a tool tip.
class TStatusPanel : public QLabel {
public:
    TStatusPanel(int width, QWidget* parent);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    int width_;
};

}  // namespace zid::widgets
