// The search driver: when think stops deepening, what it leaves behind, the
// book's candidates and weights over a learning base built in a scratch
// directory, hand-set losing moves, the game bring-in and the engine's perft.
#include "engine/driver.h"
#include "tests/support/temp_work_dir.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/search.h"
#include "position/fen.h"
#include "position/legal.h"
#include "records/learning_base.h"
#include "records/learning_book.h"

namespace {

// A lone knight against a pawn: small trees, so deep iterations stay cheap.
const char* const kSmallEndgame = "3k5/9/9/9/2n6/9/4P4/9/4A4/3AK4 b - - 0 1";
// Rook against king and advisor: a mate is found at depth 5.
const char* const kRookMates = "3k5/4a4/9/9/9/9/9/9/9/4K1R2 w - - 0 1";
// A middle game without symmetry, so no two root moves reach mirror positions
// (which the learning base files under one key).
const char* const kMiddleGame =
    "3ak1br1/4a4/1cn1b4/p1N1p3p/6pn1/2P6/P3P1C1P/4C1Nc1/3R5/2BAKAB2 w - - 0 1";

void setUp(XQAI& e, const char* fen) {
    XQ game;
    ASSERT_TRUE(loadFen(game, fen));
    ASSERT_TRUE(loadGameIntoEngine(e, game));
}

// Every engine test starts without book files in reach and with the
// default settings.
class Driver : public ::testing::Test {
protected:
    void SetUp() override {
        engineState.setBook(&book);
        engineState.firstDepth = 5;
        engineState.depthStep = 1;
        engineState.deadline = 0;
        engineState.puzzleMode = 0;
    }
    void TearDown() override {
        engineState.setBook(nullptr);
        engineState.depthStep = 1;
        engineState.deadline = 0;
    }

    // Writes counters for the position after move m of e's position.
    void storeAfter(XQAI& e, MoveCode m, int wins, int losses, int draws) {
        XQ after;
        after.copyFrom(e);
        ASSERT_TRUE(after.makeMove(moveFrom(m), moveTo(m), XQ::kValidate));
        LearningBase base;
        ASSERT_EQ(base.open("open"), 1);
        LearningStats s;
        s.wins = wins;
        s.losses = losses;
        s.draws = draws;
        ASSERT_EQ(base.store(after, s), 1);
        base.close();
    }

    // The root list as prepareRoot builds it with no book records.
    std::vector<MoveCode> rootList(XQAI& e) {
        BookCandidate unused[kMaxMoves];
        EXPECT_EQ(collectBookCandidates(e, unused), 0);
        std::vector<MoveCode> moves;
        for (int i = 0; i < engineState.rootMoveCount; ++i)
            moves.push_back(engineState.rootMoves[i].move);
        return moves;
    }

