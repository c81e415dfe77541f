// The editor's palette, side to move and "clear", and what "update" hands
// the main game or refuses.
#include <gtest/gtest.h>

#include <FL/Enumerations.H>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "editor/edit_board_dialog.h"
#include "gui/xq_control.h"
#include "position/fen.h"
#include "tests/support/temp_work_dir.h"

namespace {

// Window pixel inside the cell of a board square of the editor's area.
int px(const edit_area& a, int col) { return a.x() + 6 + 42 * col + 20; }
int py(const edit_area& a, int row) { return a.y() + static_cast<int>(6 + 41.5 * (9 - row)) + 20; }

// Palette indices: side * 7 + kind.
constexpr int kRedKing = 0, kRedKnight = 3, kRedPawn = 6, kBlackRook = 11, kBlackPawn = 13;

struct Step {
    int choose;  // a palette index to choose first (-2: none)
    int row, col;
};

struct Expect {
    int square;
    const char* piece;  // "" empty, else side and kind like "black pawn"
};

std::string pieceName(int code) {
    static const char* kinds[7] = {"king", "advisor", "elephant", "knight",
                                   "rook", "cannon",  "pawn"};
    if (!code) return "";
    return std::string(code & 1 ? "black " : "red ") + kinds[pieceKind(code)];
}

TEST(EditPalette, PlacesChosenKinds) {
    const struct {
        const char* what;
        const char* fen;
        std::vector<Step> steps;
        std::vector<Expect> squares;
        const char* note;  // after the last step
        int palette;       // chosen after the last step
    } cases[] = {
        {"a king on an empty board",
         "9/9/9/9/9/9/9/9/9/9 w",
         {{kRedKing, 0, 4}},
         {{4, "red king"}},
         "",
         kRedKing},
        {"a kind stays chosen for a second piece",
         "4k4/9/9/9/9/9/9/9/9/4K4 w",
         {{kRedPawn, 3, 0}, {-2, 3, 8}},
         {{27, "red pawn"}, {35, "red pawn"}},
         "",
         kRedPawn},
        {"a second king is refused with the reason",
         "9/9/9/9/9/9/9/9/9/9 w",
         {{kRedKing, 0, 4}, {-2, 0, 3}},
         {{4, "red king"}, {3, ""}},
         "no red kings left to place: a side owns 1",
         kRedKing},
        {"a third knight is refused on the start position",
         kStartFen,
         {{kRedKnight, 4, 4}},
         {{40, ""}, {1, "red knight"}, {7, "red knight"}},
         "no red knights left to place: a side owns 2",
         kRedKnight},
        {"a placed piece replaces the one on its square",
         "rnbakabnr/9/1c5c1/p1p1p1p2/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w",
         {{kBlackPawn, 0, 0}},
         {{0, "black pawn"}, {1, "red knight"}},
         "",
         kBlackPawn},
        {"choosing the chosen kind again chooses none; a left press then picks up",
         kStartFen,
         {{kRedPawn, 4, 4}, {kRedPawn, 0, 0}},
         {{40, ""}, {0, "red rook"}},
         "",
         -1},
    };
    for (const auto& c : cases) {
        XQ position;
        ASSERT_TRUE(loadFen(position, c.fen)) << c.what;
        edit_area area(200, 0, 600, 600);
        area.position = &position;
        for (const Step& s : c.steps) {
            if (s.choose != -2) area.choose(area.palette == s.choose ? -1 : s.choose);
            area.press(px(area, s.col), py(area, s.row), FL_LEFT_MOUSE);
        }
        for (const Expect& e : c.squares)
            EXPECT_EQ(pieceName(position.board[e.square]), e.piece)
                << c.what << ", square " << e.square;
        for (int s = 0; s < 90; ++s) {
            if (position.board[s]) {
                EXPECT_EQ(position.location[position.board[s]], s) << c.what;
            }
        }
        EXPECT_EQ(area.note, c.note) << c.what;
        EXPECT_EQ(area.palette, c.palette) << c.what;
        EXPECT_EQ(position.historyLength, 0) << c.what;
    }
}

TEST(EditPalette, ChoosingAKindDropsThePickedUpPiece) {
    XQ position;
    edit_area area(200, 0, 600, 600);
    area.position = &position;
    area.press(px(area, 0), py(area, 0), FL_LEFT_MOUSE);
    ASSERT_EQ(area.selected, 1);
    area.choose(kBlackRook);
    EXPECT_EQ(area.selected, 0);
    area.choose(14);
    EXPECT_EQ(area.palette, -1) << "an index past the fourteen kinds chooses none";
}

// The dialog's tests build the main window, which opens the learning base
// of the working directory and measures its texts on a display;
// display_xvfb.sh runs them on one.
struct EditorWithMainWindow : ::testing::Test {
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "needs a display";
        window = std::make_unique<XQControl>();
        dialog = std::make_unique<edit_board_dialog>(600, 433);
    }
    TempWorkDir scratch{"edit-dialog"};
    std::unique_ptr<XQControl> window;
    std::unique_ptr<edit_board_dialog> dialog;
};

