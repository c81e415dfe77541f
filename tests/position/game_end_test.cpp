// The rules the window plays by: refused moves, legal targets, the king in
// check and the end of a game, each on small hand-set positions.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "position/fen.h"
#include "position/game_end.h"

namespace {

// Sets up fen and plays the moves ("A8-A9 D9-D8 ..."), each checked by the
// movement rules.
void setUp(XQ& g, const char* fen, const char* moves) {
    std::string error;
    ASSERT_TRUE(loadFen(g, fen, &error)) << error;
    std::istringstream in(moves);
    std::string move;
    while (in >> move) ASSERT_TRUE(g.makeMoveText(move.c_str())) << move;
}

int sq(const char* name) { return (name[1] - '0') * 9 + (name[0] - 'a'); }

constexpr const char* kPinnedRook = "3k5/4r4/9/9/9/4R4/9/9/9/4K4 w";
constexpr const char* kShieldingRook = "4k4/9/9/9/9/4R4/9/9/9/4K4 w";

struct RefusalCase {
    const char* name;
    const char* fen;
    const char* from;
    const char* to;
    MoveRefusal expected;
};

class Refusal : public testing::TestWithParam<RefusalCase> {};

TEST_P(Refusal, Decides) {
    const RefusalCase& c = GetParam();
    XQ g;
    setUp(g, c.fen, "");
    const XQ before(g);
    EXPECT_EQ(refuseMove(g, sq(c.from), sq(c.to)), c.expected);
    // The try leaves nothing behind, not even a replayable move.
    EXPECT_EQ(g.ply, before.ply);
    EXPECT_EQ(g.historyLength, before.historyLength);
    for (int s = 0; s < 90; ++s) ASSERT_EQ(g.board[s], before.board[s]) << s;
}

INSTANTIATE_TEST_SUITE_P(
    Moves, Refusal,
    testing::Values(
        RefusalCase{"PinnedRookOffTheFile", kPinnedRook, "e4", "a4", MoveRefusal::LeavesCheck},
        RefusalCase{"PinnedRookAlongTheFile", kPinnedRook, "e4", "e6", MoveRefusal::Allowed},
        RefusalCase{"PinnedRookTakesThePinner", kPinnedRook, "e4", "e8", MoveRefusal::Allowed},
        RefusalCase{"ShieldLeavesKingsFacing", kShieldingRook, "e4", "a4",
                    MoveRefusal::KingsFacing},
        RefusalCase{"KingStepsOntoTheOpenFile", "3k5/9/9/9/9/9/9/9/9/4K4 w", "e0", "d0",
                    MoveRefusal::KingsFacing},
        RefusalCase{"KingStepsIntoARook", "3k5/9/9/9/9/9/9/9/r8/4K4 w", "e0", "e1",
                    MoveRefusal::LeavesCheck},
        RefusalCase{"KingLeapsTwo", kShieldingRook, "e0", "e2", MoveRefusal::NotAMove},
        RefusalCase{"OtherSidesPiece", kShieldingRook, "e9", "d9", MoveRefusal::NotAMove},
        RefusalCase{"TakingTheKingIsAlwaysAllowed", "3k5/9/9/9/9/9/9/9/9/3RK4 w", "d0", "d9",
                    MoveRefusal::Allowed}),
    [](const testing::TestParamInfo<RefusalCase>& i) { return std::string(i.param.name); });

int countTargets(const char* fen, const char* moves, const char* from) {
    XQ g;
    setUp(g, fen, moves);
    bool targets[90];
    const int n = legalTargets(g, sq(from), targets);
    int marked = 0;
    for (bool t : targets) marked += t;
    EXPECT_EQ(n, marked);
    return n;
}

TEST(LegalTargets, CountsOnlyMovesThatKeepTheKingSafe) {
    EXPECT_EQ(countTargets(kStartFen, "", "h2"), 12);   // eleven steps and the knight on h9
    EXPECT_EQ(countTargets(kStartFen, "", "h7"), 0);    // black's piece, red to move
    EXPECT_EQ(countTargets(kStartFen, "", "e4"), 0);    // an empty square
    EXPECT_EQ(countTargets(kPinnedRook, "", "e4"), 7);  // along the file only
    EXPECT_EQ(countTargets(kShieldingRook, "", "e4"), 8);
}

TEST(LegalTargets, MarksTheSquaresOfThePinnedRook) {
    XQ g;
    setUp(g, kPinnedRook, "");
    bool targets[90];
    legalTargets(g, sq("e4"), targets);
    for (const char* s : {"e1", "e2", "e3", "e5", "e6", "e7", "e8"}) EXPECT_TRUE(targets[sq(s)]) << s;
    for (const char* s : {"d4", "a4", "i4", "e9", "e0"}) EXPECT_FALSE(targets[sq(s)]) << s;
}

TEST(CheckedKing, IsFoundOnlyWhenAttacked) {
    XQ g;
    setUp(g, "4k4/9/9/9/9/9/9/9/9/4RK3 w", "");
    EXPECT_EQ(checkedKingSquare(g, 1), sq("e9"));  // the rook looks up the file
    EXPECT_EQ(checkedKingSquare(g, 0), kNoSquare);
    setUp(g, kStartFen, "");
    EXPECT_EQ(checkedKingSquare(g, 0), kNoSquare);
    EXPECT_EQ(checkedKingSquare(g, 1), kNoSquare);
}

// A rook that gives check on a9 and a8 in turn while black's king steps
// between d9 and d8: red checks at every move of the cycle.
constexpr const char* kChaser = "3k5/R8/9/9/9/9/9/9/9/4K4 w";
constexpr const char* kChase4 = "A8-A9 D9-D8 A9-A8 D8-D9";
constexpr const char* kKnights4 = "H0-G2 H9-G7 G2-H0 G7-H9";

struct EndCase {
    const char* name;
    const char* fen;
    std::string moves;
    GameWinner winner;
    GameEndReason reason;
};

class End : public testing::TestWithParam<EndCase> {};

TEST_P(End, IsJudged) {
    const EndCase& c = GetParam();
    XQ g;
    setUp(g, c.fen, c.moves.c_str());
    // Judged at the end of the game whatever ply is shown.
    g.gotoStart();
    const GameEnd end = judgeGameEnd(g);
    EXPECT_EQ(end.winner, c.winner);
    EXPECT_EQ(end.reason, c.reason);
    EXPECT_EQ(g.ply, 0);
}

const std::string kThreeTimes = std::string(kKnights4) + " " + kKnights4;

// A history filled to its last ply: the position still has its moves.
std::string knightsFor(int plies) {
    const char* cycle[4] = {"B0-C2", "B9-C7", "C2-B0", "C7-B9"};
    std::string moves;
    for (int p = 0; p < plies; ++p) moves += std::string(cycle[p % 4]) + " ";
    return moves;
}

INSTANTIATE_TEST_SUITE_P(
    Games, End,
    testing::Values(
        EndCase{"StartGoesOn", kStartFen, "", GameWinner::Nobody, GameEndReason::Going},
        EndCase{"TwoRooksMateRed", "3k5/9/9/9/9/9/9/9/r8/r3K4 w", "", GameWinner::Black,
                GameEndReason::Checkmate},
        EndCase{"RookMovesToMate", "3k5/9/9/9/9/9/9/1r7/r8/4K4 b", "B2-B0", GameWinner::Black,
                GameEndReason::Checkmate},
        EndCase{"StalemateLoses", "3k5/5r3/9/9/9/9/9/9/r8/4K4 w", "", GameWinner::Black,
                GameEndReason::Stalemate},
        EndCase{"KingTaken", "4k4/9/9/9/9/9/9/9/9/3KR4 w", "E0-E9", GameWinner::Red,
                GameEndReason::KingCaptured},
        EndCase{"NoKingWithoutAMoveIsNotAnEnd", "3k5/9/9/9/9/9/9/9/9/9 w", "", GameWinner::Nobody,
                GameEndReason::Going},
        EndCase{"KingLeftToBeTakenIsNotOver", "4k4/9/9/9/9/9/9/9/9/3KR4 w", "", GameWinner::Nobody,
                GameEndReason::Going},
        EndCase{"SecondTimeGoesOn", kStartFen, kKnights4, GameWinner::Nobody, GameEndReason::Going},
        EndCase{"ThirdTimeIsADraw", kStartFen, kThreeTimes, GameWinner::Draw,
                GameEndReason::Repetition},
        EndCase{"SameSquaresOtherSideToMoveIsNotARepeat", kStartFen,
                kThreeTimes.substr(0, kThreeTimes.size() - 6), GameWinner::Nobody,
                GameEndReason::Going},
        EndCase{"PerpetualCheckLoses", kChaser, std::string(kChase4) + " " + kChase4,
                GameWinner::Black, GameEndReason::PerpetualCheck},
        EndCase{"FullHistoryIsJudgedByItsPosition", kStartFen, knightsFor(XQ::kMaxPly),
                GameWinner::Draw, GameEndReason::Repetition},
        EndCase{"ChaseSecondTimeGoesOn", kChaser, kChase4, GameWinner::Nobody,
                GameEndReason::Going}),
    [](const testing::TestParamInfo<EndCase>& i) { return std::string(i.param.name); });

}  // namespace
