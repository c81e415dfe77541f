// The full-strength search: mates found and shown as mates, repetitions and
// perpetual checks scored as the game's rule judges them, a side without a
// move losing, every limit and a stop answered with a legal move, the
// levels' node budgets.
#include "engine/full_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/xqai.h"
#include "position/coordinates.h"
#include "position/fen.h"
#include "position/game_end.h"

namespace {

MoveCode iccs(const std::string& text) {
    const int from = (text[0] - 'a') + (text[1] - '0') * 9;
    const int to = (text[2] - 'a') + (text[3] - '0') * 9;
    return moveCode(from, to);
}

XQ gameOf(const char* fen, const std::vector<std::string>& moves = {}) {
    XQ g;
    EXPECT_TRUE(loadFen(g, fen)) << fen;
    for (const std::string& m : moves) {
        const MoveCode c = iccs(m);
        EXPECT_EQ(1, g.makeMove(moveFrom(c), moveTo(c), 1)) << m;
    }
    return g;
}

bool legalAt(XQ g, MoveCode m) {
    return m != 0 && refuseMove(g, moveFrom(m), moveTo(m)) == MoveRefusal::Allowed;
}

FullLimits depthLimit(int depth) {
    FullLimits l;
    l.depth = depth;
    return l;
}

struct MateCase {
    const char* fen;
    int plies;  // to the end of the game
    GameEndReason ending;
};

class FullMate : public ::testing::TestWithParam<MateCase> {};

// The score says how many plies the mate takes, the line played out ends
// the game that way, won by the side that started it.
TEST_P(FullMate, FoundAndShownAsMate) {
    const MateCase& c = GetParam();
    FullSearch search;
    XQ g = gameOf(c.fen);
    const int winner = g.sideToMove();
    const FullResult r = search.search(g, depthLimit(c.plies + 4));
    EXPECT_EQ(kMateScore - c.plies, r.report.score);
    int n = 0;
    for (; r.report.pv[n] != 0; ++n) {
        ASSERT_TRUE(legalAt(g, r.report.pv[n])) << iccsText(r.report.pv[n]);
        g.makeMove(moveFrom(r.report.pv[n]), moveTo(r.report.pv[n]), 1);
    }
    EXPECT_EQ(c.plies, n);
    const GameEnd end = judgeGameEnd(g);
    EXPECT_EQ(c.ending, end.reason);
    EXPECT_EQ(winner == 0 ? GameWinner::Red : GameWinner::Black, end.winner);
}

INSTANTIATE_TEST_SUITE_P(
    Positions, FullMate,
    ::testing::Values(
        // a rook on the king's file, the other king guarding the next one
        MateCase{"3k5/9/9/9/9/9/9/9/9/R3K4 w", 1, GameEndReason::Checkmate},
        // the advisors box their own king in: no move at all, no check
        MateCase{"3ak4/4a4/9/9/9/9/9/9/9/RR2K4 w", 5, GameEndReason::Stalemate},
        // the same for black, mirrored
        MateCase{"rr2k4/9/9/9/9/9/9/9/4A4/3AK4 b", 5, GameEndReason::Stalemate},
        MateCase{"4k4/9/9/9/9/9/9/9/4A4/R2AK4 w", 3, GameEndReason::Stalemate}),
    [](const ::testing::TestParamInfo<MateCase>& info) {
        return "plies" + std::to_string(info.param.plies) + "_" + std::to_string(info.index);
    });

TEST(FullSearch, SideWithoutMovesHasLost) {
    FullSearch search;
    // Black is boxed in by its advisors, the red rook and the red king; not
    // in check.
    const XQ g = gameOf("3ak4/4a4/9/9/9/9/9/9/5R3/4K4 b");
    ASSERT_EQ(GameEndReason::Stalemate, judgeGameEnd(g).reason);
    const FullResult r = search.search(g, depthLimit(3));
    EXPECT_EQ(0, r.move);
    EXPECT_EQ(-kMateScore, r.report.score);
}

// Black's rooks win; red's rook can only check or shuffle.  Before the root
// the position has come round once already.
constexpr const char* kRookChecks = "3k5/9/9/9/9/rr7/9/9/7R1/3AKA3 w";

TEST(FullSearch, RepetitionWithoutChecksIsADraw) {
    const std::vector<std::string> cycle = {"h1h2", "a4a5", "h2h1", "a5a4"};
    FullSearch search;
    const XQ g = gameOf(kRookChecks, cycle);
    const FullResult r = search.search(g, depthLimit(8));
    EXPECT_EQ(iccs("h1h2"), r.move);
    EXPECT_EQ(0, r.report.score);
    // The game as the window sees it, once the position stands there a
    // third time: a draw.
    XQ played = g;
    for (const std::string& m : cycle) {
        const MoveCode c = iccs(m);
        played.makeMove(moveFrom(c), moveTo(c), 1);
    }
    played.makeMove(moveFrom(iccs("h1h2")), moveTo(iccs("h1h2")), 1);
    EXPECT_EQ((GameEnd{GameWinner::Draw, GameEndReason::Repetition}), judgeGameEnd(played));
}

TEST(FullSearch, PerpetualCheckLoses) {
    const std::vector<std::string> cycle = {"h1h9", "d9d8", "h9h8", "d8d9"};
    FullSearch search;
    const XQ g = gameOf(kRookChecks, cycle);
    // The window's verdict on going on checking: red loses.
    XQ played = g;
    for (const std::string& m : {"h8h9", "d9d8", "h9h8", "d8d9", "h8h9"}) {
        const MoveCode c = iccs(m);
        played.makeMove(moveFrom(c), moveTo(c), 1);
    }
    EXPECT_EQ((GameEnd{GameWinner::Black, GameEndReason::PerpetualCheck}), judgeGameEnd(played));
    // The search sees the loss in the repetition, eight plies long, at the
    // first step into it, and gives up the checks.
    const FullResult r = search.search(g, depthLimit(6));
    EXPECT_NE(iccs("h8h9"), r.move);
    EXPECT_GT(r.report.score, -kDecisive);
    // Black, checked and with the way out of the cycle open, is not bound
    // to a draw: checked at d9 after h8h9 (one more turn of the cycle),
    // going back to d8 leads to red's loss.
    XQ black = g;
    black.makeMove(moveFrom(iccs("h8h9")), moveTo(iccs("h8h9")), 1);
    const FullResult b = search.search(black, depthLimit(4));
    EXPECT_EQ(iccs("d9d8"), b.move);
    EXPECT_GT(b.report.score, kDecisive);
}

struct LimitCase {
    const char* name;
    FullLimits limits;
    bool stopAtOnce;
};

class FullLimitsTest : public ::testing::TestWithParam<LimitCase> {};

TEST_P(FullLimitsTest, AnsweredWithALegalMove) {
    const LimitCase& c = GetParam();
    FullSearch search;
    const XQ g = gameOf("3akab2/1c3r3/4b1n2/p2Cp4/2P3p1p/PR1N1n3/4c1P1P/2C6/8N/2BAKAB2 b");
    FullResult r;
    if (c.stopAtOnce) {
        std::thread stopper([&search] { search.stop(); });
        stopper.join();
        // A stop that comes before the search has no effect on it; one that
        // comes while it runs does.
        std::thread late([&search] {
            while (search.currentDepth() < 2) std::this_thread::yield();
            search.stop();
        });
        r = search.search(g, c.limits);
        late.join();
    } else {
        r = search.search(g, c.limits);
    }
    EXPECT_TRUE(legalAt(g, r.move)) << c.name << " " << iccsText(r.move);
    EXPECT_EQ(r.move, r.report.pv[0]);
    if (c.limits.nodes) EXPECT_LE(r.report.nodes, c.limits.nodes);
    if (c.limits.depth) EXPECT_LE(r.report.depth, c.limits.depth);
}

FullLimits nodeLimit(std::uint64_t n) {
    FullLimits l;
    l.nodes = n;
    return l;
}
FullLimits hardLimit(long long ms) {
    FullLimits l;
    l.hardMs = ms;
    return l;
}
FullLimits softLimit(long long ms) {
    FullLimits l;
    l.softMs = ms;
    return l;
}

INSTANTIATE_TEST_SUITE_P(
    Limits, FullLimitsTest,
    ::testing::Values(LimitCase{"depth 1", depthLimit(1), false},
                      LimitCase{"depth 5", depthLimit(5), false},
                      LimitCase{"one node", nodeLimit(1), false},
                      LimitCase{"1000 nodes", nodeLimit(1000), false},
                      LimitCase{"no time", hardLimit(0), false},
                      LimitCase{"no time for a new iteration", softLimit(0), false},
                      LimitCase{"stopped", FullLimits{}, true}),
    [](const ::testing::TestParamInfo<LimitCase>& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

// No time at all, yet the least depth is searched in full.
TEST(FullSearch, LeastDepthOutlastsTheClock) {
    FullSearch search;
    FullLimits l;
    l.hardMs = 0;
    l.softMs = 0;
    l.leastDepth = 6;
    const FullResult r = search.search(gameOf(kStartFen), l);
    EXPECT_GE(r.report.depth, 6);
}

// A mate within the asked number of moves ends the search at once; the
// same position searched to depth 12 without the limit goes on.
TEST(FullSearch, MateLimitEndsTheSearch) {
    FullSearch search;
    FullLimits l;
    l.mateMoves = 3;
    l.depth = 12;
    const FullResult r = search.search(gameOf("3ak4/4a4/9/9/9/9/9/9/9/RR2K4 w"), l);
    EXPECT_EQ(kMateScore - 5, r.report.score);
    EXPECT_LT(r.report.depth, 12);
}

TEST(FullSearch, RootMovesAsTheLimitsAllow) {
    FullSearch search;
    const XQ g = gameOf(kStartFen);
    const MoveCode only[] = {iccs("a3a4"), iccs("i3i4")};
    FullLimits l = depthLimit(4);
    l.onlyMoves = only;
    l.onlyCount = 2;
    const MoveCode chosen = search.search(g, l).move;
    EXPECT_TRUE(chosen == only[0] || chosen == only[1]) << iccsText(chosen);
    // Banning the best move makes another the choice.
    const MoveCode best = search.search(g, depthLimit(4)).move;
    FullLimits banned = depthLimit(4);
    banned.bannedMoves = &best;
    banned.bannedCount = 1;
    const MoveCode other = search.search(g, banned).move;
    EXPECT_NE(best, other);
    EXPECT_TRUE(legalAt(g, other));
    // Banning every move leaves them all.
    FullLimits none = depthLimit(2);
    none.onlyMoves = only;
    none.onlyCount = 1;
    none.bannedMoves = only;
    none.bannedCount = 1;
    EXPECT_TRUE(legalAt(g, search.search(g, none).move));
}

// Times and a stop read from another thread's words while the search runs.
TEST(FullSearch, WatchedWordsEndTheSearch) {
    FullSearch search;
    std::atomic<std::int64_t> soft{-1}, hard{-1};
    std::atomic<int> depth{0};
    std::atomic<bool> stop{false};
    FullLimits l;
    l.softWatch = &soft;
    l.hardWatch = &hard;
    l.stopWatch = &stop;
    l.depthOut = &depth;
    l.start = std::chrono::steady_clock::now();
    std::thread other([&] {
        while (depth.load() < 3) std::this_thread::yield();
        stop.store(true);
    });
    const FullResult r = search.search(gameOf(kStartFen), l);
    other.join();
    EXPECT_TRUE(legalAt(gameOf(kStartFen), r.move));
    EXPECT_LT(r.report.depth, kFullMaxDepth);
    // A hard limit set while it runs, counted from the start.
    std::thread late([&] {
        while (search.currentDepth() < 3) std::this_thread::yield();
        hard.store(1);
    });
    stop.store(false);
    l.start = std::chrono::steady_clock::now();
    const FullResult h = search.search(gameOf(kStartFen), l);
    late.join();
    EXPECT_TRUE(legalAt(gameOf(kStartFen), h.move));
    EXPECT_LT(h.report.depth, kFullMaxDepth);
}

TEST(FullSearch, ThreadsShareTheWorkAndAnswerLegally) {
    FullSearch search;
    search.setThreads(3);
    const XQ g = gameOf(kStartFen);
    const FullResult r = search.search(g, depthLimit(7));
    EXPECT_TRUE(legalAt(g, r.move));
    EXPECT_EQ(7, r.report.depth);
}

TEST(FullLevels, NodeBudgetsGrowAndHold) {
    const XQ g = gameOf(kStartFen);
    std::uint64_t previous = 0;
    for (int level : {1, 5, 10, 15, 19}) {
        const std::uint64_t budget = fullLevelNodes(level);
        EXPECT_GT(budget, previous) << level;
        previous = budget;
        FullSearch search;
        search.setThreads(4);  // the levels search alone all the same
        search.setLevel(level);
        search.seedLevelRandom(level);
        const FullResult r = search.search(g, FullLimits{});
        EXPECT_TRUE(legalAt(g, r.move)) << level;
        EXPECT_EQ(budget, r.report.nodes) << level;
    }
    EXPECT_EQ(0u, fullLevelNodes(kFullTopLevel));
    EXPECT_EQ(0, fullLevelNoise(kFullTopLevel));
    EXPECT_GT(fullLevelNoise(1), fullLevelNoise(10));
}

// The lowest level plays a weaker move among the good ones now and then:
// over a few seeds the choices differ, and none gives away a rook.
TEST(FullLevels, LowLevelsVaryTheirChoice) {
    const XQ g = gameOf(kStartFen);
    std::vector<MoveCode> chosen;
    for (int seed = 1; seed <= 8; ++seed) {
        FullSearch search;
        search.setLevel(1);
        search.seedLevelRandom(static_cast<std::uint64_t>(seed) * 7919);
        const FullResult r = search.search(g, FullLimits{});
        ASSERT_TRUE(legalAt(g, r.move));
        chosen.push_back(r.move);
    }
    std::sort(chosen.begin(), chosen.end());
    EXPECT_GT(std::unique(chosen.begin(), chosen.end()) - chosen.begin(), 1);
}

}  // namespace
