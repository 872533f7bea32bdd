#pragma once
#include <QLabel>

namespace zid::widgets {

/// A sunken status bar panel that asks for its layout width (or its text's, whichever is more) but
/// may shrink to nothing rather than widen the window; the full text stays in reach as a tool tip.
/// A panel whose text is read while working (`keepsText`) never shrinks below that text: the
/// others give way first.
class TStatusPanel : public QLabel {
public:
    TStatusPanel(int width, QWidget* parent, bool keepsText = false);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    int width_;
    bool keepsText_;
};

}  // namespace zid::widgets
