#include <gtest/gtest.h>

#include <cstring>

#include "position/fen.h"

namespace {

TEST(Fen, StartPositionGivesTheInitialCodes) {
    XQ fromFen, initial;
    fromFen.placePiece(2, 40);  // something to overwrite
    ASSERT_TRUE(loadFen(fromFen, kStartFen));
    EXPECT_EQ(0, std::memcmp(initial.board, fromFen.board, 90));
    EXPECT_EQ(0, std::memcmp(initial.location, fromFen.location, 34));
    EXPECT_EQ(0, fromFen.ply);
    EXPECT_EQ(kStartFen, toFen(initial));
}

TEST(Fen, BlackToMoveIsThePositionAndOnePass) {
    XQ g;
    ASSERT_TRUE(loadFen(g, "4k4/9/9/9/9/9/9/9/9/3K5 b"));
    EXPECT_EQ(1, g.ply);
    EXPECT_EQ(1, g.historyLength);
    EXPECT_EQ(255, g.history[0].from);
    EXPECT_EQ(255, g.history[0].to);
    EXPECT_EQ("4k4/9/9/9/9/9/9/9/9/3K5 b - - 0 1", toFen(g));
}

TEST(Fen, RoundTripsPositions) {
    const char* fens[] = {
        "r1ba1a3/4kn3/2n1b4/pNp1p1p1p/4c4/6P2/P1P2R2P/1CcC5/9/2BAKAB2 w - - 0 1",
        "3k5/4P4/4P4/4P4/9/9/9/9/9/4K4 b - - 0 1",
        "9/9/9/9/9/9/9/9/9/9 w - - 0 1",
    };
    for (const char* fen : fens) {
        XQ g;
        ASSERT_TRUE(loadFen(g, fen)) << fen;
        EXPECT_EQ(fen, toFen(g));
    }
}

TEST(Fen, MoveNumberCountsRedMoves) {
    XQ g;
    ASSERT_TRUE(g.makeMoveText("H2-E2"));
    EXPECT_EQ("rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C2C4/9/RNBAKABNR b - - 0 1", toFen(g));
    ASSERT_TRUE(g.makeMoveText("H9-G7"));
    EXPECT_EQ("rnbakab1r/9/1c4nc1/p1p1p1p1p/9/9/P1P1P1P1P/1C2C4/9/RNBAKABNR w - - 0 2", toFen(g));
}

TEST(Fen, PairsByColumnAndPawnsByColumnOrder) {
    XQ g;
    // Two red rooks in one column (ties by row from red's back rank), red
    // pawns in columns 1 and 4, black pawns stacked in column 0.
    ASSERT_TRUE(loadFen(g, "4k4/9/9/p8/p8/9/1P2P4/4R4/9/4RK3 w"));
    EXPECT_EQ(4, g.location[16]);  // row 0 before row 2
    EXPECT_EQ(22, g.location[18]);
    EXPECT_EQ(31, g.location[24]);  // column 4 first
    EXPECT_EQ(28, g.location[26]);  // then column 1 (after 2, 6, 0, 8)
    EXPECT_EQ(54, g.location[25]);  // black: row 6 is nearer black's back rank
    EXPECT_EQ(45, g.location[27]);
}

TEST(Fen, MalformedTextIsRefusedAndLeavesTheGame) {
    const char* bad[] = {
        "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9 w",              // 9 rows
        "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR/9 w",  // 11 rows
        "rnbakabnr/8/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w",    // short row
        "rnbakabnrr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABN w",    // long row
        "rnbakabnx/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w",    // bad letter
        "rnbkkabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w",    // two kings
        "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR x",    // bad side
        "",
    };
    for (const char* fen : bad) {
        XQ g;
        ASSERT_TRUE(g.makeMoveText("H2-E2"));
        std::string error;
        EXPECT_FALSE(loadFen(g, fen, &error)) << fen;
        EXPECT_FALSE(error.empty()) << fen;
        EXPECT_EQ(1, g.ply) << fen;
        EXPECT_EQ(22, g.location[22]) << fen;
    }
}

}  // namespace