    TempWorkDir scratch{"driver"};
    LearningBook book;
};

// The moves of the expected line, played one after the other from the position
// after the engine's move, are all legal, and the line ends with 0.
void expectPlayableLine(const XQAI& e) {
    XQ line;
    line.copyFrom(e);
    int n = 0;
    while (n < 8 && engineState.expectedLine[n] != 0) {
        EXPECT_TRUE(line.makeMove(moveFrom(engineState.expectedLine[n]),
                                  moveTo(engineState.expectedLine[n]), XQ::kValidate))
            << "entry " << n;
        EXPECT_FALSE(kingCapturable(line, 1 - (line.ply & 1)))
            << "entry " << n << " gives the king away";
        ++n;
    }
    EXPECT_LE(n, 7);
}

struct StopCase {
    const char* name;
    const char* fen;
    int minDepth;
    int timeLimit;
    int step;
    bool deadlineNow;
    int lastDepth;  // depth of the last root search started
};

class ThinkStops : public Driver, public ::testing::WithParamInterface<StopCase> {};

TEST_P(ThinkStops, AfterTheRightIteration) {
    const StopCase& c = GetParam();
    XQAI e;
    setUp(e, c.fen);
    const int startPly = e.ply;
    engineState.depthStep = c.step;
    if (c.deadlineNow) engineState.deadline = static_cast<int>(std::time(nullptr));
    const int score = think(e, c.minDepth, c.timeLimit);
    EXPECT_EQ(e.rootDepth.load(), c.lastDepth);
    EXPECT_EQ(e.ply, startPly + 1) << "a searched move is made";
    EXPECT_GE(score, -10000);
    EXPECT_LE(score, 10000);
    EXPECT_EQ(e.stopFlag.load(), 1);
    EXPECT_EQ(engineState.deadline.load(), 0) << "think clears the deadline";
    EXPECT_NE(engineState.nextIterationEnd.load(), 0);
    expectPlayableLine(e);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ThinkStops,
    ::testing::Values(
        // Depths 3, 4 and the first aspiration iteration always run.
        StopCase{"BelowFirstDepth", kSmallEndgame, 3, 0, 1, false, 5},
        StopCase{"MinDepthCompleted", kSmallEndgame, 7, 0, 1, false, 7},
        // The deadline has passed already but only ends deepening once
        // minDepth is done; the iteration in progress is not cut.
        StopCase{"DeadlineWaitsForMinDepth", kSmallEndgame, 8, 9999, 1, true, 8},
        // Stopping needs the next depth to lie beyond minDepth.
        StopCase{"StepOfTwo", kSmallEndgame, 6, 0, 2, false, 5},
        StopCase{"StepOfTwoReachesPast", kSmallEndgame, 7, 0, 2, false, 7},
        // A mate score ends deepening at once, whatever minDepth says.
        StopCase{"MateEndsDeepening", kRookMates, 9, 9999, 1, true, 5}),
    [](const ::testing::TestParamInfo<StopCase>& info) { return std::string(info.param.name); });

TEST_F(Driver, StopFromAnotherThreadPlaysTheBestMoveSoFar) {
    XQAI e;
    setUp(e, kStartFen);
    std::atomic<bool> done{false};
    // Waits until a deep iteration has begun, then asks the search to stop;
    // with 9999 seconds think would otherwise go on for hours.
    std::thread stopper([&] {
        while (!done.load() && e.rootDepth.load() < 7) std::this_thread::yield();
        e.stopFlag = 1;
    });
    const int score = think(e, 5, 9999);
    done = true;
    stopper.join();
    EXPECT_EQ(e.ply, 1);
    EXPECT_GE(e.rootDepth.load(), 7);
    EXPECT_GE(score, -10000);
    EXPECT_LE(score, 10000);
    XQ board;
    EXPECT_TRUE(board.makeMove(e.history[0].from, e.history[0].to, XQ::kValidate));
    expectPlayableLine(e);
}

struct WeightCase {
    int wins, losses, draws;  // as stored: seen from the side to move after the move
    int weight;               // 0: not a candidate
};

class BookWeights : public Driver, public ::testing::WithParamInterface<WeightCase> {};

TEST_P(BookWeights, OfOneRecordedMove) {
    const WeightCase& c = GetParam();
    XQAI e;
    setUp(e, kMiddleGame);
    const std::vector<MoveCode> moves = rootList(e);
    ASSERT_GT(moves.size(), 3u);
    const MoveCode m = moves[3];
    storeAfter(e, m, c.wins, c.losses, c.draws);

    BookCandidate found[kMaxMoves];
    const int n = collectBookCandidates(e, found);
    if (c.weight == 0) {
        EXPECT_EQ(n, 0);
    } else {
        ASSERT_EQ(n, 1);
        EXPECT_EQ(found[0].move, m);
        EXPECT_EQ(found[0].weight, c.weight);
    }
    EXPECT_EQ(engineState.rootMoveCount, static_cast<int>(moves.size()))
        << "a statistical record removes nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BookWeights,
    ::testing::Values(WeightCase{3, 2, 0, 14},   // 2*2+0 = 4 >= 0.8*5 = 4.0: (5*4)/5 + 2*5
                      WeightCase{2, 2, 0, 0},    // 4 games are not enough
                      WeightCase{0, 4, 0, 0},    // nor are 4 wins
                      WeightCase{4, 2, 0, 0},    // 4 < 0.8*6
                      WeightCase{0, 5, 0, 20},   // (5*10)/5 + 10
                      WeightCase{1, 3, 2, 18},   // 8 >= 4.8: 40/6 = 6, + 12
                      WeightCase{2, 1, 3, 16},   // draws count once: 5 >= 4.8, 25/6 = 4, + 12
                      WeightCase{6, 4, 0, 24},   // 8 >= 0.8*10 exactly
                      WeightCase{6, 3, 1, 0},    // 7 < 8
                      WeightCase{0, 0, -1, 0}),  // a hand-set record with no counts
    [](const ::testing::TestParamInfo<WeightCase>& info) {
        const WeightCase& c = info.param;
        return "W" + std::to_string(c.wins) + "L" + std::to_string(c.losses) + "D" +
               (c.draws < 0 ? std::string("hand") : std::to_string(c.draws));
    });

// Counters at the 32-bit limit: the weight is formed in 64 bits and stops
// at the limit too.
INSTANTIATE_TEST_SUITE_P(AtTheLimit, BookWeights,
                         ::testing::Values(WeightCase{0, INT32_MAX, 0, INT32_MAX},
                                           WeightCase{INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX}));

TEST_F(Driver, HandSetWinningMovesOutweighStatistics) {
    XQAI e;
    setUp(e, kMiddleGame);
    const std::vector<MoveCode> moves = rootList(e);
    ASSERT_GT(moves.size(), 12u);
    storeAfter(e, moves[1], 0, 9, 0);    // statistical, found before
    storeAfter(e, moves[5], 0, 7, -1);   // hand-set winning
    storeAfter(e, moves[8], 0, 50, 0);   // statistical, found after
    storeAfter(e, moves[12], 0, 3, -1);  // hand-set winning

    BookCandidate found[kMaxMoves];
    ASSERT_EQ(collectBookCandidates(e, found), 2);
    EXPECT_EQ(found[0].move, moves[5]);
    EXPECT_EQ(found[0].weight, 7);
    EXPECT_EQ(found[1].move, moves[12]);
    EXPECT_EQ(found[1].weight, 3);
}

TEST_F(Driver, BookMoveEndsThinkWithoutSearch) {
    XQAI e;
    setUp(e, kMiddleGame);
    const std::vector<MoveCode> moves = rootList(e);
    storeAfter(e, moves[7], 0, 2, -1);
    for (int i = 0; i < 8; ++i) engineState.expectedLine[i] = static_cast<MoveCode>(100 + i);
    const int laterDeadline = static_cast<int>(std::time(nullptr)) + 1000;
    engineState.deadline = laterDeadline;
    engineState.searchNodeCount = 0;

    EXPECT_EQ(think(e, 6, 0), 1);
    EXPECT_EQ(e.ply, 1);
    EXPECT_EQ(moveCode(e.history[0]), moves[7]);
    EXPECT_EQ(engineState.searchNodeCount, 0u);
    EXPECT_EQ(e.stopFlag.load(), 0);
    EXPECT_EQ(engineState.deadline.load(), laterDeadline);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(engineState.expectedLine[i], 100 + i);
}

TEST_F(Driver, HandSetLosingMovesAreNeverSearched) {
    XQAI e;
    setUp(e, kMiddleGame);
    const std::vector<MoveCode> moves = rootList(e);
    // Keep one quiet move: the last of the list.
    const MoveCode kept = moves.back();
    for (MoveCode m : moves)
        if (m != kept) storeAfter(e, m, 1000, 0, -1);

    BookCandidate found[kMaxMoves];
    EXPECT_EQ(collectBookCandidates(e, found), 0);
    ASSERT_EQ(engineState.rootMoveCount, 1);
    EXPECT_EQ(engineState.rootMoves[0].move, kept);

    const int score = think(e, 5, 0);
    EXPECT_NE(score, 1);
    ASSERT_EQ(e.ply, 1);
    EXPECT_EQ(moveCode(e.history[0]), kept);
}

int messagesSeen = 0;
void countMessage(const char*) { ++messagesSeen; }

TEST_F(Driver, NoMoveLeftMakesNoMoveAndPrintsNothing) {
    XQAI e;
    setUp(e, kMiddleGame);
    for (MoveCode m : rootList(e)) storeAfter(e, m, 1000, 0, -1);
    messagesSeen = 0;
    engineState.setOnMessage(countMessage);
    const int score = think(e, 5, 0);
    engineState.setOnMessage(nullptr);
    EXPECT_EQ(engineState.rootMoveCount, 0);
    EXPECT_EQ(e.ply, 0);
    EXPECT_LT(score, -10000);
    EXPECT_EQ(messagesSeen, 0);
    EXPECT_EQ(e.stopFlag.load(), 1);
}

// Every pseudo-legal move gives the king away: the search still scores one
// best, but the side has no legal move and the engine must not make one.
TEST_F(Driver, MatedOrStalematedSideMakesNoMove) {
    for (const char* fen : {"3k5/R8/9/9/9/9/9/9/9/3RK4 b - - 0 1",    // mated
                            "3k5/R8/9/9/9/9/9/9/9/4K4 b - - 0 1"}) {  // stalemated
        XQAI e;
        setUp(e, fen);
        MoveCode legal[kMaxMoves];
        e.rebuildOccupied();
        ASSERT_EQ(engineLegalMoves(e, legal), 0) << fen;
        const int startPly = e.ply;
        const int score = think(e, 5, 0);
        EXPECT_EQ(e.ply, startPly) << fen;
        EXPECT_LT(score, -kDecisive) << fen;
        EXPECT_EQ(e.stopFlag.load(), 1);
    }
}

// After a mating move the opponent has no reply to expect.
TEST_F(Driver, NoReplyIsExpectedAfterMate) {
    XQAI e;
    setUp(e, "3k5/R8/9/9/9/9/9/9/9/2R1K4 w - - 0 1");
    const int score = think(e, 5, 0);
    EXPECT_GT(score, kDecisive);
    ASSERT_EQ(e.ply, 1);
    e.rebuildOccupied();
    MoveCode replies[kMaxMoves];
    EXPECT_EQ(engineLegalMoves(e, replies), 0) << "the move played mates";
    EXPECT_EQ(engineState.expectedLine[0], 0);
}

TEST_F(Driver, WithoutBookNoFileIsTouched) {
    XQAI e;
    setUp(e, kSmallEndgame);
    engineState.setBook(nullptr);
    think(e, 5, 0);
    EXPECT_NE(access("open.hash", F_OK), 0);
    engineState.setBook(&book);
    think(e, 5, 0);
    EXPECT_EQ(access("open.hash", F_OK), 0) << "the book creates the base where it is missing";
}

TEST(GameBringIn, PassesReplayAsPassesAndRefusedMovesStop) {
    XQ game;
    ASSERT_TRUE(loadFen(game, "4k4/9/9/9/9/9/9/9/4A4/3K5 b - - 0 1"));
    ASSERT_TRUE(game.makeMove(85, 86, XQ::kValidate));  // black king e9-f9
    XQAI e;
    ASSERT_TRUE(loadGameIntoEngine(e, game));
    EXPECT_EQ(e.ply, 2);
    EXPECT_EQ(e.history[0].from, kNoSquare);
    EXPECT_EQ(e.board[86], 3);
    EXPECT_EQ(e.plyKey[1], e.plyKey[0]) << "a pass changes no key";
    EXPECT_NE(e.plyKey[2], e.plyKey[1]);

    game.history[1].to = 60;  // not a king move any more
    EXPECT_FALSE(loadGameIntoEngine(e, game));
}

struct PerftCase {
    const char* fen;
    int depth;
    std::uint64_t nodes;  // 0: whatever the rules core counts
};

class EnginePerft : public ::testing::TestWithParam<PerftCase> {};

TEST_P(EnginePerft, AgreesWithTheRules) {
    const PerftCase& c = GetParam();
    XQ game;
    ASSERT_TRUE(loadFen(game, c.fen));
    XQAI e;
    ASSERT_TRUE(loadGameIntoEngine(e, game));
    e.rebuildOccupied();
    const std::uint64_t expected = c.nodes != 0 ? c.nodes : perft(game, c.depth);
    EXPECT_EQ(enginePerft(e, c.depth), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Positions, EnginePerft,
    ::testing::Values(PerftCase{kStartFen, 1, 44}, PerftCase{kStartFen, 2, 1920},
                      PerftCase{kStartFen, 3, 79666}, PerftCase{kMiddleGame, 3, 0},
                      PerftCase{kSmallEndgame, 4, 0},
                      // in check, with few answers
                      PerftCase{"4kab2/4a4/9/3P5/p3C1b2/4p3p/5c3/4B2n1/3KA4/2cA5 b - - 0 1", 3, 0},
                      // kings on one file: the piece between them is pinned
                      PerftCase{"3aka3/9/9/9/9/4p4/9/9/9/R2AK4 b - - 0 1", 4, 0},
                      PerftCase{"3akab2/9/9/9/9/9/4N4/9/9/2B1K4 w - - 0 1", 4, 0}));

}  // namespace
