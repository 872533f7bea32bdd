/*
 * Gives a QTableWidget a context menu of eight actions backed by the calib grid operations. Each
 * editing action copies the whole grid into a [column][row] string table with an empty title row
 * 0. It turns the first selected range, or the current cell, into a rectangle in the same
 * indexing, lets a calib function change the table, and writes every cell back. Copy and Cut fill
 * one clip held in a function-local static and shared by all menus, which is how a region moves
 * between grids. The last two actions switch whether cells open for editing.
 */
#include "brennic/tools/GridMenu.h"

#include <QAction>
#include <QTableWidget>

#include "brennic/core/BrennicTexts.h"
#include "calib/GridClip.h"

namespace zid::brennic {
namespace {

// A function-local static is built on first use and is the same object for every caller.
calib::TGridClip& Clip() {
    static calib::TGridClip clip;
    return clip;
}

/// The grid's cells as [column][row] with an empty title row 0 in front, as the grid
/// operations index them.
calib::TGridCells Cells(const QTableWidget* grid) {
    // One row more than the grid for the title row 0. Cells without an item stay empty strings.
    calib::TGridCells cells(static_cast<size_t>(grid->columnCount()),
                            std::vector<std::string>(static_cast<size_t>(grid->rowCount()) + 1));
    for (int column = 0; column < grid->columnCount(); ++column)
        for (int row = 0; row < grid->rowCount(); ++row)
            if (const QTableWidgetItem* item = grid->item(row, column))
                cells[static_cast<size_t>(column)][static_cast<size_t>(row) + 1] = item->text().toStdString();
    return cells;
}

void Store(QTableWidget* grid, const calib::TGridCells& cells) {
    for (int column = 0; column < grid->columnCount(); ++column)
        for (int row = 0; row < grid->rowCount(); ++row) {
            const QString text =
                QString::fromStdString(cells[static_cast<size_t>(column)][static_cast<size_t>(row) + 1]);
            QTableWidgetItem* item = grid->item(row, column);
            // Blank text creates no item, so untouched empty cells stay without one. An existing
            // item is still overwritten with empty text, which is how cleared cells get emptied.
            if (!item && text.isEmpty())
                continue;
            if (!item) {
                item = new QTableWidgetItem;
                grid->setItem(row, column, item);
            }
            item->setText(text);
        }
}

calib::TGridRect Selection(const QTableWidget* grid) {
    const QList<QTableWidgetSelectionRange> ranges = grid->selectedRanges();
    if (ranges.isEmpty()) {
        // Without a selection the current cell is used, or cell (0,0) when none is current (-1),
        // with the row moved down one for the title row. For example, current row 4 and column 2
        // give {2,5,2,5}.
        const int row = std::max(grid->currentRow(), 0) + 1;
        const int column = std::max(grid->currentColumn(), 0);
        return {column, row, column, row};
    }
    const auto& range = ranges.first();
    // Only the first range is used. SetEditValues sets contiguous selection, which keeps the
    // selection to a single block.
    return {range.leftColumn(), range.topRow() + 1, range.rightColumn(), range.bottomRow() + 1};
}

}  // namespace

TGridMenu::TGridMenu(QTableWidget* grid) : QObject(grid), grid_(grid) {
    grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    // The handler order matches actions_ 0..5 and the first six texts in ApplyLanguage.
    const std::function<void()> handlers[6] = {[this] { Copy(); },          [this] { Paste(); },
                                               [this] { Cut(); },           [this] { Clear(); },
                                               [this] { DeleteShiftUp(); }, [this] { DeleteShiftDown(); }};
    // All eight actions are added to the grid, but only the first six get a handler here; the two
    // mode switches are connected below.
    for (int i = 0; i < 8; ++i) {
        actions_[i] = new QAction(grid);
        grid->addAction(actions_[i]);
        if (i < 6)
            connect(actions_[i], &QAction::triggered, this, handlers[i]);
    }
    connect(actions_[6], &QAction::triggered, this, [this] { SetEditValues(true); });
    connect(actions_[7], &QAction::triggered, this, [this] { SetEditValues(false); });
    // Starts in value-editing mode with English texts (language 0) until the owner calls
    // ApplyLanguage.
    SetEditValues(true);
    ApplyLanguage(0);
}

void TGridMenu::Copy() {
    // Leaves the grid unchanged and replaces the clip.
    Clip() = calib::CopyToClip(Cells(grid_), Selection(grid_));
}

void TGridMenu::Paste() {
    calib::TGridCells cells = Cells(grid_);
    const calib::TGridRect selection = Selection(grid_);
    // The region lands with its top-left corner at the selection's top-left. The clip is kept, so
    // the same region can be pasted again.
    calib::PasteRegion(cells, Clip(), selection.Left, selection.Top);
    Store(grid_, cells);
}

void TGridMenu::Cut() {
    calib::TGridCells cells = Cells(grid_);
    // Changes the cells and replaces the clip in one step.
    Clip() = calib::CutRegion(cells, Selection(grid_));
    Store(grid_, cells);
}

void TGridMenu::Clear() {
    calib::TGridCells cells = Cells(grid_);
    calib::ClearContent(cells, Selection(grid_));
    Store(grid_, cells);
}

void TGridMenu::DeleteShiftUp() {
    calib::TGridCells cells = Cells(grid_);
    calib::DeleteCurRowShiftUp(cells, Selection(grid_));
    Store(grid_, cells);
}

void TGridMenu::DeleteShiftDown() {
    calib::TGridCells cells = Cells(grid_);
    calib::DeleteCurRowShiftDown(cells, Selection(grid_));
    Store(grid_, cells);
}

void TGridMenu::SetEditValues(bool on) {
    grid_->setEditTriggers(on ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                    QAbstractItemView::AnyKeyPressed
                              : QAbstractItemView::NoEditTriggers);
    // The selection mode is the same in both modes; only the edit triggers differ.
    grid_->setSelectionMode(QAbstractItemView::ContiguousSelection);
}

void TGridMenu::ApplyLanguage(int language) {
    const TBrennicText texts[8] = {TBrennicText::Copy,          TBrennicText::Paste,
                                   TBrennicText::Cut,           TBrennicText::ClearCells,
                                   TBrennicText::DeleteShiftUp, TBrennicText::DeleteShiftDown,
                                   TBrennicText::EditValues,    TBrennicText::EditTable};
    for (int i = 0; i < 8; ++i)
        actions_[i]->setText(QString::fromStdString(BrennicText(texts[i], language)));
}

}  // namespace zid::brennic
