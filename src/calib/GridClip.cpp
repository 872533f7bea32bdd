/*
 * Editing operations over a grid held as columns of cell texts, where columns may differ in
 * length. Inside clips a selection to the grid. The copy, paste and clear operations work within
 * one column's real length, and the delete operations shift rows in every column but column 0,
 * leaving the row numbers in place.
 */
#include "calib/GridClip.h"

#include <algorithm>

namespace zid::calib {
namespace {

int Columns(const TGridCells& cells) {
    return static_cast<int>(cells.size());
}

int Rows(const TGridCells& cells, int column) {
    return static_cast<int>(cells[static_cast<size_t>(column)].size());
}

std::string& Cell(TGridCells& cells, int column, int row) {
    return cells[static_cast<size_t>(column)][static_cast<size_t>(row)];
}

/// The selection cut to the grid; Right < Left or Bottom < Top when nothing is left.
TGridRect Inside(const TGridCells& cells, TGridRect r, int firstRow = 0) {
    // The bottom limit uses the tallest column; the callers check each shorter column against its
    // own length.
    int rows = 0;
    for (const auto& column : cells)
        rows = std::max(rows, static_cast<int>(column.size()));
    r.Left = std::max(r.Left, 0);
    r.Top = std::max(r.Top, firstRow);
    r.Right = std::min(r.Right, Columns(cells) - 1);
    r.Bottom = std::min(r.Bottom, rows - 1);
    return r;
}

}  // namespace

// A column shorter than the clipped selection yields empty texts, so the clip stays rectangular;
// an empty selection (Right < Left or Bottom < Top) yields an empty clip.
TGridClip CopyToClip(const TGridCells& cells, TGridRect selection) {
    const TGridRect r = Inside(cells, selection);
    TGridClip clip;
    for (int c = r.Left; c <= r.Right; ++c) {
        std::vector<std::string> texts;
        for (int row = r.Top; row <= r.Bottom; ++row)
            texts.push_back(row < Rows(cells, c) ? cells[static_cast<size_t>(c)][static_cast<size_t>(row)]
                                                 : std::string());
        clip.push_back(std::move(texts));
    }
    return clip;
}

void PasteRegion(TGridCells& cells, const TGridClip& clip, int left, int top) {
    // A paste whose origin lies above or left of the grid is dropped whole, not shifted.
    if (left < 0 || top < 0)
        return;
    // Clip columns past the grid's last column are dropped; within a column, rows beyond that
    // column's length are dropped.
    for (size_t c = 0; c < clip.size() && left + static_cast<int>(c) < Columns(cells); ++c) {
        const int column = left + static_cast<int>(c);
        for (size_t r = 0; r < clip[c].size() && top + static_cast<int>(r) < Rows(cells, column); ++r)
            Cell(cells, column, top + static_cast<int>(r)) = clip[c][r];
    }
}

TGridClip CutRegion(TGridCells& cells, TGridRect selection) {
    TGridClip clip = CopyToClip(cells, selection);
    ClearContent(cells, selection);
    return clip;
}

void ClearContent(TGridCells& cells, TGridRect selection) {
    const TGridRect r = Inside(cells, selection);
    for (int c = r.Left; c <= r.Right; ++c)
        for (int row = r.Top; row <= std::min(r.Bottom, Rows(cells, c) - 1); ++row)
            Cell(cells, c, row).clear();
}

void DeleteCurRowShiftUp(TGridCells& cells, TGridRect selection) {
    // Row 0 holds titles, so the selection is clipped to start at row 1; its Left and Right play
    // no part, since every column from 1 is shifted.
    const TGridRect r = Inside(cells, selection, 1);
    const int height = r.Bottom - r.Top + 1;
    if (height <= 0)
        return;
    for (int c = 1; c < Columns(cells); ++c) {
        const int rows = Rows(cells, c);
        // Top to bottom is the safe order: each row reads one below it that has not been written
        // yet. Example: rows 1..5, selection 2..3, height 2: row 2 gets row 4, row 3 gets row 5,
        // rows 4 and 5 become empty.
        for (int row = r.Top; row < rows; ++row)
            Cell(cells, c, row) = row + height < rows ? Cell(cells, c, row + height) : std::string();
    }
}

void DeleteCurRowShiftDown(TGridCells& cells, TGridRect selection) {
    const TGridRect r = Inside(cells, selection, 1);
    const int height = r.Bottom - r.Top + 1;
    if (height <= 0)
        return;
    for (int c = 1; c < Columns(cells); ++c) {
        const int bottom = std::min(r.Bottom, Rows(cells, c) - 1);
        // Bottom to top, so each source row is read before it is overwritten. Example: selection
        // 2..3, height 2: row 3 gets row 1, rows 2 and 1 become empty (their sources fall below
        // row 1), and rows under row 3 stay as they were.
        for (int row = bottom; row >= 1; --row)
            Cell(cells, c, row) = row - height >= 1 ? Cell(cells, c, row - height) : std::string();
    }
}

}  // namespace zid::calib
