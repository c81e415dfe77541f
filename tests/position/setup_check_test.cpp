// Hand-made positions: which ones no game reaches, and why; and the free
// piece codes the editor's palette hands out.
#include "position/setup_check.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>

#include "position/fen.h"

namespace {

// A board from the piece field of a FEN text (black's back rank first).
// Every piece of a kind gets the kind's first code, so a board can hold more
// pieces of a kind than a side owns, as a board gathered from elsewhere can.
void boardFrom(const char* text, PieceCode board[90]) {
    std::memset(board, 0, 90);
    static const std::string letters = "kabnrcp";
    static constexpr int firstCode[7] = {2, 4, 8, 12, 16, 20, 24};
    int row = 9, col = 0;
    for (const char* p = text; *p; ++p) {
        if (*p == '/') {
            --row;
            col = 0;
        } else if (std::isdigit(static_cast<unsigned char>(*p))) {
            col += *p - '0';
        } else {
            const int kind = static_cast<int>(letters.find(static_cast<char>(std::tolower(*p))));
            ASSERT_GE(kind, 0) << text;
            board[row * 9 + col++] =
                static_cast<PieceCode>(firstCode[kind] + (std::islower(*p) ? 1 : 0));
        }
    }
    ASSERT_EQ(row, 0) << text;
}

TEST(SetupCheck, NamesTheFirstProblem) {
    const struct {
        const char* what;
        const char* board;
        int side;
        const char* problem;  // "" for a position a game can reach
    } cases[] = {
        {"the start", "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR", 0, ""},
        {"the start, black to move", "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR",
         1, ""},
        {"bare kings on different files", "4k4/9/9/9/9/9/9/9/9/3K5", 0, ""},
        {"a crossed pawn beside its file", "4k4/9/9/9/1P7/9/9/9/9/3K5", 1, ""},
        {"a king in check with the other side to move", "3k5/9/9/9/9/9/9/9/9/3R1K3", 1, ""},
        {"a knight whose leg is blocked", "4k4/2NR5/9/9/9/9/9/9/9/3K5", 0, ""},
        {"kings on one file with a piece between", "4k4/9/9/9/4c4/9/9/9/9/4K4", 0, ""},
        {"three red knights", "4k4/9/9/9/9/9/9/9/NNN6/3K5", 0, "red has 3 knights; a side owns 2"},
        {"six black pawns", "4k4/9/9/pppppp3/9/9/9/9/9/3K5", 0, "black has 6 pawns; a side owns 5"},
        {"two red kings", "4k4/9/9/9/9/9/9/9/4K4/3K5", 0, "red has 2 kings; a side owns 1"},
        {"no red king", "4k4/9/9/9/9/9/9/9/9/9", 0, "red has no king"},
        {"no black king", "9/9/9/9/9/9/9/9/9/4K4", 1, "black has no king"},
        {"an empty board", "9/9/9/9/9/9/9/9/9/9", 0, "red has no king"},
        {"the red king beside its palace", "4k4/9/9/9/9/9/9/9/9/2K6", 0,
         "red king on c0 is outside its palace"},
        {"the black king over the river", "9/9/9/9/4k4/9/9/9/9/3K5", 0,
         "black king on e5 is outside its palace"},
        {"a red advisor inside the palace but off its points", "4k4/9/9/9/9/9/9/9/3A5/4K4", 0,
         "red advisor on d1 is off the five points of its palace"},
        {"a black advisor out of the palace", "4k4/9/9/9/9/a8/9/9/9/3K5", 0,
         "black advisor on a4 is off the five points of its palace"},
        {"a black elephant off its points", "4k4/2b6/9/9/9/9/9/9/9/3K5", 0,
         "black elephant on c8 is off its seven points"},
        {"a red elephant over the river", "4k4/9/9/9/2B6/9/9/9/9/3K5", 0,
         "red elephant on c5 is off its seven points"},
        {"a red pawn behind its start row", "4k4/9/9/9/9/9/9/P8/9/3K5", 0,
         "red pawn on a2 is behind its start row"},
        {"a black pawn off its file before the river", "4k4/9/9/1p7/9/9/9/9/9/3K5", 0,
         "black pawn on b6 has left its file before crossing the river"},
        {"kings facing on an open file", "4k4/9/9/9/9/9/9/9/9/4K4", 0,
         "the kings face each other on the open file e"},
        {"kings facing, black to move", "3k5/9/9/9/9/9/9/9/9/3K5", 1,
         "the kings face each other on the open file d"},
        {"red to move with the black king under its rook", "3k5/9/9/9/9/9/9/9/9/3R1K3", 0,
         "red is to move and could take the black king"},
        {"black to move with the red king under its cannon", "4k4/9/9/9/9/9/4c4/9/4A4/4K4", 1,
         "black is to move and could take the red king"},
        {"too many pieces is named before a missing king", "9/9/9/9/9/9/9/9/9/RRR6", 0,
         "red has 3 rooks; a side owns 2"},
    };
    for (const auto& c : cases) {
        PieceCode board[90];
        boardFrom(c.board, board);
        EXPECT_EQ(setupProblem(board, c.side), c.problem) << c.what;
    }
}

TEST(SetupCheck, FreeCodesOfAKind) {
    XQ start;
    const struct {
        const char* what;
        const char* fen;
        int side, kind;
        int code;  // 0: every piece of the kind is on the board
    } cases[] = {
        {"the start has every piece", kStartFen, 0, 3, 0},
        {"no red king left to place", "4k4/9/9/9/9/9/9/9/9/4K4 w", 0, 0, 0},
        {"a black king to place", "9/9/9/9/9/9/9/9/9/4K4 w", 1, 0, 3},
        {"the first red knight is free", "4k4/9/9/9/9/9/9/9/9/4K4 w", 0, 3, 12},
        {"the second black rook is free", "r3k4/9/9/9/9/9/9/9/9/4K4 w", 1, 4, 19},
        {"the last red pawn", "4k4/9/9/9/9/9/P1P1P1P2/9/9/4K4 w", 0, 6, 32},
        {"a kind out of range", kStartFen, 0, 7, 0},
    };
    for (const auto& c : cases) {
        XQ g;
        ASSERT_TRUE(loadFen(g, c.fen)) << c.what;
        EXPECT_EQ(freePieceCode(g, c.side, c.kind), c.code) << c.what;
    }
    EXPECT_EQ(freePieceCode(start, 1, 6), 0);
}

TEST(SetupCheck, SquareNames) {
    EXPECT_EQ(squareName(0), "a0");
    EXPECT_EQ(squareName(4), "e0");
    EXPECT_EQ(squareName(89), "i9");
    EXPECT_EQ(squareName(90), "--");
}

}  // namespace
