// The engine's incremental state: score and key updates against a full
// recount, take-backs, passes, refused moves, the evaluation tables and the
// end of the history array.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine_fixture.h"

namespace {

// Full recount of the evaluation and the key from the board.
int boardScore(const XQAI& e) {
    int sum = 0;
    for (int q = 0; q < 90; ++q)
        if (e.board[q]) sum += squareValue[e.board[q]][q];
    return sum;
}

std::uint64_t boardKey(const XQAI& e) {
    std::uint64_t key = 0;
    for (int q = 0; q < 90; ++q)
        if (const int c = e.board[q]) key ^= zobrist[pieceType(c)][c & 1][q];
    return key;
}

SquareSet boardOccupied(const XQAI& e) {
    SquareSet s{};
    for (int q = 0; q < 90; ++q)
        if (e.board[q]) s.add(q);
    return s;
}

// The occupancy the generators and canMove read, against the board.
void expectOccupancyOfBoard(const XQAI& e) {
    EXPECT_EQ(boardOccupied(e), e.occupied);
    for (int q = 0; q < 90; ++q) {
        const bool full = e.board[q] != 0;
        EXPECT_EQ(full, ((e.rowBits[q / 9] >> (q % 9)) & 1) != 0) << q;
        EXPECT_EQ(full, ((e.colBits[q % 9] >> (q / 9)) & 1) != 0) << q;
        EXPECT_EQ(full && (e.board[q] & 1) == 0, e.sideSquares[0].has(q)) << q;
        EXPECT_EQ(full && (e.board[q] & 1) == 1, e.sideSquares[1].has(q)) << q;
    }
}

struct MoveCase {
    const char* name;
    const char* fen;
    int from, to;
};

class Incremental : public testing::TestWithParam<MoveCase> {};

TEST_P(Incremental, MakeFollowsTheBoardAndTakeBackRestoresIt) {
    XQAI e;
    loadEngine(e, GetParam().fen);
    const Snapshot before(e);
    const int p = e.ply;
    const int score = e.plyScore[p];
    const std::uint64_t key = e.plyKey[p];
    const int sumBefore = boardScore(e);
    const std::uint64_t keyBefore = boardKey(e);

    ASSERT_EQ(1, e.makeMove(static_cast<unsigned char>(GetParam().from),
                            static_cast<unsigned char>(GetParam().to), XQAI::kUpdateKey));
    EXPECT_EQ(boardScore(e) - sumBefore, e.plyScore[p + 1] - e.plyScore[p]);
    EXPECT_EQ(boardKey(e) ^ keyBefore, e.plyKey[p + 1] ^ e.plyKey[p]);
    expectOccupancyOfBoard(e);

    ASSERT_EQ(1, e.unmakeMove());
    before.expectSame(e);
    expectOccupancyOfBoard(e);
    EXPECT_EQ(score, e.plyScore[p]);
    EXPECT_EQ(key, e.plyKey[p]);

    // The taken-back move can be replayed, and its score and key still hold.
    const int scoreAfter = e.plyScore[p + 1];
    ASSERT_EQ(1, e.remakeMove());
    EXPECT_EQ(GetParam().from, e.history[p].from);
    expectOccupancyOfBoard(e);
    EXPECT_EQ(scoreAfter, e.plyScore[p + 1]);
    EXPECT_EQ(0, e.remakeMove());

    // The capture-only make agrees on the score, and both take-backs undo it.
    if (before.board[GetParam().to]) {
        e.unmakeMove();
        for (bool general : {true, false}) {
            e.makeCapture(GetParam().from, GetParam().to);
            EXPECT_EQ(boardScore(e) - sumBefore, e.plyScore[p + 1] - e.plyScore[p]);
            expectOccupancyOfBoard(e);
            if (general) {
                e.unmakeMove();
            } else {
                e.unmakeCapture();
            }
            before.expectSame(e);
            expectOccupancyOfBoard(e);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Moves, Incremental,
    testing::Values(MoveCase{"CannonQuiet", kStartFen, 19, 22},
                    MoveCase{"CannonCapture", kStartFen, 19, 82},
                    MoveCase{"BlackKnight",
                             "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR b", 82,
                             65},
                    MoveCase{"RookTakesRook", "4k4/9/9/9/9/r8/9/9/9/R3K4 w", 0, 36},
                    MoveCase{"KingTakesKing", "4k4/9/9/9/9/9/9/9/9/4K4 w", 4, 85}),
    [](const testing::TestParamInfo<MoveCase>& info) { return info.param.name; });

TEST(Incremental, TwoMoveOrdersGiveOneKeyAndScore) {
    const int orderA[4][2] = {{25, 22}, {82, 65}, {1, 20}, {88, 69}};
    const int orderB[4][2] = {{1, 20}, {88, 69}, {25, 22}, {82, 65}};
    XQAI a, b;
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(1, a.makeMove(orderA[i][0], orderA[i][1], XQAI::kGameMove));
        ASSERT_EQ(1, b.makeMove(orderB[i][0], orderB[i][1], XQAI::kGameMove));
    }
    EXPECT_EQ(a.plyKey[4], b.plyKey[4]);
    EXPECT_NE(a.plyKey[3], b.plyKey[3]);
    // a's score is compared after its line is taken back and made again.
    const int scoreB = b.plyScore[4];
    for (int i = 0; i < 4; ++i) a.unmakeMove();
    for (int i = 0; i < 4; ++i) a.makeMove(orderA[i][0], orderA[i][1], XQAI::kGameMove);
    EXPECT_EQ(scoreB, a.plyScore[4]);
    EXPECT_EQ(boardScore(a), a.plyScore[4]);
}

TEST(Incremental, PassCopiesScoreAndKey) {
    XQAI e;
    ASSERT_EQ(1, e.makeMove(19, 22, XQAI::kGameMove));
    const Snapshot before(e);
    ASSERT_EQ(1, e.passMove());
    EXPECT_EQ(2, e.ply);
    EXPECT_EQ(e.plyScore[1], e.plyScore[2]);
    EXPECT_EQ(e.plyKey[1], e.plyKey[2]);
    EXPECT_EQ(kNoSquare, e.history[1].from);
    ASSERT_EQ(1, e.unmakeMove());
    before.expectSame(e);
}

struct RefusalCase {
    const char* name;
    int from, to;
};

class Refused : public testing::TestWithParam<RefusalCase> {};

TEST_P(Refused, ValidatedMakeChangesNothing) {
    XQAI e;
    ASSERT_EQ(1, e.makeMove(19, 22, XQAI::kGameMove));
    ASSERT_EQ(1, e.makeMove(82, 65, XQAI::kGameMove));
    e.unmakeMove();  // leaves a replayable entry that a refusal must keep
    const Snapshot before(e);
    const std::uint64_t key = e.plyKey[2];
    const int score = e.plyScore[2];
    EXPECT_EQ(0, e.makeMove(GetParam().from, GetParam().to, XQAI::kGameMove));
    before.expectSame(e);
    EXPECT_EQ(2, e.historyLength);
    EXPECT_EQ(key, e.plyKey[2]);
    EXPECT_EQ(score, e.plyScore[2]);
}

INSTANTIATE_TEST_SUITE_P(
    Moves, Refused,
    testing::Values(RefusalCase{"OntoOwnPiece", 81, 82}, RefusalCase{"RedPieceOnBlacksTurn", 0, 9},
                    RefusalCase{"EmptySquare", 40, 49}, RefusalCase{"AgainstTheRules", 82, 71},
                    RefusalCase{"OffTheBoard", 200, 9}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

TEST(Incremental, MakeMoveAtAlwaysValidatesAndKeys) {
    XQAI e;
    EXPECT_EQ(1, e.makeMoveAt(0, 1, 2, 2, 0));
    EXPECT_EQ(1, e.history[0].from);
    EXPECT_EQ(20, e.history[0].to);
    EXPECT_EQ(boardKey(e), e.plyKey[1] ^ e.plyKey[0] ^ boardKey(XQAI{}));
    // A red rook on black's turn is refused even with flags 0.
    EXPECT_EQ(0, e.makeMoveAt(0, 0, 1, 0, 0));
    EXPECT_EQ(1, e.ply);
}

TEST(Incremental, NothingIsMadePastTheHistoryArray) {
    XQAI e;
    e.makeMove(19, 22, XQAI::kGameMove);
    while (e.passMove()) {
    }
    EXPECT_EQ(XQ::kHistoryCapacity, e.ply);
    const Snapshot before(e);
    EXPECT_EQ(0, e.makeMove(22, 82, XQAI::kUpdateKey));
    EXPECT_EQ(0, e.makeMove(22, 23, XQAI::kGameMove));
    EXPECT_EQ(0, e.passMove());
    before.expectSame(e);
    EXPECT_EQ(e.plyScore[1], e.plyScore[XQ::kHistoryCapacity]);
}

// The validated make decides with the engine's tables where they agree with
// the rules and asks the rules for pieces off the points a game gives them:
// every pair of squares gets the rules' verdict.
class ValidatedMake : public testing::TestWithParam<const char*> {};

TEST_P(ValidatedMake, AgreesWithTheRulesOnEverySquarePair) {
    XQAI e;
    loadEngine(e, GetParam());
    const int side = e.ply & 1;
    int allowed = 0;
    for (int from = 0; from < 90; ++from)
        for (int to = 0; to < 90; ++to) {
            const int m = e.board[from];
            const bool rules = m != 0 && (m & 1) == side &&
                               e.isLegalMove(from / 9, from % 9, to / 9, to % 9) == 1;
            ASSERT_EQ(rules, e.followsRules(from, to)) << from << " -> " << to;
            allowed += rules;
        }
    EXPECT_GT(allowed, 0);
    EXPECT_FALSE(e.followsRules(90, 0));
    EXPECT_FALSE(e.followsRules(0, 255));
}

INSTANTIATE_TEST_SUITE_P(
    Positions, ValidatedMake,
    testing::Values(kStartFen, "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR b",
                    // advisor off its palace, elephant across the river, king outside
                    "3k5/9/9/2B6/9/4K4/3A5/9/9/9 w", "9/9/9/3a5/4k4/9/2b6/9/9/5K3 b",
                    // kings on one row; a king in its palace facing one outside
                    "9/9/9/9/9/k3K4/9/9/9/9 w", "9/9/9/9/9/k3K4/9/9/9/9 b",
                    "9/9/9/9/4k4/9/9/9/9/4K4 w", "4k4/9/9/9/9/4K4/9/9/9/9 b",
                    // kings facing across the board, pieces between and not
                    "4k4/9/9/9/9/9/9/9/9/4K4 w", "3ak4/4a4/4b4/9/9/9/4P4/9/4A4/4K4 b"));

TEST(Evaluation, StartPositionIsBalanced) {
    XQAI e;
    EXPECT_EQ(0, e.plyScore[0]);
    EXPECT_EQ(0u, e.plyKey[0]);
    EXPECT_EQ(0, boardScore(e));
    EXPECT_EQ(0, staticValue(e));
}

TEST(Evaluation, BlackValuesMirrorRed) {
    XQAI e;
    for (int p = 2; p <= 32; p += 2)
        for (int q = 0; q < 90; ++q)
            ASSERT_EQ(-squareValue[p][q], squareValue[p + 1][89 - q]) << p << ' ' << q;
}

struct ValueCase {
    int code, square, expected;
};

TEST(Evaluation, FifthsOfTheTableFigures) {
    XQAI e;
    const ValueCase cases[] = {
        {30, 27, (90 - 20) / 5},  {24, 31, (90 + 60) / 5},       {16, 0, (2000 - 60) / 5},
        {2, 4, (50000 + 50) / 5}, {21, 64, -(960 + 0) / 5},      {12, 13, (880 - 100) / 5},
        {4, 13, (400 + 30) / 5},  {9, 89 - 18, -(400 - 20) / 5}, {28, 58, (90 + 420) / 5},
        {32, 61, (90 + 270) / 5},
    };
    for (const ValueCase& c : cases)
        EXPECT_EQ(c.expected, squareValue[c.code][c.square]) << c.code << '@' << c.square;
}

struct DeltaCase {
    const char* fen;
    int from, to, delta;
};

TEST(Evaluation, MoveChangesTheScoreByTheTableDifference) {
    const DeltaCase cases[] = {
        {kStartFen, 19, 22, (960 + 50) / 5 - (960 + 0) / 5},
        {"rnbakabnr/9/1c5c1/p1p1p1p1p/9/4P4/P1P3P1P/1C5C1/9/RNBAKABNR w", 40, 49, 98 - 32},
        // A capture also removes the victim's value.
        {"4k4/9/9/9/9/r8/9/9/9/R3K4 w", 0, 36, (2000 + 80) / 5 - (2000 - 60) / 5 + (2000 + 80) / 5},
    };
    for (const DeltaCase& c : cases) {
        XQAI e;
        loadEngine(e, c.fen);
        const int p = e.ply;
        ASSERT_EQ(1, e.makeMove(c.from, c.to, XQAI::kGameMove)) << c.fen;
        EXPECT_EQ(c.delta, e.plyScore[p + 1] - e.plyScore[p]) << c.fen;
    }
}

TEST(Evaluation, MissingKingDecides) {
    struct Case {
        int removed, plies, expected;
    };
    // Black to move at ply 13 without the red king: won for black.
    const Case cases[] = {
        {2, 13, 10000 - 13}, {2, 12, 12 - 10000}, {3, 13, 13 - 10000}, {3, 12, 10000 - 12}};
    for (const Case& c : cases) {
        XQAI e;
        for (int i = 0; i < c.plies; ++i) e.passMove();
        e.removePiece(c.removed);
        EXPECT_EQ(c.expected, staticValue(e)) << c.removed << ' ' << c.plies;
    }
}

// The key numbers are the C library's unseeded sequence (the same as seed 1),
// five draws per entry in table order, folded at shifts 0, 15, 30, 45, 60.
TEST(Zobrist, DrawnFromTheDefaultSequenceInTableOrder) {
    XQAI e;
    std::srand(1);
    for (int t = 0; t < 7; ++t)
        for (int s = 0; s < 2; ++s)
            for (int q = 0; q < 90; ++q) {
                std::uint64_t expected = 0;
                for (int k = 0; k < 5; ++k)
                    expected ^= static_cast<std::uint64_t>(std::rand()) << (15 * k);
                ASSERT_EQ(expected, zobrist[t][s][q]) << t << ' ' << s << ' ' << q;
            }
}

}  // namespace
