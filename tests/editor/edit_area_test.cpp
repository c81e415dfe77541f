// The editor's board: which square a press lands on, and what each button
// does to the position and the selection.
#include <gtest/gtest.h>

#include <FL/Enumerations.H>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "editor/edit_area.h"
#include "editor/edit_board_dialog.h"
#include "gui/xq_control.h"
#include "tests/support/temp_work_dir.h"

namespace {

constexpr int kAreaX = 200, kAreaY = 0;

// Window pixel inside the cell of a board square (red's back rank drawn at
// the bottom).
int px(int col) { return kAreaX + 6 + 42 * col + 20; }
int py(int row) { return kAreaY + static_cast<int>(6 + 41.5 * (9 - row)) + 20; }

struct Press {
    int x, y, button;
};
Press left(int row, int col) { return {px(col), py(row), FL_LEFT_MOUSE}; }
Press right(int row, int col) { return {px(col), py(row), FL_RIGHT_MOUSE}; }

// A square of the expected board: empty, or the piece that stood on
// `from` in the starting position.
struct Holds {
    int square;
    int from;  // -1: empty
};

TEST(EditArea, PressesOnTheStartingPosition) {
    const XQ start;
    const int kEmpty = -1;
    const struct {
        const char* what;
        std::vector<Press> presses;
        std::vector<Holds> changed;  // every other square as at the start
        int selected, selRow, selCol, cursorRow, cursorCol;
    } cases[] = {
        {"left on an empty square, nothing picked up", {left(4, 4)}, {}, 0, 0, 0, 4, 4},
        {"left on a piece picks it up", {left(0, 1)}, {}, 1, 0, 1, 0, 1},
        {"pick up, then put on an empty square",
         {left(0, 0), left(4, 0)},
         {{0, kEmpty}, {36, 0}},
         0,
         0,
         0,
         4,
         0},
        {"a second piece is picked up instead, nothing captured",
         {left(0, 0), left(9, 0)},
         {},
         1,
         9,
         0,
         9,
         0},
        {"right on an empty square", {right(5, 5)}, {}, 0, 0, 0, 5, 5},
        {"right removes a piece, the selection stays",
         {left(3, 2), right(3, 2)},
         {{29, kEmpty}},
         1,
         3,
         2,
         3,
         2},
        {"after removing the picked-up piece a left press moves nothing",
         {left(3, 2), right(3, 2), left(4, 2)},
         {{29, kEmpty}},
         0,
         3,
         2,
         4,
         2},
        {"removed pieces stay off",
         {right(0, 4), left(0, 3), left(0, 4)},
         {{4, 3}, {3, kEmpty}},
         0,
         0,
         3,
         0,
         4},
        {"the middle button only moves the cursor",
         {left(0, 0), {px(1), py(9), FL_MIDDLE_MOUSE}},
         {},
         1,
         0,
         0,
         9,
         1},
        {"beyond the last column and below the bottom row",
         {{kAreaX + 599, kAreaY + 599, 1}},
         {},
         1,
         0,
         8,
         0,
         8},
        {"the area's top-left corner is the top-left square",
         {{kAreaX, kAreaY, 1}},
         {},
         1,
         9,
         0,
         9,
         0},
    };
    for (const auto& c : cases) {
        XQ position;
        edit_area area(kAreaX, kAreaY, 600, 600);
        area.position = &position;
        for (const Press& p : c.presses) area.press(p.x, p.y, p.button);
        PieceCode want[90];
        for (int s = 0; s < 90; ++s) want[s] = start.board[s];
        for (const Holds& h : c.changed) want[h.square] = h.from < 0 ? 0 : start.board[h.from];
        for (int s = 0; s < 90; ++s)
            EXPECT_EQ(position.board[s], want[s]) << c.what << ", square " << s;
        for (int s = 0; s < 90; ++s) {
            if (position.board[s]) {
                EXPECT_EQ(position.location[position.board[s]], s) << c.what;
            }
        }
        EXPECT_EQ(area.selected, c.selected) << c.what;
        if (c.selected) {
            EXPECT_EQ(area.sel_row, c.selRow) << c.what;
            EXPECT_EQ(area.sel_col, c.selCol) << c.what;
        }
        EXPECT_EQ(area.cursor_row, c.cursorRow) << c.what;
        EXPECT_EQ(area.cursor_col, c.cursorCol) << c.what;
        EXPECT_EQ(position.ply, 0) << c.what;
        EXPECT_EQ(position.historyLength, 0) << c.what;
    }
}

TEST(EditBoardDialog, ResetRestoresTheStartKeepingCursorAndSelection) {
    edit_board_dialog dialog(600, 433);
    ASSERT_EQ(dialog.area.position, dialog.position);
    dialog.area.press(px(0), py(0), FL_LEFT_MOUSE);
    dialog.area.press(px(4), py(4), FL_LEFT_MOUSE);
    dialog.area.press(px(0), py(9), FL_LEFT_MOUSE);   // pick up the black rook
    dialog.area.press(px(0), py(6), FL_RIGHT_MOUSE);  // and take a pawn off
    dialog.reset();
    const XQ start;
    for (int s = 0; s < 90; ++s) EXPECT_EQ(dialog.position->board[s], start.board[s]) << s;
    EXPECT_EQ(dialog.area.selected, 1);
    EXPECT_EQ(dialog.area.sel_row, 9);
    EXPECT_EQ(dialog.area.cursor_row, 6);
}

}  // namespace

namespace {

// The main window writes its learning files in the working directory.
struct InScratchDirectory : ::testing::Test {
    TempWorkDir scratch{"editor"};
};

TEST_F(InScratchDirectory, UpdateGivesTheMainGameThePositionWithoutMoves) {
    // The main window measures its texts on a display; display_xvfb.sh
    // runs this on one.
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "needs a display";
    XQControl window;
    XQ* game = window.game;
    ASSERT_EQ(game->makeMove(squareOf(2, 1), squareOf(2, 4), XQ::kValidate),
              1);  // a cannon to the centre
    ASSERT_EQ(game->makeMove(squareOf(9, 1), squareOf(7, 2), XQ::kValidate), 1);  // a knight out
    game->stepBack();
    window.refresh_game_view();
    window.board_view.selected = true;
    ASSERT_GT(window.move_list.size(), 0);

    edit_board_dialog dialog(600, 433);
    dialog.area.press(px(0), py(9), FL_LEFT_MOUSE);
    dialog.area.press(px(4), py(5), FL_LEFT_MOUSE);   // a black rook across the river
    dialog.area.press(px(2), py(3), FL_RIGHT_MOUSE);  // and one red pawn fewer
    EXPECT_TRUE(dialog.update(&window));

    EXPECT_EQ(game->ply, 0);
    EXPECT_EQ(game->historyLength, 0);
    EXPECT_EQ(game->sideToMove(), 0);
    for (int s = 0; s < 90; ++s) EXPECT_EQ(game->board[s], dialog.position->board[s]) << s;
    for (int code = 2; code <= 33; ++code) {
        EXPECT_EQ(game->location[code], dialog.position->location[code]) << code;
    }
    EXPECT_EQ(game->board[squareOf(3, 2)], 0);
    EXPECT_NE(game->board[squareOf(5, 4)], 0);
    EXPECT_FALSE(window.board_view.selected);
    EXPECT_EQ(window.move_list.size(), 0) << "the move list still shows the old game";
    EXPECT_FALSE(dialog.shown());
}

}  // namespace
