#pragma once
#include <QObject>

class QAction;
class QTableWidget;

namespace zid::brennic {

/// The pop-up menu of the workbench's string grids: copy, paste, cut, clear cells, delete rows
/// with shift up or down, and the switch between editing values and selecting regions. One clip
/// serves every grid of the program, so a region copied in one grid pastes into another.
/// The grid's first column holds the row numbers and is never shifted.
class TGridMenu : public QObject {
public:
    explicit TGridMenu(QTableWidget* grid);

    void Copy();
    void Paste();
    void Cut();
    void Clear();
    void DeleteShiftUp();
    void DeleteShiftDown();
    void SetEditValues(bool on);
    void ApplyLanguage(int language);

private:
    QTableWidget* grid_;
    QAction* actions_[8] = {};
};

}  // namespace zid::brennic
