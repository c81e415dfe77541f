// Move generation of the engine: the moves of the start position in their
// buckets, early return on a king capture, the blocking test on hand-made
// boards, and the generators against the rules core's perft.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "engine_fixture.h"
#include "position/legal.h"

namespace {

std::vector<MoveCode> bucket(const MoveBuckets& b, int k) {
    return std::vector<MoveCode>(b.moves[k], b.moves[k] + b.count[k]);
}

bool listed(const MoveBuckets& b, int k, MoveCode m) {
    return std::count(b.moves[k], b.moves[k] + b.count[k], m) == 1;
}

TEST(StartPosition, RedMovesInBuckets) {
    XQAI e;
    MoveBuckets b;
    EXPECT_EQ(49, generateMoves(e, b));
    EXPECT_EQ(std::vector<MoveCode>{mv(4, 85)}, bucket(b, 0));
    EXPECT_EQ(0, b.count[1]);
    EXPECT_EQ((std::vector<MoveCode>{mv(19, 82), mv(25, 88)}), bucket(b, 2));
    EXPECT_EQ(0, b.count[3]);
    EXPECT_EQ(0, b.count[4]);
    ASSERT_EQ(46, b.count[5]);
    // The first rook's rays: column 0 and column 8 blocked at once, then up
    // the file to its own pawn; then the second rook the same way.
    const std::vector<MoveCode> head(b.moves[5], b.moves[5] + 4);
    EXPECT_EQ((std::vector<MoveCode>{mv(0, 9), mv(0, 18), mv(8, 17), mv(8, 26)}), head);
    // The king's far-file pattern moves are listed and then refused.
    EXPECT_TRUE(listed(b, 5, mv(4, 67)));
    EXPECT_TRUE(listed(b, 5, mv(4, 76)));
    EXPECT_EQ(0, canMove(e, 4, 85));
    EXPECT_EQ(0, canMove(e, 4, 67));
    EXPECT_EQ(0, canMove(e, 4, 76));
}

TEST(StartPosition, BlackMovesAreTheMirrorImage) {
    XQAI red, black;
    loadEngine(black, "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR b");
    MoveBuckets rb, bb;
    ASSERT_EQ(generateMoves(red, rb), generateMoves(black, bb));
    for (int k = 0; k < kBucketCount; ++k) {
        std::set<MoveCode> mirrored;
        for (MoveCode m : bucket(rb, k)) mirrored.insert(mv(89 - moveFrom(m), 89 - moveTo(m)));
        const std::vector<MoveCode> got = bucket(bb, k);
        EXPECT_EQ(mirrored, std::set<MoveCode>(got.begin(), got.end())) << "bucket " << k;
    }
    EXPECT_EQ(std::vector<MoveCode>{mv(85, 4)}, bucket(bb, 0));
    EXPECT_TRUE(listed(bb, 2, mv(64, 1)));
    EXPECT_TRUE(listed(bb, 2, mv(70, 7)));
}

TEST(Generation, RookTakingTheKingEndsGeneration) {
    XQAI e;
    // Rook on square 13 below the black king's file; king and knight after it.
    loadEngine(e, "4k4/9/9/9/9/9/9/9/4R4/3K1N3 w");
    MoveBuckets b;
    // Four squares each way along the row, seven up the file, then the king.
    EXPECT_EQ(16, generateMoves(e, b));
    EXPECT_EQ(std::vector<MoveCode>{mv(13, 85)}, bucket(b, 0));
    for (int k = 0; k < kBucketCount; ++k)
        for (MoveCode m : bucket(b, k)) EXPECT_EQ(13, moveFrom(m));
    EXPECT_EQ(1, generateCaptures(e, b));
    EXPECT_EQ(std::vector<MoveCode>{mv(13, 85)}, bucket(b, 0));
}

struct KingCaptureCase {
    const char* fen;
    MoveCode capture;
};

class ChainKingCapture : public testing::TestWithParam<KingCaptureCase> {};

TEST_P(ChainKingCapture, IsListedFirstAndGenerationGoesOn) {
    XQAI e;
    loadEngine(e, GetParam().fen);
    MoveBuckets b;
    generateMoves(e, b);
    EXPECT_EQ(std::vector<MoveCode>{GetParam().capture}, bucket(b, 0));
    // The red king on square 3 comes later in generation order.
    EXPECT_TRUE(listed(b, 5, mv(3, 12)));
}

INSTANTIATE_TEST_SUITE_P(KnightAndPawn, ChainKingCapture,
                         testing::Values(KingCaptureCase{"4k4/9/3N5/9/9/9/9/9/9/3K5 w", mv(66, 85)},
                                         KingCaptureCase{"4k4/4P4/9/9/9/9/9/9/9/3K5 w",
                                                         mv(76, 85)}));

TEST(Generation, CapturesOnlyListsCapturesInTheSameOrder) {
    XQAI e;
    loadEngine(e, "r1bakab1r/9/1cn4c1/p1p1p1p1p/9/2P6/P3P1P1P/1C2C1N2/9/RNBAKAB1R w");
    MoveBuckets all, caps;
    generateMoves(e, all);
    const int n = generateCaptures(e, caps);
    int listedCaptures = 0;
    for (int k = 0; k < kQuietBucket; ++k) {
        EXPECT_EQ(bucket(all, k), bucket(caps, k)) << "bucket " << k;
        listedCaptures += caps.count[k];
    }
    EXPECT_EQ(n, listedCaptures);
    EXPECT_EQ(0, caps.count[kQuietBucket]);
    EXPECT_GT(n, 0);
}

struct CanMoveCase {
    const char* name;
    const char* fen;
    int from, to;
    int expected;
};

class CanMove : public testing::TestWithParam<CanMoveCase> {};

TEST_P(CanMove, Blocking) {
    XQAI e;
    loadEngine(e, GetParam().fen);
    EXPECT_EQ(GetParam().expected, canMove(e, GetParam().from, GetParam().to));
}

constexpr const char* kStart = kStartFen;
// Cannon on square 19 with two pieces on its file before the enemy knight.
constexpr const char* kTwoScreens = "rnbakabnr/9/1c5c1/p1p1p1p1p/9/1P7/P3P1P1P/1C5C1/9/RNBAKABNR w";
constexpr const char* kOpenFile = "4k4/9/9/9/9/9/9/9/9/4K4 w";
constexpr const char* kBlockedFile = "4k4/9/9/9/4p4/9/9/9/9/4K4 w";
// Red elephant on square 2 with its eye square 10 taken by a red advisor.
constexpr const char* kElephantEye = "4k4/9/9/9/9/9/9/9/1A7/2B1K4 w";

INSTANTIATE_TEST_SUITE_P(Pieces, CanMove,
                         testing::Values(CanMoveCase{"KnightLegFree", kStart, 1, 20, 1},
                                         CanMoveCase{"KnightLegBlocked", kStart, 1, 12, 0},
                                         CanMoveCase{"KnightLongLegFree", kStart, 1, 18, 1},
                                         CanMoveCase{"ElephantEyeFree", kStart, 2, 18, 1},
                                         CanMoveCase{"ElephantEyeBlocked", kElephantEye, 2, 18, 0},
                                         CanMoveCase{"CannonOneScreen", kStart, 19, 82, 1},
                                         CanMoveCase{"CannonTwoScreens", kTwoScreens, 19, 82, 0},
                                         CanMoveCase{"CannonNoScreen", kStart, 19, 64, 0},
                                         CanMoveCase{"CannonQuietBlocked", kStart, 19, 73, 0},
                                         CanMoveCase{"CannonQuietFree", kStart, 19, 55, 1},
                                         CanMoveCase{"RookFree", kStart, 0, 18, 1},
                                         CanMoveCase{"RookBlocked", kStart, 0, 36, 0},
                                         CanMoveCase{"RookOntoOwnPiece", kStart, 0, 27, 0},
                                         CanMoveCase{"RookOffLine", kStart, 0, 10, 0},
                                         CanMoveCase{"SameSquare", kStart, 0, 0, 0},
                                         CanMoveCase{"KingsFaceOnOpenFile", kOpenFile, 4, 85, 1},
                                         CanMoveCase{"KingsBlockedFile", kBlockedFile, 4, 85, 0},
                                         CanMoveCase{"KingFarEmptySquare", kOpenFile, 4, 76, 0},
                                         CanMoveCase{"KingInOwnHalf", kOpenFile, 4, 13, 1},
                                         CanMoveCase{"PawnAlways", kStart, 31, 40, 1}),
                         [](const testing::TestParamInfo<CanMoveCase>& info) {
                             return info.param.name;
                         });

TEST(BetweenSet, OffLineHasEveryBitAndLinesHoldTheirSquares) {
    XQAI e;
    const SquareSet& off = betweenSet[0][10];
    EXPECT_EQ(0xffffffffu, off.w[0] & off.w[1] & off.w[2]);
    EXPECT_EQ(SquareSet{}, betweenSet[5][5]);
    EXPECT_EQ(SquareSet{}, betweenSet[5][6]);
    SquareSet column{};
    for (int s = 13; s < 85; s += 9) column.add(s);
    EXPECT_EQ(column, betweenSet[4][85]);
    EXPECT_EQ(column, betweenSet[85][4]);
}

TEST(HasSingleSquare, OneBitInAnyWord) {
    const std::pair<SquareSet, bool> cases[] = {
        {SquareSet{{0, 0, 0}}, false},       {SquareSet{{1, 0, 0}}, true},
        {SquareSet{{0, 1u << 31, 0}}, true}, {SquareSet{{0, 0, 4}}, true},
        {SquareSet{{3, 0, 0}}, false},       {SquareSet{{1, 1, 0}}, false},
        {SquareSet{{0, 1, 1}}, false},       {SquareSet{{1, 0, 1}}, false},
        {SquareSet{{0, 0, 6}}, false},
    };
    for (const auto& [s, expected] : cases)
        EXPECT_EQ(expected, hasSingleSquare(s)) << s.w[0] << ' ' << s.w[1] << ' ' << s.w[2];
}

// The generators as first written: rook and cannon rays walked square by
// square on the board, every other piece following moveChain's links.  The
// fast generators (row and column bits, flat chains, per-side squares) must
// give exactly this, bucket by bucket and in order.
int referenceGenerate(const XQAI& e, MoveBuckets& out, bool quiet) {
    for (int k = 0; k < kBucketCount; ++k) out.count[k] = 0;
    int total = 0;
    const int side = e.ply & 1;
    auto add = [&](int k, int from, int to) {
        out.moves[k][out.count[k]++] = mv(from, to);
        ++total;
    };
    // Next square of a ray: toward column 0, column 8, row 9, row 0.
    auto next = [](int q, int dir) {
        switch (dir) {
            case 0:
                return q % 9 == 0 ? -1 : q - 1;
            case 1:
                return q % 9 == 8 ? -1 : q + 1;
            case 2:
                return q + 9 > 89 ? -1 : q + 9;
            default:
                return q - 9 < 0 ? -1 : q - 9;
        }
    };
    for (int k = 0; k < 4; ++k) {
        const int sq = e.location[generationOrder[k] + side];
        if (sq == kNoSquare) continue;
        const bool cannon = k >= 2;
        for (int dir = 0; dir < 4; ++dir) {
            int q = next(sq, dir);
            for (; q >= 0 && e.board[q] == 0; q = next(q, dir))
                if (quiet) add(kQuietBucket, sq, q);
            if (q >= 0 && cannon)
                for (q = next(q, dir); q >= 0 && e.board[q] == 0; q = next(q, dir)) {
                }
            if (q < 0 || (e.board[q] & 1) == side) continue;
            const int b = captureBucket[cannon ? 5 : 4][pieceType(e.board[q])];
            add(b, sq, q);
            if (b == 0) return total;
        }
    }
    for (int k = 4; k < 16; ++k) {
        const int code = generationOrder[k] + side;
        const int sq = e.location[code];
        if (sq == kNoSquare) continue;
        const unsigned char(&chain)[90] = moveChain[pieceType(code)][side][sq];
        for (int q = chain[sq]; q != 255; q = chain[q]) {
            const int target = e.board[q];
            if (target == 0) {
                if (quiet) add(kQuietBucket, sq, q);
            } else if ((target & 1) != side &&
                       captureBucket[pieceType(code)][pieceType(target)] != 6) {
                add(captureBucket[pieceType(code)][pieceType(target)], sq, q);
            }
        }
    }
    return total;
}

// A king capture the side to move could make, as the generators list them;
// withKing = false leaves out the king's own (the check test ignores it).
bool kingCaptureListed(const XQAI& e, bool withKing) {
    MoveBuckets b;
    referenceGenerate(e, b, false);
    for (int j = 0; j < b.count[0]; ++j) {
        const int from = moveFrom(b.moves[0][j]);
        if (!withKing && pieceType(e.board[from]) == 0) continue;
        if (canMove(e, from, moveTo(b.moves[0][j]))) return true;
    }
    return false;
}

// What the incremental state must hold in the engine's current position:
// the generators' output, occupancy by square, row, column and side, the
// running score and key against a sum over the board (both relative to the
// walk's first position), and the king-capture and check tests.
void expectConsistent(XQAI& e, int baseScore, std::uint64_t baseKey, bool keyed) {
    MoveBuckets fast, slow, open;
    for (bool quiet : {true, false}) {
        const int n = quiet ? generateMoves(e, fast) : generateCaptures(e, fast);
        ASSERT_EQ(referenceGenerate(e, slow, quiet), n) << "ply " << e.ply << " quiet " << quiet;
        // The open lists: what canMove allows of the full lists, in order.
        const int openCount = quiet ? generateOpenMoves(e, open) : generateOpenCaptures(e, open);
        int allowed = 0;
        for (int k = 0; k < kBucketCount; ++k) {
            ASSERT_EQ(bucket(slow, k), bucket(fast, k)) << "ply " << e.ply << " bucket " << k;
            std::vector<MoveCode> expected;
            for (MoveCode m : bucket(slow, k))
                if (canMove(e, m >> 8, m & 255)) expected.push_back(m);
            ASSERT_EQ(expected, bucket(open, k)) << "ply " << e.ply << " open bucket " << k;
            allowed += static_cast<int>(expected.size());
        }
        ASSERT_EQ(allowed, openCount) << "ply " << e.ply;
    }
    int score = 0;
    std::uint64_t key = 0;
    for (int q = 0; q < 90; ++q) {
        const int c = e.board[q];
        if (!c) continue;
        score += squareValue[c][q];
        key ^= zobrist[pieceType(c)][c & 1][q];
    }
    EXPECT_EQ(score - baseScore, e.plyScore[e.ply]) << "ply " << e.ply;
    if (keyed) {
        EXPECT_EQ(key ^ baseKey, e.plyKey[e.ply]) << "ply " << e.ply;
    }
    EXPECT_EQ(kingCaptureListed(e, true), canCaptureKing(e)) << "ply " << e.ply;
    for (int from = 0; from < 90; ++from) {
        const int m = e.board[from];
        if (m == 0 || (m & 1) != (e.ply & 1)) continue;
        for (int to = 0; to < 90; ++to)
            ASSERT_EQ(e.isLegalMove(from / 9, from % 9, to / 9, to % 9) == 1,
                      e.followsRules(from, to))
                << "ply " << e.ply << " " << from << " -> " << to;
    }

    const SquareSet occupied = e.occupied, white = e.sideSquares[0], black = e.sideSquares[1];
    std::uint16_t rows[10], cols[9];
    std::copy(e.rowBits, e.rowBits + 10, rows);
    std::copy(e.colBits, e.colBits + 9, cols);
    e.rebuildOccupied();
    ASSERT_EQ(e.occupied, occupied) << "ply " << e.ply;
    ASSERT_EQ(e.sideSquares[0], white) << "ply " << e.ply;
    ASSERT_EQ(e.sideSquares[1], black) << "ply " << e.ply;
    ASSERT_TRUE(std::equal(rows, rows + 10, e.rowBits)) << "ply " << e.ply;
    ASSERT_TRUE(std::equal(cols, cols + 9, e.colBits)) << "ply " << e.ply;

    if (e.ply + 1 < XQ::kHistoryCapacity && e.passMove()) {
        const bool attacked = kingCaptureListed(e, false);
        e.unmakeMove();
        EXPECT_EQ(attacked, isInCheck(e, 0) == 1) << "ply " << e.ply;
    }
}

struct WalkCase {
    const char* fen;
    unsigned seed;
};

class RandomWalk : public testing::TestWithParam<WalkCase> {};

// Games of random legal moves, with take-backs, replays, passes and the
// quiescence search's capture make mixed in, checked at every position.
TEST_P(RandomWalk, FastStateAgreesWithTheBoard) {
    XQAI e;
    loadEngine(e, GetParam().fen);
    int baseScore = 0;
    std::uint64_t baseKey = 0;
    for (int q = 0; q < 90; ++q) {
        if (const int c = e.board[q]) {
            baseScore += squareValue[c][q];
            baseKey ^= zobrist[pieceType(c)][c & 1][q];
        }
    }
    baseScore -= e.plyScore[e.ply];
    baseKey ^= e.plyKey[e.ply];
    unsigned rng = GetParam().seed;
    auto random = [&rng](int n) {
        rng = rng * 1103515245u + 12345u;
        return static_cast<int>((rng >> 16) % static_cast<unsigned>(n));
    };
    const int startPly = e.ply;
    for (int step = 0; step < 300 && !HasFatalFailure(); ++step) {
        expectConsistent(e, baseScore, baseKey, true);
        const int pick = random(16);
        if (pick == 0 && e.ply > startPly) {
            e.unmakeMove();
            continue;
        }
        if (pick == 1 && e.remakeMove()) continue;
        if (pick == 2) {
            e.passMove();
            continue;
        }
        std::vector<MoveCode> legal;
        MoveBuckets b;
        generateMoves(e, b);
        for (int k = 0; k < kBucketCount; ++k)
            for (MoveCode m : bucket(b, k)) {
                if (!canMove(e, moveFrom(m), moveTo(m))) continue;
                e.makeMove(moveFrom(m), moveTo(m), XQAI::kUpdateKey);
                if (!canCaptureKing(e)) legal.push_back(m);
                e.unmakeMove();
            }
        if (legal.empty()) break;
        const MoveCode m = legal[random(static_cast<int>(legal.size()))];
        const int from = moveFrom(m), to = moveTo(m);
        if (e.board[to] != 0 && pick == 3) {
            // The capture make of the quiescence search keeps no key.
            e.makeCapture(from, to);
            expectConsistent(e, baseScore, baseKey, false);
            if (step & 1) {
                e.unmakeCapture();
            } else {
                e.unmakeMove();
            }
        }
        e.makeMove(static_cast<unsigned char>(from), static_cast<unsigned char>(to),
                   XQAI::kUpdateKey);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Games, RandomWalk,
    testing::Values(WalkCase{kStartFen, 1}, WalkCase{kStartFen, 7},
                    WalkCase{"r1ba1a3/4kn3/2n1b4/pNp1p1p1p/4c4/6P2/P1P2R2P/1CcC5/9/2BAKAB2 b", 3},
                    WalkCase{"4k4/3Pa4/4b4/R8/2n6/9/6c2/9/3p5/4K4 b", 5},
                    WalkCase{"2b1ka3/4a4/4b4/9/9/2R6/9/9/4A4/3K1A3 w", 11}));

struct PerftCase {
    const char* fen;
    int depth;
};

class GeneratorPerft : public testing::TestWithParam<PerftCase> {};

TEST_P(GeneratorPerft, AgreesWithTheRulesCore) {
    XQAI e;
    loadEngine(e, GetParam().fen);
    XQ g;
    ASSERT_TRUE(loadFen(g, GetParam().fen));
    const int plyBefore = e.ply;
    EXPECT_EQ(perft(g, GetParam().depth), enginePerft(e, GetParam().depth));
    EXPECT_EQ(plyBefore, e.ply);
    XQAI fresh;
    loadEngine(fresh, GetParam().fen);
    EXPECT_TRUE(std::equal(e.board, e.board + 90, fresh.board));
    EXPECT_EQ(fresh.occupied, e.occupied);
}

INSTANTIATE_TEST_SUITE_P(
    Positions, GeneratorPerft,
    testing::Values(PerftCase{kStartFen, 3},
                    PerftCase{"r1ba1a3/4kn3/2n1b4/pNp1p1p1p/4c4/6P2/P1P2R2P/1CcC5/9/2BAKAB2 w", 3},
                    PerftCase{"r1ba1a3/4kn3/2n1b4/pNp1p1p1p/4c4/6P2/P1P2R2P/1CcC5/9/2BAKAB2 b", 3},
                    // Facing kings, crossed pawns, pieces in odd places as an editor allows.
                    PerftCase{"3k5/4P4/3N5/3P5/9/c8/9/4B4/4A4/3AK4 w", 4},
                    PerftCase{"4k4/3Pa4/4b4/R8/2n6/9/6c2/9/3p5/4K4 b", 4},
                    PerftCase{"2b1ka3/4a4/4b4/9/9/2R6/9/9/4A4/3K1A3 w", 4}));

}  // namespace