TEST_F(EditorWithMainWindow, UpdateHandsOnOrRefusesWithTheReason) {
    const struct {
        const char* what;
        const char* fen;      // put on the editor's board, red to move
        int side;             // chosen in the dialog
        const char* refusal;  // "" when handed on
    } cases[] = {
        {"the start, red to move", kStartFen, 0, ""},
        {"bare kings, black to move", "3k5/9/9/9/9/9/9/9/9/4K4 w", 1, ""},
        {"kings facing", "4k4/9/9/9/9/9/9/9/9/4K4 w", 0,
         "the kings face each other on the open file e"},
        {"red to move could take the black king", "3k5/9/9/9/9/9/9/9/9/3R1K3 w", 0,
         "red is to move and could take the black king"},
        {"the same board with black to move", "3k5/9/9/9/9/9/9/9/9/3R1K3 w", 1, ""},
        {"no black king", "9/9/9/9/9/9/9/9/9/4K4 w", 0, "black has no king"},
        {"a pawn behind its start row", "4k4/9/9/9/9/9/9/P8/9/3K5 w", 0,
         "red pawn on a2 is behind its start row"},
    };
    for (const auto& c : cases) {
        XQ* game = window->game;
        game->setInitialPosition();
        ASSERT_EQ(game->makeMove(squareOf(2, 1), squareOf(2, 4), 1), 1);
        window->refresh_game_view();
        XQ before(*game);
        ASSERT_TRUE(loadFen(*dialog->position, c.fen)) << c.what;
        dialog->set_side_to_move(c.side);
        dialog->show();
        const bool handed = dialog->update(window.get());
        EXPECT_EQ(handed, !*c.refusal) << c.what;
        if (*c.refusal) {
            EXPECT_EQ(std::string(dialog->status.label()),
                      std::string("Not handed on: ") + c.refusal + ".")
                << c.what;
            EXPECT_TRUE(dialog->shown()) << c.what << ": the editor stays open";
            EXPECT_EQ(game->historyLength, 1) << c.what;
            EXPECT_EQ(0, std::memcmp(game->board, before.board, 90)) << c.what;
            continue;
        }
        EXPECT_FALSE(dialog->shown()) << c.what;
        EXPECT_EQ(toFen(*game).substr(0, toFen(*game).find(' ')),
                  std::string(c.fen).substr(0, std::string(c.fen).find(' ')))
            << c.what;
        EXPECT_EQ(game->sideToMove(), c.side) << c.what;
        EXPECT_EQ(game->ply, c.side) << c.what << ": black to move is one pass";
        EXPECT_EQ(game->historyLength, c.side) << c.what;
        if (c.side) {
            EXPECT_EQ(game->history[0].from, kNoSquare) << c.what;
        }
        EXPECT_EQ(window->move_list.size(), c.side) << c.what;
    }
}

TEST_F(EditorWithMainWindow, UpdateAsksBeforeReplacingTheGame) {
    int asked = 0;
    editor::mayReplaceGame = [&](XQControl&) { return ++asked > 1; };
    XQ* game = window->game;
    ASSERT_EQ(game->makeMove(squareOf(2, 1), squareOf(2, 4), 1), 1);
    ASSERT_TRUE(loadFen(*dialog->position, "3k5/9/9/9/9/9/9/9/9/4K4 w"));
    dialog->show();
    EXPECT_FALSE(dialog->update(window.get())) << "declined";
    EXPECT_EQ(game->historyLength, 1);
    EXPECT_TRUE(dialog->shown());
    EXPECT_TRUE(dialog->update(window.get())) << "agreed";
    EXPECT_EQ(game->historyLength, 0);
    EXPECT_EQ(game->board[squareOf(9, 3)], 3);
    EXPECT_EQ(asked, 2);
    editor::mayReplaceGame = [](XQControl&) { return true; };
}

TEST_F(EditorWithMainWindow, OpensOnTheShownPositionAndSideToMove) {
    XQ* game = window->game;
    ASSERT_EQ(game->makeMove(squareOf(2, 1), squareOf(2, 4), 1), 1);  // a cannon to the centre
    ASSERT_EQ(game->makeMove(squareOf(9, 1), squareOf(7, 2), 1), 1);  // a knight out
    ASSERT_EQ(game->makeMove(squareOf(0, 1), squareOf(2, 2), 1), 1);
    for (int shown : {3, 2, 0}) {
        game->gotoPly(shown);
        dialog->load(*game);
        EXPECT_EQ(0, std::memcmp(dialog->position->board, game->board, 90)) << shown;
        EXPECT_EQ(dialog->side_to_move(), shown & 1) << shown;
        EXPECT_EQ(dialog->position->historyLength, 0) << shown;
    }
    dialog->clear();
    for (int s = 0; s < 90; ++s) EXPECT_EQ(dialog->position->board[s], 0) << s;
    dialog->set_side_to_move(1);
    dialog->reset();
    EXPECT_EQ(dialog->side_to_move(), 0);
    EXPECT_EQ(0, std::memcmp(dialog->position->board, XQ().board, 90));
}

}  // namespace
