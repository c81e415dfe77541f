// Where the board widget draws each square and which square a click means,
// at the board's own size (400 x 433 pixels) and scaled to a larger board.
// Pure arithmetic, no toolkit, so it can be tested on its own.
#pragma once

// Square pitch: 42 pixels across, 41.5 down, after a 6-pixel margin.
constexpr int kBoardMargin = 6;
constexpr int kCellWidth = 42;
constexpr double kCellHeight = 41.5;
// The board at its own size, the size of its picture.
constexpr int kBoardWidth = 400;
constexpr int kBoardHeight = 433;
// The board widget keeps a band above and below the picture for the file
// numbers, so that they stand clear of the back-rank pieces.  The bands
// keep their height at every scale: the numbers stay readable on a small
// board.
constexpr int kNumberBand = 15;
constexpr int kNumberFontSize = 12;  // pixels, about 9 points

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

// A board drawn with its corner at (x, y), every length of the board at its
// own size multiplied by scale (1: exactly the mapping above).
struct BoardFrame {
    int x, y;
    double scale;
};

// The largest scale at which the board picture fits w x h pixels.
double fitting_scale(int w, int h);
// The board widget, picture and number bands, in a box of w x h pixels at
// (x, y): where the picture stands and its scale.
BoardFrame widget_frame(int x, int y, int w, int h);
// The size of the board widget whose picture is drawn at scale.
int widget_width(double scale);
int widget_height(double scale);
// A length of the board at its own size, scaled and rounded.
int scaled(const BoardFrame& f, double length);
int cell_left(const BoardFrame& f, int sc);
int cell_top(const BoardFrame& f, int sr);
BoardPoint click_square(int ex, int ey, const BoardFrame& f, int flip);
