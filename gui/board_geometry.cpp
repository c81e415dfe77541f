// Screen mapping of the board widget; see board_geometry.h.
#include "gui/board_geometry.h"

#include <algorithm>
#include <cmath>

ScreenCell screen_cell(int row, int col, int flip) {
    if (flip) return {col, 9 - row};
    return {8 - col, row};
}

int cell_left(int wx, int sc) { return wx + kBoardMargin + kCellWidth * sc; }

int cell_top(int wy, int sr) { return wy + kBoardMargin + static_cast<int>(kCellHeight * sr); }

BoardPoint click_square(int ex, int ey, int wx, int wy, int flip) {
    return click_square(ex, ey, BoardFrame{wx, wy, 1.0}, flip);
}

double fitting_scale(int w, int h) {
    // A board too small to click is no use; the window's least size keeps
    // it far above this.
    return std::max(0.1, std::min(static_cast<double>(w) / kBoardWidth,
                                  static_cast<double>(h) / kBoardHeight));
}

BoardFrame widget_frame(int x, int y, int w, int h) {
    return {x, y + kNumberBand, fitting_scale(w, h - 2 * kNumberBand)};
}

int widget_width(double scale) { return static_cast<int>(std::lround(kBoardWidth * scale)); }

int widget_height(double scale) {
    return static_cast<int>(std::lround(kBoardHeight * scale)) + 2 * kNumberBand;
}

int scaled(const BoardFrame& f, double length) {
    return static_cast<int>(std::lround(f.scale * length));
}

// The cell corners at the board's own size, scaled: at scale 1 the same
// integers as cell_left and cell_top.
int cell_left(const BoardFrame& f, int sc) { return f.x + scaled(f, cell_left(0, sc)); }

int cell_top(const BoardFrame& f, int sr) { return f.y + scaled(f, cell_top(0, sr)); }

BoardPoint click_square(int ex, int ey, const BoardFrame& f, int flip) {
    // Back to the board's own pixels, then the pitch.  Truncation toward
    // zero, so a click just left of or above the first cell still counts as
    // that cell; clamping catches the rest.
    const double ux = (ex - f.x) / f.scale - kBoardMargin;
    const double uy = (ey - f.y) / f.scale - kBoardMargin;
    const int sc = static_cast<int>(std::trunc(ux / kCellWidth));
    const int sr = static_cast<int>(std::trunc(uy / kCellHeight));
    BoardPoint p = flip ? BoardPoint{9 - sr, sc} : BoardPoint{sr, 8 - sc};
    p.col = std::clamp(p.col, 0, 8);
    p.row = std::clamp(p.row, 0, 9);
    return p;
}
