// Perft figures of the rules core against the published Xiangqi counts, and
// full legality (own king never left capturable) on hand-made positions.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "position/fen.h"
#include "position/legal.h"

namespace {

struct PerftCase {
    const char* fen;
    int depth;
    std::uint64_t nodes;
};

class Perft : public testing::TestWithParam<PerftCase> {};

TEST_P(Perft, MatchesPublishedCount) {
    XQ g;
    ASSERT_TRUE(loadFen(g, GetParam().fen));
    const int plyBefore = g.ply;
    EXPECT_EQ(GetParam().nodes, perft(g, GetParam().depth));
    EXPECT_EQ(plyBefore, g.ply);
}

constexpr const char* kMiddle = "r1ba1a3/4kn3/2n1b4/pNp1p1p1p/4c4/6P2/P1P2R2P/1CcC5/9/2BAKAB2 w";

INSTANTIATE_TEST_SUITE_P(StartAndMiddleGame, Perft,
                         testing::Values(PerftCase{kStartFen, 1, 44}, PerftCase{kStartFen, 2, 1920},
                                         PerftCase{kStartFen, 3, 79666},
                                         PerftCase{kStartFen, 4, 3290240},
                                         PerftCase{kMiddle, 1, 38}, PerftCase{kMiddle, 2, 1128},
                                         PerftCase{kMiddle, 3, 43929}),
                         [](const testing::TestParamInfo<PerftCase>& info) {
                             return std::string(info.param.fen == kStartFen ? "Start" : "Middle") +
                                    "Depth" + std::to_string(info.param.depth);
                         });

struct LegalCase {
    const char* name;
    const char* fen;
    int expected;  // legal moves of the side to move
};

class LegalMoves : public testing::TestWithParam<LegalCase> {};

TEST_P(LegalMoves, CountsOnlyMovesThatKeepTheKingSafe) {
    XQ g;
    ASSERT_TRUE(loadFen(g, GetParam().fen));
    MoveCode moves[kMaxLegalMoves];
    EXPECT_EQ(GetParam().expected, generateLegalMoves(g, moves));
}

INSTANTIATE_TEST_SUITE_P(
    Positions, LegalMoves,
    testing::Values(
        // The king may not step onto the open file of the other king.
        LegalCase{"KingsMayNotFace", "4k4/9/9/9/9/9/9/9/9/3K5 w", 1},
        // A rook pinned on the king's file moves only along it (7), plus two king steps.
        LegalCase{"PinnedRook", "4k4/4r4/9/9/9/9/9/9/4R4/4K4 w", 9},
        // Mate: one rook gives check along the back rank, the other holds the next row.
        LegalCase{"BackRankMate", "R3k4/R8/9/9/9/9/9/9/9/3K5 b", 0}),
    [](const testing::TestParamInfo<LegalCase>& info) { return info.param.name; });

TEST(LegalMoves, KeepReplayableTail) {
    XQ g;
    ASSERT_TRUE(g.makeMoveText("H2-E2"));
    ASSERT_TRUE(g.stepBack());
    MoveCode moves[kMaxLegalMoves];
    EXPECT_EQ(44, generateLegalMoves(g, moves));
    EXPECT_EQ(1, g.historyLength);
    EXPECT_EQ(1, g.stepForward());
    EXPECT_EQ(22, g.location[22]);  // the cannon replayed onto E2
}

}  // namespace
