// Where the board widget draws each square and which square a click means.
// Pure arithmetic, no toolkit, so it can be tested on its own.
#pragma once

// Square pitch: 42 pixels across, 41.5 down, after a 6-pixel margin.
constexpr int kBoardMargin = 6;
constexpr int kCellWidth = 42;
constexpr double kCellHeight = 41.5;

struct ScreenCell {
    int sc;  // screen column 0..8, left to right
    int sr;  // screen row 0..9, top to bottom
};

struct BoardPoint {
    int row;  // board row 0..9, row 0 red's back rank
    int col;  // board column 0..8
};

// flip 1: red's side at the bottom; flip 0: the board turned half round.
ScreenCell screen_cell(int row, int col, int flip);

// Top-left pixel of a screen cell for a widget whose corner is (wx, wy).
int cell_left(int wx, int sc);
int cell_top(int wy, int sr);

// The square a click at pixel (ex, ey) falls on, clamped to the board.
BoardPoint click_square(int ex, int ey, int wx, int wy, int flip);
