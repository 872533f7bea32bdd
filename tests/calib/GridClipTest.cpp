/*
 * Checks the clipboard helpers on TGridCells, stored as cells[column][row]. They copy, paste and
 * cut rectangles given as {left column, top row, right column, bottom row}, and delete rows while
 * shifting the rest up or down. Regions and pastes are cut off at the grid's edges, and the row
 * numbers in column 0 stay in place.
 */
#include "calib/GridClip.h"

#include <gtest/gtest.h>

namespace zid::calib {
namespace {

/// 4 columns × 6 rows: column 0 the row numbers, cell (c, r) "cr" elsewhere, row 0 titles.
TGridCells Grid() {
    TGridCells cells(4, std::vector<std::string>(6));
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 6; ++r)
            cells[c][r] = c == 0 ? std::to_string(r) : std::to_string(c) + std::to_string(r);
    return cells;
}

std::vector<std::string> Column(const TGridCells& cells, int c) {
    return cells[static_cast<size_t>(c)];
}

TEST(GridClipTest, CopyPasteAndCutAreCutAtTheGridsEdges) {
    TGridCells cells = Grid();
    const TGridClip clip = CopyToClip(cells, {1, 1, 2, 3});
    EXPECT_EQ(clip, (TGridClip{{"11", "12", "13"}, {"21", "22", "23"}}));
    PasteRegion(cells, clip, 3, 4);  // only one column and two rows fit
    EXPECT_EQ(Column(cells, 3), (std::vector<std::string>{"30", "31", "32", "33", "11", "12"}));
    EXPECT_EQ(Column(cells, 2), Column(Grid(), 2));
    // Cutting clears the cells it returns, and the right edge 9 is clipped to column 3.
    const TGridClip cut = CutRegion(cells, {2, 2, 9, 3});
    EXPECT_EQ(cut, (TGridClip{{"22", "23"}, {"32", "33"}}));
    EXPECT_EQ(Column(cells, 2), (std::vector<std::string>{"20", "21", "", "", "24", "25"}));
}

TEST(GridClipTest, DeletingRowsShiftsTheOthers) {
    TGridCells up = Grid();
    // Only column 1 is named, yet column 2 loses rows 2–3 as well. The rows below move up, and
    // blanks fill the bottom.
    DeleteCurRowShiftUp(up, {1, 2, 1, 3});
    EXPECT_EQ(Column(up, 0), Column(Grid(), 0)) << "row numbers stay";
    EXPECT_EQ(Column(up, 2), (std::vector<std::string>{"20", "21", "24", "25", "", ""}));
    TGridCells down = Grid();
    DeleteCurRowShiftDown(down, {1, 3, 1, 4});
    // Rows 3–4 are removed and rows 1–2 move down into their place, leaving blanks at rows 1–2
    // under the title row.
    EXPECT_EQ(Column(down, 1), (std::vector<std::string>{"10", "", "", "11", "12", "15"}));
    EXPECT_EQ(Column(down, 0), Column(Grid(), 0));
}

}  // namespace
}  // namespace zid::calib
