#pragma once
#include <string>
#include <vector>

/// The editing operations of the workbench's string grids, as pure functions over the cells so
/// that the main window and the least-squares dialog share them. Cells are indexed
/// [column][row] as the grids index them; row 0 holds titles and column 0 row numbers.
namespace zid::calib {

using TGridCells = std::vector<std::vector<std::string>>;
/// The program-wide copy of a grid region: its columns of cell texts.
using TGridClip = std::vector<std::vector<std::string>>;

/// A selection, inclusive at both ends; parts outside the grid are ignored.
struct TGridRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
};

/// The selected rectangle's texts (width × height of the selection within the grid).
TGridClip CopyToClip(const TGridCells& cells, TGridRect selection);
/// Writes `clip` with its top-left cell at (left, top), cut at the grid's last column and row.
void PasteRegion(TGridCells& cells, const TGridClip& clip, int left, int top);
/// CopyToClip, then ClearContent.
TGridClip CutRegion(TGridCells& cells, TGridRect selection);
/// Every cell of the selection becomes empty.
void ClearContent(TGridCells& cells, TGridRect selection);
/// Removes the selected rows: the rows below move up by the selection's height (every column but
/// 0) and the rows left free at the bottom become empty.
void DeleteCurRowShiftUp(TGridCells& cells, TGridRect selection);
/// The rows above the selection (from row 1) move down onto it by its height (every column but
/// 0) and the rows left free from row 1 on become empty.
void DeleteCurRowShiftDown(TGridCells& cells, TGridRect selection);

}  // namespace zid::calib
