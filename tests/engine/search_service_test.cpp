// The search service over the classic searcher: every limit ends the
// search where it should, a stop is never lost, a legal move is always
// handed back, and the result of an infinite search or a ponder waits.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/classic_searcher.h"
#include "engine/driver.h"
#include "engine/search_service.h"
#include "engine/state.h"
#include "position/fen.h"
#include "position/legal.h"

namespace {

const char kMiddle[] = "3akab2/1c3r3/4b1n2/p2Cp4/2P3p1p/PR1N1n3/4c1P1P/2C6/8N/2BAKAB2 b - - 0 1";

struct Collected {
    std::vector<int> depths;  // of the iterations told
    std::vector<SearchOutcome> results;
};

class SearchServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        engineState.reset();
        ASSERT_TRUE(loadFen(game_, kMiddle));
    }

    // Starts a search that records what it tells into got_.
    void start(const SearchLimits& limits) {
        SearchService::Callbacks callbacks;
        callbacks.onIteration = [this](const SearchIteration& it) { got_.depths.push_back(it.depth); };
        callbacks.onResult = [this](const SearchOutcome& o) { got_.results.push_back(o); };
        service_.start(game_, limits, callbacks);
    }

    // Runs a search to its end; its one result.
    SearchOutcome searchToEnd(const SearchLimits& limits) {
        got_ = {};
        start(limits);
        service_.wait();
        EXPECT_EQ(got_.results.size(), 1u);
        return got_.results.empty() ? SearchOutcome{} : got_.results[0];
    }

    bool legal(MoveCode m) {
        MoveCode moves[kMaxLegalMoves];
        const int n = generateLegalMoves(game_, moves);
        for (int i = 0; i < n; ++i)
            if (moves[i] == m) return true;
        return false;
    }

    XQ game_;
    SearchService service_{std::make_unique<ClassicSearcher>()};
    Collected got_;
};

struct DepthCase {
    int depth;
    std::vector<int> told;  // the iterations told, in order
};

class DepthLimit : public SearchServiceTest, public ::testing::WithParamInterface<DepthCase> {};

TEST_P(DepthLimit, SearchesExactlyThatDepth) {
    SearchLimits limits;
    limits.depth = GetParam().depth;
    const SearchOutcome r = searchToEnd(limits);
    EXPECT_EQ(r.depth, GetParam().depth);
    EXPECT_EQ(got_.depths, GetParam().told);
    EXPECT_TRUE(legal(r.move));
    EXPECT_FALSE(r.book);
}

INSTANTIATE_TEST_SUITE_P(Table, DepthLimit,
                         ::testing::Values(DepthCase{1, {1}}, DepthCase{2, {2}}, DepthCase{3, {3}},
                                           DepthCase{4, {3, 4}}, DepthCase{6, {3, 4, 5, 6}}),
                         [](const ::testing::TestParamInfo<DepthCase>& info) {
                             return "depth" + std::to_string(info.param.depth);
                         });

TEST_F(SearchServiceTest, NodeLimitStopsWithinAFewThousandNodes) {
    for (std::uint64_t limit : {1000ULL, 20000ULL, 150000ULL}) {
        SearchLimits limits;
        limits.nodes = limit;
        const SearchOutcome r = searchToEnd(limits);
        EXPECT_GE(r.nodes, limit);
        EXPECT_LE(r.nodes, limit + 4096) << limit;
        EXPECT_TRUE(legal(r.move));
    }
}

TEST_F(SearchServiceTest, HardTimeEndsADeepSearch) {
    SearchLimits limits;
    limits.depth = 40;
    limits.softMs = 100;
    limits.hardMs = 200;
    const SearchOutcome r = searchToEnd(limits);
    EXPECT_LT(r.depth, 40);
    EXPECT_TRUE(legal(r.move));
}

TEST_F(SearchServiceTest, AStopRightAfterTheStartEndsItWithALegalMove) {
    SearchLimits limits;
    limits.infinite = true;
    start(limits);
    service_.stop();
    service_.wait();
    ASSERT_EQ(got_.results.size(), 1u);
    EXPECT_TRUE(legal(got_.results[0].move));
}

TEST_F(SearchServiceTest, AStopBeforeTheStartDoesNotEndTheNextSearch) {
    service_.stop();
    SearchLimits limits;
    limits.depth = 5;
    const SearchOutcome r = searchToEnd(limits);
    EXPECT_EQ(r.depth, 5);
}

TEST_F(SearchServiceTest, AnInfiniteSearchKeepsItsResultUntilStop) {
    SearchLimits limits;
    limits.infinite = true;
    limits.depth = 3;  // ends at once, but its result waits
    start(limits);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(service_.busy());
    EXPECT_TRUE(got_.results.empty());
    service_.stop();
    service_.wait();
    EXPECT_EQ(got_.results.size(), 1u);
}

TEST_F(SearchServiceTest, APonderWaitsForPonderhitAndThenKeepsItsTime) {
    SearchLimits limits;
    limits.ponder = true;
    limits.softMs = 0;  // would end it at once without the ponder
    limits.hardMs = 0;
    start(limits);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(service_.pondering());
    EXPECT_TRUE(got_.results.empty());
    service_.ponderhit(50, 100);
    service_.wait();
    ASSERT_EQ(got_.results.size(), 1u);
    EXPECT_TRUE(legal(got_.results[0].move));
}

TEST_F(SearchServiceTest, SearchMovesAndBannedMovesHoldAtTheRoot) {
    MoveCode moves[kMaxLegalMoves];
    const int n = generateLegalMoves(game_, moves);
    ASSERT_GT(n, 3);
    SearchLimits limits;
    limits.depth = 4;
    limits.searchMoves = {moves[n - 1], moves[n - 2]};
    limits.bannedMoves = {moves[n - 1]};
    const SearchOutcome r = searchToEnd(limits);
    EXPECT_EQ(r.move, moves[n - 2]);
}

TEST_F(SearchServiceTest, NoMoveWhenMated) {
    // Black's king is taken next move whatever black does.
    ASSERT_TRUE(loadFen(game_, "3k5/3RR4/9/9/9/9/9/9/9/4K4 b - - 0 1"));
    SearchLimits limits;
    limits.depth = 3;
    const SearchOutcome r = searchToEnd(limits);
    EXPECT_EQ(r.move, 0);
}

TEST_F(SearchServiceTest, MateScoresCountFromTheSearchedPosition) {
    // Red mates in one with the rook; the game is far from its start.
    ASSERT_TRUE(loadFen(game_, "3k5/9/4R4/9/9/9/9/9/9/4K4 w - - 0 40"));
    SearchLimits limits;
    limits.depth = 5;
    const SearchOutcome r = searchToEnd(limits);
    EXPECT_EQ(mateMoves(r.score), 1) << r.score;
}

TEST(MateMoves, CountsTheWinnersMoves) {
    EXPECT_EQ(mateMoves(kMateValue - 3), 1);
    EXPECT_EQ(mateMoves(kMateValue - 5), 2);
    EXPECT_EQ(mateMoves(-(kMateValue - 4)), -1);
    EXPECT_EQ(mateMoves(-(kMateValue - 6)), -2);
    EXPECT_EQ(mateMoves(300), 0);
}

}  // namespace
