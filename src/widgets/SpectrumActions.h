#pragma once
#include <QObject>

#include "common/TranslatedTexts.h"

class QAction;
class QMenu;
class QWidget;

namespace zid::widgets {

/// The spectrum display's actions and its pop-up menu. The display owns them and handles them; the
/// main window puts the same actions into its View menu and tool bar.
class TSpectrumActions : public QObject {
    Q_OBJECT
public:
    /// `box` is the spectrum display: the parent of the pop-up menu.
    explicit TSpectrumActions(QWidget* box);

    QAction* AAllView;
    QAction* AIncScale;
    QAction* ADecScale;
    QAction* ARepaint;
    QAction* AConPt;            ///< checkable: join successive points
    QAction* AVisir1;           ///< checkable: pointer 1 shown
    QAction* AVisir2;           ///< checkable: pointer 2 shown
    QAction* AStandVisir;       ///< both pointers on, back into the view if they were outside
    QAction* AViewScale;        ///< checkable: a mouse drag selects the horizontal view range
    QAction* ASaveGraphAsPict;  ///< the box as a PNG or BMP picture
    QMenu* PopupMenu;

    void ApplyLanguage(int language);

private:
    common::TranslatedTexts texts_;
};

}  // namespace zid::widgets
