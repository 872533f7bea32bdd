/*
 * Creates the spectrum display's actions and fills its pop-up menu with some of them. Each action
 * is made a child of this object, and some are made checkable. Each action is then registered with
 * its text in a translation table. The texts reach the actions only through ApplyLanguage, so the
 * constructor ends by calling it. A language change later calls ApplyLanguage again.
 */
#include "widgets/SpectrumActions.h"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

namespace zid::widgets {
namespace {

/// The range selection button's face: a double arrow between two bars, |<->|.
QIcon RangeSelectionIcon() {
    // The face is drawn on a 16 × 16 transparent pixmap. Two bars stand at x = 2 and x = 14, and a
    // shaft runs along y = 8. Two short strokes at each end of the shaft form arrowheads that
    // point out at the bars.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(20, 20, 20), 1.5));
    painter.drawLine(QPointF(2, 3), QPointF(2, 13));
    painter.drawLine(QPointF(14, 3), QPointF(14, 13));
    painter.drawLine(QPointF(4, 8), QPointF(12, 8));
    painter.drawLine(QPointF(4, 8), QPointF(7, 5));
    painter.drawLine(QPointF(4, 8), QPointF(7, 11));
    painter.drawLine(QPointF(12, 8), QPointF(9, 5));
    painter.drawLine(QPointF(12, 8), QPointF(9, 11));
    return QIcon(pixmap);
}

// Parenting each action to the given object means Qt deletes it with that object. A checkable
// action flips its checked state each time it is triggered.
QAction* NewAction(QObject* parent, bool checkable = false) {
    auto* action = new QAction(parent);
    action->setCheckable(checkable);
    return action;
}

}  // namespace

// The actions are children of this object, which is itself a child of `box`. The menu is a child
// of `box` directly, so all of them are deleted with the display.
TSpectrumActions::TSpectrumActions(QWidget* box)
    : QObject(box),
      AAllView(NewAction(this)),
      AIncScale(NewAction(this)),
      ADecScale(NewAction(this)),
      ARepaint(NewAction(this)),
      AConPt(NewAction(this, true)),
      AVisir1(NewAction(this, true)),
      AVisir2(NewAction(this, true)),
      AStandVisir(NewAction(this)),
      AViewScale(NewAction(this, true)),
      ASaveGraphAsPict(NewAction(this)),
      PopupMenu(new QMenu(box)) {
    AViewScale->setIcon(RangeSelectionIcon());

    texts_.Add(AAllView, 29);
    texts_.Add(AIncScale, 27);
    texts_.Add(ADecScale, 28);
    texts_.Add(ARepaint, 24);
    texts_.Add(AConPt, 161);
    // Both pointer actions share one text, and the suffix tells them apart.
    texts_.Add(AVisir1, 31, " 1");
    texts_.Add(AVisir2, 31, " 2");
    texts_.Add(AStandVisir, 30);
    // The range selection zooms the frequency axis in; the zoom-in text is its hint.
    texts_.Add(AViewScale, 27);
    texts_.Add(ASaveGraphAsPict, common::SuiteText::SaveGraphAsPicture);

    // The menu holds only the pointer, joining, whole view, repaint and picture actions. The zoom
    // and range selection actions stay out of it.
    PopupMenu->addAction(AStandVisir);
    PopupMenu->addAction(AVisir1);
    PopupMenu->addAction(AVisir2);
    PopupMenu->addAction(AConPt);
    PopupMenu->addSeparator();
    PopupMenu->addAction(AAllView);
    PopupMenu->addSeparator();
    PopupMenu->addAction(ARepaint);
    PopupMenu->addSeparator();
    PopupMenu->addAction(ASaveGraphAsPict);
    // Language 0 gives every action its text from the start; without this call the actions would
    // have no text.
    ApplyLanguage(0);
}

void TSpectrumActions::ApplyLanguage(int language) {
    texts_.Apply(language);
}

}  // namespace zid::widgets
