// Screen mapping and click mapping of the board widget.
#include "gui/board_geometry.h"

#include <gtest/gtest.h>

namespace {

struct CellCase {
    int row, col, flip;
    int sc, sr;
    int left, top;  // for a widget at (2, 30)
};

TEST(ScreenMapping, SquaresLandOnTheirCells) {
    const CellCase cases[] = {
        {0, 0, 1, 0, 9, 8, 409},    // red's corner rook at the bottom left
        {9, 8, 1, 8, 0, 344, 36},   // black's corner at the top right
        {2, 7, 1, 7, 7, 302, 326},  // H2, red's right cannon
        {0, 0, 0, 8, 0, 344, 36},   // turned: red's corner at the top right
        {7, 1, 0, 7, 7, 302, 326},  // turned: B7 takes H2's cell
        {4, 4, 1, 4, 5, 176, 243},  // 41.5 * 5 = 207.5 truncates to 207
    };
    for (const CellCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "row " << c.row << " col " << c.col << " flip " << c.flip);
        ScreenCell cell = screen_cell(c.row, c.col, c.flip);
        EXPECT_EQ(cell.sc, c.sc);
        EXPECT_EQ(cell.sr, c.sr);
        EXPECT_EQ(cell_left(2, cell.sc), c.left);
        EXPECT_EQ(cell_top(30, cell.sr), c.top);
    }
}

struct ClickCase {
    const char* what;
    int ex, ey, flip;
    int row, col;
};

TEST(ClickMapping, PixelsMapToSquares) {
    // Widget at (2, 30): cell (sc, sr) starts at 8 + 42 sc, 36 + trunc(41.5 sr).
    const ClickCase cases[] = {
        {"bottom-left cell", 10, 420, 1, 0, 0},
        {"bottom-left cell turned", 10, 420, 0, 9, 8},
        {"left of the first cell", 3, 420, 1, 0, 0},
        {"above the first row", 100, 31, 1, 9, 2},
        {"below the last row", 200, 462, 1, 0, 4},
        {"right of the last column", 399, 200, 1, 6, 8},
        {"last pixel of a cell", 8 + 41, 36 + 40, 1, 9, 0},
        {"just inside the next cell", 8 + 42, 36 + 42, 1, 8, 1},
        {"H2 centre", 322, 346, 1, 2, 7},
        {"E2 centre", 196, 346, 1, 2, 4},
        {"H2's pixel turned", 322, 346, 0, 7, 1},
    };
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(c.what);
        BoardPoint p = click_square(c.ex, c.ey, 2, 30, c.flip);
        EXPECT_EQ(p.row, c.row);
        EXPECT_EQ(p.col, c.col);
    }
}

TEST(ClickMapping, EveryCellCentreClicksBackToItsSquare) {
    for (int flip = 0; flip <= 1; ++flip) {
        for (int row = 0; row <= 9; ++row) {
            for (int col = 0; col <= 8; ++col) {
                ScreenCell cell = screen_cell(row, col, flip);
                BoardPoint p = click_square(cell_left(2, cell.sc) + 20, cell_top(30, cell.sr) + 20,
                                            2, 30, flip);
                ASSERT_EQ(p.row, row) << "col " << col << " flip " << flip;
                ASSERT_EQ(p.col, col) << "row " << row << " flip " << flip;
            }
        }
    }
}

TEST(ScaledMapping, OwnSizeIsTheUnscaledMapping) {
    const BoardFrame f{2, 30, 1.0};
    for (int sc = 0; sc <= 8; ++sc) EXPECT_EQ(cell_left(f, sc), cell_left(2, sc)) << sc;
    for (int sr = 0; sr <= 9; ++sr) EXPECT_EQ(cell_top(f, sr), cell_top(30, sr)) << sr;
    for (int ex = -10; ex < 420; ex += 3) {
        for (int ey = 20; ey < 480; ey += 7) {
            const BoardPoint a = click_square(ex, ey, 2, 30, 1);
            const BoardPoint b = click_square(ex, ey, f, 1);
            ASSERT_EQ(a.row, b.row) << ex << "," << ey;
            ASSERT_EQ(a.col, b.col) << ex << "," << ey;
        }
    }
}

TEST(ScaledMapping, FittingScaleAndCellsAtOtherScales) {
    const struct {
        int w, h;
        double scale;
    } fits[] = {
        {400, 433, 1.0}, {800, 866, 2.0}, {800, 433, 1.0}, {300, 433, 0.75}, {600, 1000, 1.5},
        {200, 866, 0.5},
    };
    for (const auto& c : fits)
        EXPECT_DOUBLE_EQ(fitting_scale(c.w, c.h), c.scale) << c.w << "x" << c.h;
    for (double scale : {0.75, 0.9, 1.25, 1.5, 2.0, 2.37}) {
        const BoardFrame f{10, 40, scale};
        for (int flip = 0; flip <= 1; ++flip) {
            for (int row = 0; row <= 9; ++row) {
                for (int col = 0; col <= 8; ++col) {
                    const ScreenCell c = screen_cell(row, col, flip);
                    const int half = scaled(f, 20);
                    const BoardPoint p =
                        click_square(cell_left(f, c.sc) + half, cell_top(f, c.sr) + half, f, flip);
                    ASSERT_EQ(p.row, row) << scale;
                    ASSERT_EQ(p.col, col) << scale;
                }
            }
        }
        // A cell keeps to its scaled pitch: the last column's cell ends
        // inside the scaled board.
        EXPECT_LE(cell_left(f, 8) + scaled(f, 40), f.x + scaled(f, kBoardWidth)) << scale;
        EXPECT_LE(cell_top(f, 9) + scaled(f, 40), f.y + scaled(f, kBoardHeight)) << scale;
    }
}

}  // namespace
