// The full-strength search behind the search service's interface: its
// options, the limits and signals it is given, mates counted as the
// interface counts them, and the root moves the limits allow.
#include "engine/full_searcher.h"

#include <gtest/gtest.h>

#include <string>

#include "position/fen.h"
#include "position/game_end.h"

namespace {

XQ gameOf(const char* fen) {
    XQ g;
    EXPECT_TRUE(loadFen(g, fen)) << fen;
    return g;
}

MoveCode iccs(const char* t) {
    return moveCode((t[0] - 'a') + (t[1] - '0') * 9, (t[2] - 'a') + (t[3] - '0') * 9);
}

bool legalAt(XQ g, MoveCode m) {
    return m != 0 && refuseMove(g, moveFrom(m), moveTo(m)) == MoveRefusal::Allowed;
}

SearchOutcome run(FullSearcher& s, const XQ& g, const SearchLimits& limits) {
    SearchSignals signals;
    signals.start = std::chrono::steady_clock::now();
    return s.search(g, limits, signals, {});
}

TEST(FullSearcher, OptionsInRangeOnly) {
    FullSearcher s;
    const std::vector<SearcherOption> options = s.options();
    ASSERT_EQ(options.size(), 3u);
    for (const SearcherOption& o : options) {
        EXPECT_TRUE(s.setOption(o.name, std::to_string(o.min))) << o.name;
        EXPECT_TRUE(s.setOption(o.name, std::to_string(o.max == 4096 ? 8 : o.max))) << o.name;
        EXPECT_FALSE(s.setOption(o.name, std::to_string(o.min - 1))) << o.name;
        EXPECT_FALSE(s.setOption(o.name, std::to_string(o.max + 1))) << o.name;
        EXPECT_FALSE(s.setOption(o.name, "x")) << o.name;
    }
    EXPECT_TRUE(s.setOption("level", "7"));  // names in any case
    EXPECT_EQ(s.full().level(), 7);
    EXPECT_FALSE(s.setOption("Style", "full"));
}

struct MateCase {
    const char* fen;
    int moves;
};

// Mates in moves of the winner, as mateMoves reads the interface's scores.
TEST(FullSearcher, MatesCountAsTheInterfaceCounts) {
    for (const MateCase& c : {MateCase{"3k5/9/9/9/9/9/9/9/9/R3K4 w", 1},
                              MateCase{"4k4/9/9/9/9/9/9/9/4A4/R2AK4 w", 2},
                              MateCase{"3ak4/4a4/9/9/9/9/9/9/9/RR2K4 w", 3}}) {
        FullSearcher s;
        SearchLimits limits;
        limits.depth = 10;
        const SearchOutcome out = run(s, gameOf(c.fen), limits);
        EXPECT_EQ(c.moves, mateMoves(out.score)) << c.fen;
        EXPECT_TRUE(legalAt(gameOf(c.fen), out.move));
    }
}

TEST(FullSearcher, RootMovesAndStopAsTheLimitsSay) {
    FullSearcher s;
    const XQ g = gameOf(kStartFen);
    SearchLimits only;
    only.depth = 4;
    only.searchMoves = {iccs("i3i4")};
    EXPECT_EQ(iccs("i3i4"), run(s, g, only).move);
    SearchLimits banned;
    banned.depth = 4;
    const MoveCode best = run(s, g, banned).move;
    banned.bannedMoves = {best};
    const SearchOutcome other = run(s, g, banned);
    EXPECT_NE(best, other.move);
    EXPECT_TRUE(legalAt(g, other.move));
    // The opponent's expected reply comes first in the line.
    XQ after = g;
    after.makeMove(moveFrom(other.move), moveTo(other.move), 1);
    EXPECT_TRUE(legalAt(after, other.line[0]));
    // A stop before the search: still a legal move.
    SearchSignals stopped;
    stopped.start = std::chrono::steady_clock::now();
    stopped.stop.store(true);
    EXPECT_TRUE(legalAt(g, s.search(g, SearchLimits{}, stopped, {}).move));
}

}  // namespace
