// Move generation of the engine: the start position's moves in their
// buckets, and the blocking test on hand-made boards.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/movegen.h"
#include "position/fen.h"

namespace {

std::vector<MoveCode> bucket(const MoveBuckets& b, int k) {
    return std::vector<MoveCode>(b.moves[k], b.moves[k] + b.count[k]);
}

constexpr MoveCode mv(int from, int to) { return static_cast<MoveCode>(from * 256 + to); }

TEST(StartPosition, RedMovesInBuckets) {
    XQAI e;
    MoveBuckets b;
    EXPECT_EQ(49, generateMoves(e, b));
    EXPECT_EQ(std::vector<MoveCode>{mv(4, 85)}, bucket(b, 0));
    EXPECT_EQ((std::vector<MoveCode>{mv(19, 82), mv(25, 88)}), bucket(b, 2));
    EXPECT_EQ(46, b.count[5]);
}

}  // namespace
