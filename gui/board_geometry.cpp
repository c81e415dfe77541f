// Screen mapping of the board widget; see board_geometry.h.
#include "gui/board_geometry.h"

#include <algorithm>

ScreenCell screen_cell(int row, int col, int flip) {
    if (flip) return {col, 9 - row};
    return {8 - col, row};
}

int cell_left(int wx, int sc) { return wx + kBoardMargin + kCellWidth * sc; }

int cell_top(int wy, int sr) { return wy + kBoardMargin + static_cast<int>(kCellHeight * sr); }

BoardPoint click_square(int ex, int ey, int wx, int wy, int flip) {
    // Division truncates toward zero, so a click just left of or above the
    // first cell still counts as that cell; clamping catches the rest.
    int sc = (ex - wx - kBoardMargin) / kCellWidth;
    int sr = static_cast<int>((ey - wy - kBoardMargin) / kCellHeight);
    BoardPoint p = flip ? BoardPoint{9 - sr, sc} : BoardPoint{sr, 8 - sc};
    p.col = std::clamp(p.col, 0, 8);
    p.row = std::clamp(p.row, 0, 9);
    return p;
}
