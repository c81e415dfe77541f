// The tree search: king captures, puzzle mode, the repetition and perpetual
// check scores, mates, the root list order, and positions at the end of the
// history array.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "engine_fixture.h"
#include "position/legal.h"

namespace {

TEST(SearchNode, KingCaptureScoresAtOnceAndStoresNothing) {
    XQAI e;
    loadEngine(e, "4k4/9/9/9/9/9/9/9/4R4/3K5 w");
    startDecision(e);
    const int p = e.ply;
    EXPECT_EQ(9999 - p, searchNode(e, 4, -kInfinity, kInfinity));
    EXPECT_EQ(kEmptySide, mainTable[tableIndex(e.sideKey())].side);
    EXPECT_TRUE(canCaptureKing(e));
}

struct PuzzleCase {
    const char* name;
    const char* fen;
    bool scoresAsPuzzle;
};

class Puzzle : public testing::TestWithParam<PuzzleCase> {};

TEST_P(Puzzle, BlackNotInCheckIsWorth8000) {
    XQAI e;
    loadEngine(e, GetParam().fen);
    startDecision(e);
    engineState.puzzleMode = 1;
    // Depth 1: the children are quiescence nodes, where the flag means
    // nothing, so only this node can show it.
    const int v = searchNode(e, 1, -kInfinity, kInfinity);
    engineState.puzzleMode = 0;
    startDecision(e);
    const int plain = searchNode(e, 1, -kInfinity, kInfinity);
    if (GetParam().scoresAsPuzzle) {
        EXPECT_EQ(8000, v);
    } else {
        EXPECT_EQ(plain, v);
        EXPECT_NE(8000, v);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sides, Puzzle,
    testing::Values(PuzzleCase{"BlackQuiet", "3k5/9/9/9/9/9/9/9/4R4/4K4 b", true},
                    PuzzleCase{"BlackInCheck", "3k5/9/9/9/9/9/9/9/3R5/4K4 b", false},
                    PuzzleCase{"RedToMove", "3k5/9/9/9/9/9/9/9/4R4/4K4 w", false}),
    [](const testing::TestParamInfo<PuzzleCase>& info) { return info.param.name; });

// Repetition scores with the check history of the last three plies given
// through the check memo; the node itself works out whether it is in check.
struct RepetitionCase {
    const char* name;
    const char* fen;                   // side to move in check or not
    int checked1, checked2, checked3;  // side to move 1, 2, 3 plies back in check
    int rootSideOffset;                // 0: the node's side was to move at the root
    int expected;                      // with p the node's ply: see below
    bool byPly;                        // expected is added to p (negative: p - |x|)
};

class Repetition : public testing::TestWithParam<RepetitionCase> {};

constexpr const char* kQuiet = "3k5/9/9/9/9/9/9/9/1R7/4K4 w";
constexpr const char* kChecked = "3k5/9/9/9/9/9/9/9/9/3rK4 w";

TEST_P(Repetition, Score) {
    const RepetitionCase& c = GetParam();
    XQAI e;
    loadEngine(e, c.fen);
    for (int i = 0; i < 4; ++i) e.passMove();  // the position four plies back is the same
    startDecision(e);
    const int p = e.ply;
    engineState.checkMemo[p - 1] = c.checked1 ? 1 : -1;
    engineState.checkMemo[p - 2] = c.checked2 ? 1 : -1;
    engineState.checkMemo[p - 3] = c.checked3 ? 1 : -1;
    engineState.rootSide = (p & 1) ^ c.rootSideOffset;
    const int expected = c.byPly ? (c.expected < 0 ? p + c.expected : c.expected - p) : c.expected;
    EXPECT_EQ(expected, searchNode(e, 3, -kInfinity, kInfinity));
}

INSTANTIATE_TEST_SUITE_P(
    Checks, Repetition,
    testing::Values(RepetitionCase{"PlainRootSide", kQuiet, 0, 0, 0, 0, -6000, false},
                    RepetitionCase{"PlainOtherSide", kQuiet, 0, 0, 0, 1, 6000, false},
                    RepetitionCase{"OpponentChecksForever", kChecked, 0, 1, 0, 0, 10005, true},
                    RepetitionCase{"BothCheck", kChecked, 1, 1, 1, 0, 0, false},
                    RepetitionCase{"MoverChecksForever", kQuiet, 1, 0, 1, 0, -10006, true},
                    RepetitionCase{"CheckedNowButMoverPerpetual", kChecked, 1, 0, 1, 0, -10006,
                                   true},
                    RepetitionCase{"OneCheckIsNoPerpetual", kQuiet, 1, 0, 0, 1, 6000, false}),
    [](const testing::TestParamInfo<RepetitionCase>& info) { return info.param.name; });

TEST(Repetition, NotLookedForAcrossANullMove) {
    XQAI e;
    loadEngine(e, kQuiet);
    for (int i = 0; i < 4; ++i) e.passMove();
    startDecision(e);
    e.nullMovePly = e.ply - 3;
    const int v = searchNode(e, 2, -kInfinity, kInfinity);
    e.nullMovePly = 0;
    EXPECT_NE(-6000, v);
    EXPECT_NE(6000, v);
}

// Real move sequences: a rook checking a king that walks to and fro.
struct PerpetualCase {
    const char* name;
    const char* fen;
    int moves[4][2];
    int expectedMinusPly;  // expected = this - p, or p - this when negative
};

class Perpetual : public testing::TestWithParam<PerpetualCase> {};

TEST_P(Perpetual, ScoredByWhoChecks) {
    const PerpetualCase& c = GetParam();
    XQAI e;
    loadEngine(e, c.fen);
    for (const auto& m : c.moves) ASSERT_EQ(1, e.makeMove(m[0], m[1], XQAI::kGameMove));
    startDecision(e);
    const int p = e.ply;
    const int expected = c.expectedMinusPly > 0 ? c.expectedMinusPly - p : p + c.expectedMinusPly;
    EXPECT_EQ(expected, searchNode(e, 3, -kInfinity, kInfinity));
}

INSTANTIATE_TEST_SUITE_P(Lines, Perpetual,
                         testing::Values(
                             // Black's king is checked on row 8 and row 9 in turn: black wins.
                             PerpetualCase{"Checked",
                                           "9/R3k4/9/9/9/9/9/9/9/3K5 b",
                                           {{76, 85}, {72, 81}, {85, 76}, {81, 72}},
                                           10005},
                             // Red keeps checking with the rook: red, to move, loses.
                             PerpetualCase{"Checking",
                                           "R8/4k4/9/9/9/9/9/9/9/3K5 w",
                                           {{81, 72}, {76, 85}, {72, 81}, {85, 76}},
                                           -10006}),
                         [](const testing::TestParamInfo<PerpetualCase>& info) {
                             return info.param.name;
                         });

int filledEntries() {
    int n = 0;
    for (int i = 0; i < kTableSize; ++i)
        n += (mainTable[i].side != kEmptySide) + (spillTable[i].side != kEmptySide);
    return n;
}

TEST(NullMoveSubtree, NeitherReadsNorWritesTheTables) {
    XQAI e;
    // Black to move: the node is at ply 1, after the pass of the text.
    loadEngine(e, "r1ba1a3/4kn3/2n1b4/pNp1p1p1p/4c4/6P2/P1P2R2P/1CcC5/9/2BAKAB2 b");
    startDecision(e);
    ASSERT_EQ(1, e.ply);
    e.nullMovePly = e.ply;  // as if the pass were the null move
    searchNode(e, 4, -kInfinity, kInfinity);
    EXPECT_EQ(0, filledEntries());
    e.nullMovePly = 0;
    searchNode(e, 4, -kInfinity, kInfinity);
    EXPECT_GT(filledEntries(), 0);
}

// A red rook can take a black pawn; nothing else can be taken.
TEST(Quiesce, PawnCaptureSkippedOnlyMoreThan90BelowAlpha) {
    XQAI e;
    loadEngine(e, "3k5/9/9/9/9/p8/9/9/9/R3K4 w");
    startDecision(e);
    const int S = staticValue(e) + 5;
    struct Case {
        int alphaAbove;  // alpha = S + this
        bool searched;
    };
    for (const Case c : {Case{89, true}, Case{90, true}, Case{91, false}}) {
        engineState.searchNodeCount = 0;
        quiesce(e, 0, S + c.alphaAbove, S + c.alphaAbove + 1);
        EXPECT_EQ(c.searched, engineState.searchNodeCount > 1) << c.alphaAbove;
    }
}

TEST(RootSearch, EmptyListReturnsAlphaAndKeepsTheBestMove) {
    XQAI e;
    startDecision(e);
    e.plyBestMove[0] = mv(1, 20);
    engineState.rootMoveCount = 0;
    EXPECT_EQ(-123, startRootSearch(e, 5, -123, 456));
    EXPECT_EQ(mv(1, 20), e.plyBestMove[0]);
    EXPECT_EQ(5, e.rootDepth.load());
    EXPECT_EQ(579, engineState.rootWindow);
}

TEST(RootSearch, FindsTheMateAndLeavesThePosition) {
    XQAI e;
    // Black's king is boxed in by the rook on row 8 and the open file.
    loadEngine(e, "3k5/R8/9/9/9/9/9/9/9/4K3R w");
    startDecision(e);
    fillRootMoves(e);
    const Snapshot before(e);
    const int v = startRootSearch(e, 3, -kInfinity, kInfinity);
    before.expectSame(e);
    EXPECT_GT(v, kDecisive);
    // The move chosen leaves black without a legal reply, and it leads the
    // root list for the next iteration.
    const MoveCode best = e.plyBestMove[e.ply];
    EXPECT_EQ(best, engineState.rootMoves[0].move);
    XQ g;
    g.copyFrom(e);
    ASSERT_EQ(1, g.makeMove(moveFrom(best), moveTo(best), XQ::kValidate));
    MoveCode replies[kMaxLegalMoves];
    EXPECT_EQ(0, generateLegalMoves(g, replies));
}

TEST(RootSearch, MiddleGameSearchRestoresThePosition) {
    XQAI e;
    loadEngine(e, "r1ba1a3/4kn3/2n1b4/pNp1p1p1p/4c4/6P2/P1P2R2P/1CcC5/9/2BAKAB2 w");
    startDecision(e);
    fillRootMoves(e);
    const Snapshot before(e);
    engineState.searchNodeCount = 0;
    const int v = startRootSearch(e, 6, -kInfinity, kInfinity);
    before.expectSame(e);
    EXPECT_LT(std::abs(v), kDecisive);
    EXPECT_GT(engineState.searchNodeCount, static_cast<std::uint64_t>(engineState.rootMoveCount));
    EXPECT_EQ(engineState.rootMoves[0].move, e.plyBestMove[e.ply]);
}

TEST(RootSearch, StopRequestEndsWithTheBestSoFar) {
    XQAI e;
    startDecision(e);
    fillRootMoves(e);
    e.stopFlag = 1;
    const Snapshot before(e);
    // The first root move comes back with its static value; nothing is kept.
    EXPECT_EQ(-kInfinity, startRootSearch(e, 5, -kInfinity, kInfinity));
    before.expectSame(e);
}

struct PromoteCase {
    const char* name;
    int raised, last;  // of the entry moved
    int previousLast;  // last score of the entry before it
    bool movesUp;
};

class Promote : public testing::TestWithParam<PromoteCase> {};

TEST_P(Promote, Order) {
    const PromoteCase& c = GetParam();
    engineState.rootMoves[0] = RootMove{mv(1, 20), c.previousLast, -kInfinity};
    engineState.rootMoves[1] = RootMove{mv(7, 24), c.last, c.raised};
    engineState.rootMoveCount = 2;
    promoteRootMove(1);
    EXPECT_EQ(c.movesUp ? mv(7, 24) : mv(1, 20), engineState.rootMoves[0].move);
    EXPECT_EQ(c.movesUp ? c.last : c.previousLast, engineState.rootMoves[0].lastScore);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Promote,
    testing::Values(PromoteCase{"RaisedAbove", 30, 30, 20, true},
                    PromoteCase{"NotRaised", -kInfinity, 10, 20, false},
                    PromoteCase{"RaisedEqualStays", 20, 20, 20, false},
                    PromoteCase{"RaisedBelow", 10, 10, 20, false},
                    PromoteCase{"UnraisedBeatsUnscored", -kInfinity, 10, -kInfinity, true}),
    [](const testing::TestParamInfo<PromoteCase>& info) { return info.param.name; });

TEST(Promote, RaisingMoveGoesToTheFrontOthersKeepTheirOrder) {
    const MoveCode order[4] = {mv(1, 20), mv(7, 24), mv(19, 22), mv(25, 22)};
    for (int i = 0; i < 4; ++i) engineState.rootMoves[i] = RootMove{order[i], 5 - i, -kInfinity};
    engineState.rootMoves[3].lastScore = engineState.rootMoves[3].raisedScore = 50;
    promoteRootMove(3);
    const MoveCode expected[4] = {order[3], order[0], order[1], order[2]};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(expected[i], engineState.rootMoves[i].move) << i;
}

TEST(PlyLimit, SearchNearTheEndOfTheHistoryStaysInside) {
    XQAI e;
    loadEngine(e, "r1ba1a3/4kn3/2n1b4/pNp1p1p1p/4c4/6P2/P1P2R2P/1CcC5/9/2BAKAB2 w");
    // A root a few plies before the end of the history array.
    while (e.ply < XQ::kHistoryCapacity - 4) e.passMove();
    startDecision(e);
    fillRootMoves(e);
    const Snapshot before(e);
    const int v = startRootSearch(e, 5, -kInfinity, kInfinity);
    before.expectSame(e);
    EXPECT_LE(std::abs(v), kInfinity);
    EXPECT_LE(e.historyLength, XQ::kHistoryCapacity);
    // At the very end no move can be searched at all.
    while (e.passMove()) {
    }
    fillRootMoves(e);
    EXPECT_EQ(-77, startRootSearch(e, 5, -77, 77));
}

struct OddCase {
    const char* name;
    const char* fen;
};

class OddPosition : public testing::TestWithParam<OddCase> {};

// Positions an editor can set up: the search runs, stays inside its arrays
// and comes back to the position.
TEST_P(OddPosition, SearchRunsAndRestores) {
    XQAI e;
    loadEngine(e, GetParam().fen);
    startDecision(e);
    fillRootMoves(e);
    const Snapshot before(e);
    const int v = startRootSearch(e, 4, -kInfinity, kInfinity);
    before.expectSame(e);
    EXPECT_LE(std::abs(v), kInfinity);
    if (engineState.rootMoveCount > 0) {
        EXPECT_NE(0, e.plyBestMove[e.ply]);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Editor, OddPosition,
    testing::Values(OddCase{"NoBlackKing", "9/9/9/9/9/9/9/9/9/4K4 w"},
                    OddCase{"NoRedKing", "4k4/9/9/9/9/9/9/9/9/9 b"},
                    OddCase{"KingsOutsideTheirPalaces", "9/9/9/1K7/9/9/7k1/9/9/9 w"},
                    OddCase{"KingsFaceAtTheStart", "4k4/9/9/9/9/9/9/9/9/4K4 w"},
                    OddCase{"MostMoves", "5k3/2P1P1P2/3C5/2P1P1N2/1R7/4N4/8R/B3B4/4AK3/7C1 w"},
                    OddCase{"PawnsOnTheLastRanks", "PPPPk4/9/9/9/9/9/9/9/9/ppppK4 w"},
                    OddCase{"AllPiecesCrowded",
                            "rnbakabnr/2ppppp2/9/9/9/9/9/9/2PPPPP2/RNBAKABNR w"}),
    [](const testing::TestParamInfo<OddCase>& info) { return info.param.name; });

TEST(CheckTests, InCheckLooksBackAndRestores) {
    XQAI e;
    loadEngine(e, "9/R3k4/9/9/9/9/9/9/9/3K5 b");  // black in check from the rook
    startDecision(e);
    EXPECT_EQ(1, isInCheck(e, 0));
    ASSERT_EQ(1, e.makeMove(76, 85, XQAI::kGameMove));
    engineState.checkMemo[e.ply] = 0;
    EXPECT_EQ(0, isInCheck(e, 0));
    // Without the memo the engine steps back to look, then returns.
    std::fill(engineState.checkMemo, engineState.checkMemo + kPlyCapacity, 0);
    const Snapshot before(e);
    EXPECT_EQ(1, isInCheck(e, 1));  // black, before its king move
    before.expectSame(e);
    EXPECT_EQ(0, isInCheck(e, 2));  // red, before the pass of the loaded text
    before.expectSame(e);
    EXPECT_EQ(1, engineState.checkMemo[e.ply - 1]);
    EXPECT_EQ(-1, engineState.checkMemo[e.ply - 2]);
}

}  // namespace
