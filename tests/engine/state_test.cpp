// The engine's process-wide state and its book hook: reset() brings back
// what a fresh program has, and think reads the book it is given and no
// other.
#include "engine/state.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/driver.h"
#include "engine/ttable.h"
#include "engine_fixture.h"
#include "tests/support/temp_work_dir.h"

namespace {

const char* const kMiddleGame =
    "3ak1br1/4a4/1cn1b4/p1N1p3p/6pn1/2P6/P3P1C1P/4C1Nc1/3R5/2BAKAB2 w - - 0 1";

// A book in memory: one position after a root move carries the counters
// given, every other position none.  Counts what the engine asked.
class FakeBook : public Book {
public:
    bool open() override {
        ++opens;
        return openable;
    }
    void probe(const XQ& position, BookStats& stats) override {
        ++probes;
        stats = BookStats{};
        if (position.ply > 0 && moveCode(position.history[position.ply - 1]) == marked)
            stats = markedStats;
    }
    void close() override { ++closes; }

    bool openable = true;
    MoveCode marked = 0;
    BookStats markedStats;
    int opens = 0, probes = 0, closes = 0;
};

class Hooks : public ::testing::Test {
protected:
    void SetUp() override { engineState.reset(); }
    void TearDown() override { engineState.reset(); }
    TempWorkDir scratch{"state"};
};

TEST_F(Hooks, ResetBringsBackTheStateOfAFreshProgram) {
    EngineState& s = engineState;
    s.firstDepth = 9;
    s.depthStep = 3;
    s.puzzleMode = 1;
    s.deadline = 77;
    s.nextIterationEnd = 78;
    s.expectedLine[0] = mv(1, 20);
    s.searchNodeCount = 5;
    s.rootMoveCount = 3;
    FakeBook book;
    s.setBook(&book);
    int messages = 0;
    s.setOnMessage([&](const char*) { ++messages; });
    mainTable[12].keyLow = 99;
    mainTable[12].move = mv(1, 20);
    spillTable[7].side = 0;

    s.reset();
    EXPECT_EQ(EngineState::kDefaultFirstDepth, s.firstDepth);
    EXPECT_EQ(EngineState::kDefaultDepthStep, s.depthStep);
    EXPECT_EQ(0, s.puzzleMode);
    EXPECT_EQ(0, s.deadline.load());
    EXPECT_EQ(0, s.nextIterationEnd.load());
    EXPECT_EQ(0, s.expectedLine[0]);
    EXPECT_EQ(0u, s.searchNodeCount);
    EXPECT_EQ(0, s.rootMoveCount);
    EXPECT_EQ(nullptr, s.book());
    s.message("nobody listens\n");
    EXPECT_EQ(0, messages);
    EXPECT_EQ(0u, mainTable[12].keyLow);
    EXPECT_EQ(0, mainTable[12].move);
    EXPECT_EQ(kEmptySide, mainTable[12].side);
    EXPECT_EQ(kEmptySide, spillTable[7].side);
    EXPECT_EQ(kInfinity, spillTable[7].upper);
}

TEST_F(Hooks, ThinkPlaysAHandSetWinningMoveOfTheBookItWasGiven) {
    XQAI e;
    loadEngine(e, kMiddleGame);
    fillRootMoves(e);
    ASSERT_GT(engineState.rootMoveCount, 5);
    FakeBook book;
    book.marked = engineState.rootMoves[5].move;
    book.markedStats = BookStats{0, 4, -1, 3};  // the mover wins: a verdict by hand
    engineState.setBook(&book);
    engineState.searchNodeCount = 0;

    EXPECT_EQ(1, think(e, 5, 0));
    ASSERT_EQ(1, e.ply);
    EXPECT_EQ(book.marked, moveCode(e.history[0]));
    EXPECT_EQ(0u, engineState.searchNodeCount) << "a book move is not searched";
    EXPECT_EQ(1, book.opens);
    EXPECT_EQ(1, book.closes);
    EXPECT_EQ(engineState.rootMoveCount, book.probes) << "one probe per root move";
    EXPECT_NE(0, access("open.hash", F_OK)) << "no file of the learning base appears";
}

TEST_F(Hooks, ABookThatCannotOpenIsNeitherProbedNorClosed) {
    XQAI e;
    loadEngine(e, kMiddleGame);
    FakeBook book;
    book.openable = false;
    engineState.setBook(&book);
    think(e, 5, 0);
    EXPECT_EQ(1, e.ply) << "the search plays instead";
    EXPECT_EQ(1, book.opens);
    EXPECT_EQ(0, book.probes);
    EXPECT_EQ(0, book.closes);
}

}  // namespace
